#pragma once
// A behaviour: game code attached to a GameObject, called by the world at fixed moments.
//
// Moments, in the order the world calls them (see World.h for the whole frame):
//   Awake      once, when the behaviour first exists on an active object
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update (an object made during Update starts next frame)
//   FixedUpdate per physics step; Update and LateUpdate per frame, while active and enabled
//   OnDisable  when deactivated, disabled or removed
//   OnDestroy  when removed (only if it had awoken)
//
// Derive through BehaviourOf<T> so that copies from templates and named operations work:
//
//   class Door : public sf::BehaviourOf<Door> {
//   public:
//     float speed = 2.f;                      // tuning value, set by the scene builder
//     sf::Ref<sf::GameObject> frame;           // reference, remapped in template copies
//     void Open();
//     static void RegisterMethods(sf::Methods<Door>& m) { m.Add("Open", &Door::Open); }
//   };
//
// Registered operations are what named messages, delayed calls (Invoke), animation events and
// button bindings call.
#include <any>
#include <typeinfo>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace sf {

class GameObject;
class Transform;
class World;
struct Collision;
class Collider;
class Behaviour;

/// Operations of one behaviour class, by name. Each takes no argument or one argument passed in
/// a std::any (a wrong argument type is logged and the call skipped).
class MethodTable {
public:
  using Thunk = std::function<void(Behaviour* self, const std::any& arg)>;
  const Thunk* Find(const std::string& name) const {
    auto it = thunks_.find(name);
    return it == thunks_.end() ? nullptr : &it->second;
  }
  void Put(const std::string& name, Thunk t) { thunks_[name] = std::move(t); }
  void Merge(const MethodTable& base) {
    for (const auto& [k, v] : base.thunks_) thunks_.emplace(k, v);
  }

private:
  std::unordered_map<std::string, Thunk> thunks_;
};

void ReportBadMessageArgument(const std::string& name, const char* expected);

template <class T>
class Methods {
public:
  explicit Methods(MethodTable& table) : table_(table) {}
  /// Registers a member function under a name. Forms: void f(), void f(A), void f(const A&),
  /// and functions returning Co<void> (started as a timed sequence on the behaviour).
  template <class R>
  void Add(const std::string& name, R (T::*fn)()) {
    table_.Put(name, [fn](Behaviour* b, const std::any&) {
      T* self = static_cast<T*>(b);
      Call(self, [&] { return (self->*fn)(); });
    });
  }
  template <class R, class A>
  void Add(const std::string& name, R (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    table_.Put(name, [fn, name](Behaviour* b, const std::any& arg) {
      const Arg* a = std::any_cast<Arg>(&arg);
      if (!a) {
        ReportBadMessageArgument(name, typeid(Arg).name());
        return;
      }
      T* self = static_cast<T*>(b);
      Call(self, [&] { return (self->*fn)(*a); });
    });
  }

private:
  template <class F>
  static void Call(T* self, F&& f);
  MethodTable& table_;
};

class Behaviour : public Object {
public:
  Behaviour() = default;
  /// A copy carries the tuning values and references of the original, none of its run state.
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  /// A disabled behaviour gets no Update/LateUpdate; its timed sequences go on.
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const;

  // --- moments (override what you need) ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The per-frame moments a behaviour does not override mark it on their first call, so that
  // the frame loop stops calling them: a scene of thousands of behaviours pays only for the ones
  // that do something every frame.
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  /// The game window gained (true) or lost (false) the focus. Desktop only.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

  /// Texts a behaviour shows on screen (UI texts), for the headless dump; nullptr when none.
  virtual const std::string* displayedText() const { return nullptr; }

  // --- timed sequences ---
  /// Starts a sequence owned by this behaviour; it runs at once up to its first wait. On an
  /// inactive object nothing starts (logged), like the engines players know.
  template <class T>
  CoroutineHandle StartCoroutine(Co<T> co) {
    auto h = co.release();
    if (!h) return {};
    return StartRoot(h, h.promise());
  }
  void StopCoroutine(CoroutineHandle h);
  void StopAllCoroutines();

  // --- delayed calls by name (scaled time) ---
  void Invoke(const std::string& method, float delaySeconds);
  void InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;

  /// Calls a registered operation of this behaviour by name. False when it has none.
  bool CallMethod(const std::string& method, const std::any& arg = {});
  /// The operations of this behaviour's class.
  virtual const MethodTable& methods() const;
  /// A copy of this behaviour (see BehaviourOf).
  virtual std::unique_ptr<Behaviour> Clone() const = 0;

private:
  friend class GameObject;
  friend class World;
  CoroutineHandle StartRoot(std::coroutine_handle<> h, detail::PromiseBase& p);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool pendingDestroy_ = false;
  bool queuedForStart_ = false;
  bool noFixedUpdate_ = false;  // the class has no FixedUpdate of its own
  bool noUpdate_ = false;       // ... no Update
  bool noLateUpdate_ = false;   // ... no LateUpdate
  // The owner's activeInHierarchy, kept here by the world so that the frame loop decides whether
  // to call a behaviour from the behaviour alone, without a visit to its object's memory.
  bool ownerActive_ = false;
};

/// Base for every concrete behaviour: copying, and the class's named operations.
/// `Base` may be Behaviour or an intermediate (possibly abstract) class derived from it; its own
/// RegisterMethods(Methods<Base>&), if any, is merged in.
template <class T, class Base = Behaviour>
class BehaviourOf : public Base {
public:
  using Base::Base;
  std::unique_ptr<Behaviour> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
  const MethodTable& methods() const override { return StaticMethods(); }

  static const MethodTable& StaticMethods() {
    static const MethodTable table = [] {
      MethodTable t;
      if constexpr (requires(Methods<T>& m) { T::RegisterMethods(m); }) {
        Methods<T> m(t);
        T::RegisterMethods(m);
      }
      if constexpr (requires { Base::StaticMethods(); }) {
        t.Merge(Base::StaticMethods());
      } else if constexpr (requires(Methods<Base>& m) { Base::RegisterMethods(m); }) {
        MethodTable bt;
        Methods<Base> m(bt);
        Base::RegisterMethods(m);
        t.Merge(bt);
      }
      return t;
    }();
    return table;
  }
};

template <class T>
template <class F>
void Methods<T>::Call(T* self, F&& f) {
  using R = decltype(f());
  if constexpr (std::is_same_v<R, Co<void>>) {
    self->StartCoroutine(f());
  } else {
    f();
  }
}

}  // namespace sf
