/*
 * Small helpers that build scene objects in layers: Node creates and places an object, Shape adds
 * a renderer to one, and Wheel is a Shape with a turned cylinder. Shapes are only drawn; Solid
 * adds a box collider separately.
 */
#include "content/SceneParts.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

using namespace sf;

namespace content {

Vec4 Rgb(float r, float g, float b, float a) { return {r, g, b, a}; }

// Alpha is kept, and clamping stops a factor above 1 from pushing a channel out of range.
Vec4 Shade(const Vec4& c, float f) {
  return {std::clamp(c.x * f, 0.f, 1.f), std::clamp(c.y * f, 0.f, 1.f), std::clamp(c.z * f, 0.f, 1.f), c.w};
}

GameObject* Node(World& world, GameObject* parent, const std::string& name, const Vec3& localPosition,
                 const Vec3& localEuler) {
  // A child of a template must be created as a template too; a null parent gives an ordinary
  // object.
  GameObject* o = parent && parent->isTemplate() ? world.CreateTemplate(name, parent) : world.Create(name, parent);
  o->transform()->setLocalPosition(localPosition);
  if (localEuler != Vec3(0.f)) o->transform()->setLocalEulerAngles(localEuler);
  if (parent) o->setLayer(parent->layer());
  return o;
}

MeshRenderer* Shape(World& world, GameObject* parent, const std::string& name, Primitive primitive,
                    const Vec3& localPosition, const Vec3& size, const Vec4& color, const Vec3& localEuler) {
  GameObject* o = Node(world, parent, name, localPosition, localEuler);
  // The scale sits on the shape's own node and would stretch children, so parts should hang from a
  // Node instead.
  o->transform()->setLocalScale(size);
  auto* m = o->AddComponent<MeshRenderer>();
  m->primitive = primitive;
  m->color = color;
  m->castShadows = color.w >= 0.99f;
  return m;
}

// Radius 0.4 and width 0.3 give the scale {0.8, 0.15, 0.8}, since the height of 2 doubles 0.15.
MeshRenderer* Wheel(World& world, GameObject* parent, const std::string& name, const Vec3& localPosition, float radius,
                    float width, const Vec4& color) {
  // The unit cylinder stands along y with radius 0.5 and height 2: turn it onto the x axis.
  return Shape(world, parent, name, Primitive::Cylinder, localPosition, {radius * 2.f, width * 0.5f, radius * 2.f}, color,
               {0.f, 0.f, 90.f});
}

BoxCollider* Solid(GameObject* obj, const Vec3& size, const Vec3& center, bool trigger) {
  auto* c = obj->AddComponent<BoxCollider>();
  c->size = size;
  c->center = center;
  c->isTrigger = trigger;
  return c;
}

}  // namespace content
