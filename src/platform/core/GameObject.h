#pragma once
// A thing in the world: a name, a tag, a layer, an active flag, a Transform and behaviours.
//
// Lifecycle (see World.h for the frame order):
//   created -> Awake (first time active) -> OnEnable -> Start (once, before its first Update)
//   -> Update/LateUpdate each frame while active and enabled -> OnDisable -> OnDestroy.
// Removal is deferred to the end of the frame; afterwards every Ref to it reads as none.
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace sf {

class Behaviour;
class World;

class GameObject : public Object {
public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  /// "Untagged" when none was set.
  const std::string& tag() const { return tag_; }
  void setTag(const std::string& t);
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  /// Layer number 0..31 (see LayerMask for names).
  int layer() const { return layer_; }
  void setLayer(int l);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  /// Own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active and every parent active; only such objects update, draw, and are found.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; runs OnEnable/OnDisable (and Awake the first time) down the tree.
  /// Deactivating stops the timed sequences of the object's behaviours.
  void SetActive(bool active);

  /// True for objects that only serve as templates for Instantiate: never awake, never found.
  bool isTemplate() const { return isTemplate_; }
  /// True while the object is being removed (its OnDestroy moments are running or done).
  bool isPendingDestroy() const { return pendingDestroy_; }
  World* world() const { return world_; }
  /// "Root/Child/Grandchild".
  std::string path() const;

  // --- behaviours ---
  /// Adds a behaviour. It awakes at once when the object is active (or when the current build
  /// scope closes, so a scene builder can set its fields first).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    AttachBehaviour(std::move(b));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get()); t && !IsGone(b.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get()); t && !IsGone(b.get())) out.push_back(t);
    return out;
  }
  /// Depth-first search of this object and its children; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->template GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // --- messages ---
  /// Calls the operation registered under `name` on every behaviour of this object. No receiver
  /// is required. Returns how many behaviours took it. Inactive or removed objects take nothing.
  int SendMessage(const std::string& name, const std::any& arg = {});
  /// SendMessage to this object and then every parent.
  int SendMessageUpwards(const std::string& name, const std::any& arg = {});
  /// SendMessage to this object and every active child, depth first.
  int BroadcastMessage(const std::string& name, const std::any& arg = {});

  // --- finding (active objects of the current world only) ---
  /// First active object with this name, or with this path when the text holds a "/".
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
  friend class World;
  friend class Transform;
  friend class Behaviour;

  /// Objects are made by World::Create / World::Instantiate, which own them.
  explicit GameObject(std::string name);

  void AttachBehaviour(std::unique_ptr<Behaviour> b);
  static bool IsGone(const Behaviour* b);
  void RefreshActive(bool parentActive);
  void UpdateActiveFlags(bool parentActive, std::vector<GameObject*>& changed);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
      for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
      c->gameObject()->template CollectInChildren<T>(out, includeInactive);
  }

  // Laid out for the frame: an object starts on a cache line of its own (ObjectArena), whose
  // first line then holds what behaviours ask of their object most (tag, layer, active), the
  // third the pose.
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set true by World once registered and active
  bool isTemplate_ = false;
  bool pendingDestroy_ = false;
  bool persistent_ = false;   // survives scene loads (root objects only)
  bool registered_ = false;   // known to the world's lists
  World* world_ = nullptr;
  std::string name_;
  Transform transform_{this};
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  int destroyEntry_ = -1;  // its place in the world's timed removals, -1 while none is asked
};

}  // namespace sf
