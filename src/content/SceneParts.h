#pragma once
// Small building blocks of the scene builders: empty nodes, coloured shapes and colliders. A shape
// is its own child object scaled to its size, so scaling a shape never stretches what hangs below
// the node it sits on (animations turn and move nodes, never shapes).
#include <string>

#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"

namespace sf {
class BoxCollider;
class GameObject;
class MeshRenderer;
class World;
}  // namespace sf

namespace content {

/// Colours are RGBA 0..1.
sf::Vec4 Rgb(float r, float g, float b, float a = 1.f);
/// `c` darkened (f < 1) or lightened (f > 1), alpha kept.
sf::Vec4 Shade(const sf::Vec4& c, float f);

/// An empty object under `parent` (a root object when none) at a local pose, Euler degrees.
sf::GameObject* Node(sf::World& world, sf::GameObject* parent, const std::string& name,
                     const sf::Vec3& localPosition = sf::Vec3(0.f), const sf::Vec3& localEuler = sf::Vec3(0.f));
/// A shape under `parent`: `size` in units (a box's edges; for the other primitives the scale
/// of their unit shape), centred at `localPosition`.
sf::MeshRenderer* Shape(sf::World& world, sf::GameObject* parent, const std::string& name, sf::Primitive primitive,
                        const sf::Vec3& localPosition, const sf::Vec3& size, const sf::Vec4& color,
                        const sf::Vec3& localEuler = sf::Vec3(0.f));
inline sf::MeshRenderer* Box(sf::World& world, sf::GameObject* parent, const std::string& name,
                             const sf::Vec3& localPosition, const sf::Vec3& size, const sf::Vec4& color,
                             const sf::Vec3& localEuler = sf::Vec3(0.f)) {
  return Shape(world, parent, name, sf::Primitive::Box, localPosition, size, color, localEuler);
}
/// A cylinder lying along the parent's x axis (wheels): `radius` and `width` in units.
sf::MeshRenderer* Wheel(sf::World& world, sf::GameObject* parent, const std::string& name,
                        const sf::Vec3& localPosition, float radius, float width, const sf::Vec4& color);
/// A box collider of `size` units centred `center` on `obj` itself.
sf::BoxCollider* Solid(sf::GameObject* obj, const sf::Vec3& size, const sf::Vec3& center = sf::Vec3(0.f),
                       bool trigger = false);

}  // namespace content
