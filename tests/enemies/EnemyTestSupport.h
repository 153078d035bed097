#pragma once
// Small pieces the enemy tests share: a receiver that records the damage it is sent, and
// builders for bodies with colliders.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/World.h"
#include "platform/kits/DamagePackage.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sf::test {

/// Records every "ApplyDamage" package it takes.
class DamageRecorder : public BehaviourOf<DamageRecorder> {
public:
  std::vector<DamagePackage> packages;
  int total() const {
    int t = 0;
    for (const auto& p : packages) t += p.damage;
    return t;
  }
  void ApplyDamage(const DamagePackage& p) { packages.push_back(p); }
  static void RegisterMethods(Methods<DamageRecorder>& m) { m.Add("ApplyDamage", &DamageRecorder::ApplyDamage); }
};

/// A static 1-unit box at `pos` with a tag.
inline GameObject* TaggedBox(World& w, const std::string& name, const Vec3& pos, const std::string& tag = "Untagged") {
  GameObject* o = w.Create(name);
  o->transform()->setPosition(pos);
  o->setTag(tag);
  o->AddComponent<BoxCollider>();
  return o;
}

/// A free rigid body (no gravity) with a small sphere collider.
inline GameObject* LooseBody(World& w, const std::string& name, const Vec3& pos, const std::string& tag = "Untagged") {
  GameObject* o = w.Create(name);
  o->transform()->setPosition(pos);
  o->setTag(tag);
  o->AddComponent<SphereCollider>()->radius = 0.5f;
  o->AddComponent<Rigidbody>()->useGravity = false;
  return o;
}

}  // namespace sf::test
