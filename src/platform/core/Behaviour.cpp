/*
 * Gives a behaviour access to its owning object and hands its timed sequences and delayed calls to
 * that object's world. Either may be missing: the getters then return null or an empty string, and
 * the scheduling calls do nothing, though a sequence started without an owner goes to the current
 * world.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sf {

void ReportBadMessageArgument(const std::string& name, const char* expected) {
  Debug::LogError("Operation '" + name + "' was called with the wrong argument (it takes " + expected + "); the call was skipped.");
}

// Only the enabled flag is copied here. Owner, awoken and started state keep their defaults, so
// the copy can be attached elsewhere and live through its own moments.
Behaviour::Behaviour(const Behaviour& other) : Object(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() = default;

Transform* Behaviour::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Behaviour::name() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return owner_ ? owner_->name() : none;
}

const std::string& Behaviour::tag() const {
  static const std::string none;
  return owner_ ? owner_->tag() : none;
}

bool Behaviour::CompareTag(const std::string& t) const { return owner_ && owner_->CompareTag(t); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !pendingDestroy_;
}

void Behaviour::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  World* w = owner_ ? owner_->world() : nullptr;
  // The flag is already stored; the world hears of the change only for a behaviour that has awoken
  // on an active object.
  if (!w || !owner_->activeInHierarchy() || !awoken_) return;
  if (e) w->EnableBehaviour(this);
  else w->DisableBehaviour(this);
}

CoroutineHandle Behaviour::StartRoot(std::coroutine_handle<> h, detail::PromiseBase& p) {
  World* w = owner_ ? owner_->world() : World::Current();
  if (!w) {
    // StartCoroutine has already released the frame from its Co, so it must be destroyed here or
    // it would leak.
    h.destroy();
    Debug::LogError("A timed sequence was started with no world; nothing runs.");
    return {};
  }
  return w->StartCoroutineFor(this, h, p);
}

void Behaviour::StopCoroutine(CoroutineHandle h) {
  if (World* w = owner_ ? owner_->world() : nullptr) w->StopCoroutine(this, h);
}

void Behaviour::StopAllCoroutines() {
  if (World* w = owner_ ? owner_->world() : nullptr) w->StopCoroutinesOf(this);
}

void Behaviour::Invoke(const std::string& method, float delaySeconds) {
  if (World* w = owner_ ? owner_->world() : nullptr) w->AddInvoke(this, method, delaySeconds, 0.0);
}

void Behaviour::InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds) {
  if (repeatSeconds <= 0.f) {
    Debug::LogError("InvokeRepeating('" + method + "') needs a repeat time above 0; it runs once.");
  }
  if (World* w = owner_ ? owner_->world() : nullptr) w->AddInvoke(this, method, delaySeconds, repeatSeconds);
}

void Behaviour::CancelInvoke(const std::string& method) {
  if (World* w = owner_ ? owner_->world() : nullptr) w->CancelInvoke(this, &method);
}

void Behaviour::CancelInvoke() {
  if (World* w = owner_ ? owner_->world() : nullptr) w->CancelInvoke(this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& method) const {
  World* w = owner_ ? owner_->world() : nullptr;
  return w && w->IsInvoking(this, method);
}

bool Behaviour::CallMethod(const std::string& method, const std::any& arg) {
  const MethodTable::Thunk* t = methods().Find(method);
  // False means only that the name is unknown. An argument of the wrong type still yields true,
  // because the thunk itself logs it and skips the call.
  if (!t) return false;
  (*t)(this, arg);
  return true;
}

const MethodTable& Behaviour::methods() const {
  static const MethodTable empty;
  return empty;
}

}  // namespace sf
