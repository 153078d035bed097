/*
 * Keeps an object's active state, tag, layer and behaviours, and delivers named messages to them.
 * activeInHierarchy_ caches the combination of the parent's state, the object's own flag and the
 * template mark; SetActive recomputes it down the subtree, then has the world run the resulting
 * moments. The world's tag index follows that cached state, so both tag and activity changes
 * update it.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace sf {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Behaviours are destroyed while the object's other members still exist and before references to
  // it are invalidated.
  behaviours_.clear();
  InvalidateRefs();
}

void GameObject::setTag(const std::string& t) {
  if (t == tag_) return;
  const bool indexed = world_ && activeInHierarchy_;
  // IndexTag receives the object but no tag, so the old entry is removed before tag_ changes and
  // the new one added after.
  if (indexed) world_->IndexTag(this, false);
  tag_ = t;
  if (indexed) world_->IndexTag(this, true);
}

void GameObject::setLayer(int l) {
  if (l < 0 || l > 31) {
    Debug::LogError("Layer " + std::to_string(l) + " for " + name_ + " is outside 0..31; the layer stays " + std::to_string(layer_) + ".");
    return;
  }
  layer_ = l;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!registered_) return;
  Transform* p = transform_.parent();
  // A root object counts as having an active parent.
  RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  if (!registered_ || !world_) return;
  // The whole subtree takes its new state first, then the moments run parent first: a behaviour
  // woken by the activation already sees its children active, as players' engines have it.
  std::vector<GameObject*> changed;
  UpdateActiveFlags(parentActive, changed);
  for (GameObject* o : changed) {
    // Moments run for an earlier object may destroy a later one or switch it again, so each is
    // checked afresh when its turn comes.
    if (o->isDestroyed()) continue;
    if (o->activeInHierarchy_) world_->Activate(o);
    else world_->Deactivate(o);
  }
}

void GameObject::UpdateActiveFlags(bool parentActive, std::vector<GameObject*>& changed) {
  if (!registered_) return;
  const bool now = parentActive && activeSelf_ && !isTemplate_;
  // An unchanged object cannot change its children, so the walk stops here. A child switched off
  // by its own flag stays inactive when its parent is activated, and its subtree is skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto& b : behaviours_) b->ownerActive_ = now;
  world_->IndexTag(this, now);
  changed.push_back(this);
  for (Transform* c : transform_.children()) c->gameObject()->UpdateActiveFlags(now, changed);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
  return p;
}

void GameObject::AttachBehaviour(std::unique_ptr<Behaviour> b) {
  b->owner_ = this;
  Behaviour* raw = b.get();
  behaviours_.push_back(std::move(b));
  if (registered_ && world_) world_->OnBehaviourAttached(raw);
}

bool GameObject::IsGone(const Behaviour* b) { return b->pendingDestroy_ || b->isDestroyed(); }

int GameObject::SendMessage(const std::string& name, const std::any& arg) {
  if (isDestroyed() || !activeInHierarchy_) return 0;
  int taken = 0;
  // A receiver may add behaviours; index so the loop survives it.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i].get();
    if (IsGone(b)) continue;
    if (const MethodTable::Thunk* t = b->methods().Find(name)) {
      (*t)(b, arg);
      ++taken;
      // The receiver may have destroyed this object; its remaining behaviours then do not get the
      // message.
      if (isDestroyed()) break;
    }
  }
  return taken;
}

int GameObject::SendMessageUpwards(const std::string& name, const std::any& arg) {
  int taken = 0;
  // An inactive ancestor adds 0 but does not end the climb.
  for (Transform* t = &transform_; t; t = t->parent()) taken += t->gameObject()->SendMessage(name, arg);
  return taken;
}

int GameObject::BroadcastMessage(const std::string& name, const std::any& arg) {
  int taken = SendMessage(name, arg);
  // Iterates over a copy, since a receiver may add, remove or reparent children during the loop.
  const std::vector<Transform*> kids = transform_.children();
  for (Transform* c : kids) taken += c->gameObject()->BroadcastMessage(name, arg);
  return taken;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  World* w = World::Current();
  return w ? w->Find(nameOrPath) : nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  World* w = World::Current();
  return w ? w->FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  World* w = World::Current();
  return w ? w->FindGameObjectsWithTag(tag) : std::vector<GameObject*>{};
}

}  // namespace sf
