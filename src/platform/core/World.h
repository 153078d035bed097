#pragma once
// The world: every live game object, the frame loop, scene loading, delayed calls and timed
// sequences. One world is current at a time (World::Current()); behaviours reach it through the
// static helpers (Instantiate, Destroy, GameObject::Find, ...).
//
// One frame, World::Step(dt):
//   1. input poll (Input::BeginFrame and the input sources)
//   2. main-thread queue (work posted by worker threads)
//   3. physics steps at the fixed rate: FixedUpdate, then each module's step with its contact and
//      trigger moments
//   4. Start for behaviours not yet started
//   5. Update
//   6. due delayed calls (Invoke)
//   7. timed sequences waiting a frame, seconds, or a condition
//   8. LateUpdate
//   9. drawing (the front end's callback)
//  10. timed sequences waiting for the end of the frame
//  11. removals that fell due, then a requested scene load
//
// Guards: objects created during a step join the lists at once but are not updated before they
// have started; removals never happen mid-traversal; a removal requested twice is harmless.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace sf {

class World;

/// A subsystem that lives beside the objects (physics, navigation, audio ...). Modules are made
/// on first use through World::GetOrCreateModule<T>() and live as long as the world.
class WorldModule {
public:
  virtual ~WorldModule() = default;
  /// One physics step of `dt` scaled seconds (after every behaviour's FixedUpdate).
  virtual void FixedStep(float /*dt*/) {}
  /// After the removals of a frame (objects in `removed` are about to be freed).
  virtual void OnObjectsRemoved(const std::vector<GameObject*>& /*removed*/) {}
  /// Before the objects of the old scene are removed, and after the new scene was built.
  virtual void OnSceneUnloading() {}
  virtual void OnSceneLoaded() {}
};

/// A registered scene: its name, build index and the builder that fills it.
struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  std::function<void(World&)> build;
};

class World {
public:
  World();
  ~World();
  World(const World&) = delete;

  /// The world that static helpers act on; the most recently made one that still exists.
  static World* Current();

  // --- objects ---
  /// Makes an active root object. Inside a BuildScope its behaviours awake when the scope ends.
  GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);
  /// Makes an object that only serves as a template: never awake, updated or found.
  GameObject* CreateTemplate(const std::string& name, GameObject* parent = nullptr);
  /// Copies `original` with its children and behaviours (tuning values and references; references
  /// into the original point into the copy). The copy is named "<name>(Clone)" and is a live object
  /// even when the original is a template.
  GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
  /// Removes the object (and its children) at the end of the frame in which `delaySeconds` of
  /// scaled time have passed. Asking again keeps the earlier time.
  void Destroy(GameObject* obj, float delaySeconds = 0.f);
  /// Removes one behaviour at the end of the frame.
  void Destroy(Behaviour* b);
  /// Keeps a root object (and its children) across scene loads.
  void DontDestroyOnLoad(GameObject* obj);

  GameObject* Find(const std::string& nameOrPath) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  /// Number of active objects carrying the tag (costs nothing beyond the index look-up).
  int CountWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Behaviour* b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b); t && Alive(b) && (includeInactive || IsLiveActive(b))) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Behaviour* b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b); t && Alive(b) && (includeInactive || IsLiveActive(b))) out.push_back(t);
    return out;
  }
  /// Changes whenever a behaviour joins or leaves this world, and is never the same in two worlds,
  /// so what a walk over the behaviours found can be kept while it stays the same.
  uint64_t behavioursStamp() const { return behavioursStamp_; }
  /// Every object that is neither a template nor removed, in creation order.
  std::vector<GameObject*> AllObjects() const;
  std::vector<GameObject*> RootObjects() const;

  // --- frame ---
  /// Runs one frame of `unscaledDt` seconds; `draw` runs at the drawing step when given.
  void Step(float unscaledDt, const std::function<void()>& draw = {});

  // --- scenes ---
  static void RegisterScene(int buildIndex, const std::string& name, std::function<void(World&)> build);
  static const std::vector<SceneInfo>& RegisteredScenes();
  static const SceneInfo* FindScene(const std::string& name);
  static const SceneInfo* FindScene(int buildIndex);
  /// Requests a scene load at the end of this frame. An unknown scene is logged and ignored.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  /// Loads at once (start-up and tests; never from inside a frame).
  bool LoadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return sceneName_; }
  int activeSceneBuildIndex() const { return sceneIndex_; }
  /// Called after every scene load with the new scene's name.
  void AddSceneLoadedListener(std::function<void(const std::string&)> fn);

  /// While a BuildScope lives, new objects wait with Awake/OnEnable until it ends, so a builder
  /// can set the fields of the behaviours first. Scopes nest.
  class BuildScope {
  public:
    explicit BuildScope(World& w);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;

  private:
    World& w_;
  };

  // --- modules ---
  template <class T>
  T* GetModule() const {
    auto it = modules_.find(std::type_index(typeid(T)));
    return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T* GetOrCreateModule() {
    if (T* m = GetModule<T>()) return m;
    auto m = std::make_unique<T>(*this);
    T* raw = m.get();
    modules_.emplace(std::type_index(typeid(T)), std::move(m));
    moduleOrder_.push_back(raw);
    return raw;
  }

  /// Tells every awake behaviour on an active object that the window gained or lost the focus.
  void SendApplicationFocus(bool hasFocus);

  // --- input scripting ---
  /// Presses the UI element at this object path (sends it "OnPointerClick"). False and logged
  /// when there is no such active object or it does not take clicks.
  bool Click(const std::string& path);

  // --- internals used by Behaviour / GameObject ---
  CoroutineHandle StartCoroutineFor(Behaviour* owner, std::coroutine_handle<> h, detail::PromiseBase& p);
  void StopCoroutine(Behaviour* owner, CoroutineHandle h);
  void StopCoroutinesOf(Behaviour* owner);
  void StopCoroutinesOfObject(GameObject* obj);
  void AddInvoke(Behaviour* owner, const std::string& method, double delay, double repeat);
  void CancelInvoke(Behaviour* owner, const std::string* method);
  bool IsInvoking(const Behaviour* owner, const std::string& method) const;
  /// Number of sequences running (tests and the dump).
  size_t runningCoroutines() const;
  bool inBuildScope() const { return buildDepth_ > 0; }

private:
  friend class GameObject;
  friend class Behaviour;

  struct InvokeEntry {
    Behaviour* owner;
    std::string method;
    double due;
    double repeat;  // <= 0: once
    bool cancelled = false;
  };
  struct DestroyEntry {
    Ref<GameObject> obj;
    double due;  // scaled time at which it falls due
  };

  /// Closes the gaps in the timed removals, keeping their order.
  void CloseDestroyGaps();
  void Register(GameObject* obj);
  void OnBehaviourAttached(Behaviour* b);
  void Activate(GameObject* obj);       // object became active in hierarchy
  void Deactivate(GameObject* obj);     // object became inactive in hierarchy
  void AwakeBehaviour(Behaviour* b);
  void EnableBehaviour(Behaviour* b);
  void DisableBehaviour(Behaviour* b);
  void IndexTag(GameObject* obj, bool add);
  void FlushBuildQueue();
  void RunStarts();
  void RunInvokes();
  void RunCoroutines(bool endOfFrame);
  void ResumeRunner(detail::CoRunner* r);
  template <class Pred>
  void StopCoroutinesWhere(Pred pred);
  void FinishRunner(detail::CoRunner* r);
  void ProcessRemovals();
  void RemoveNow(std::vector<GameObject*>& removed, GameObject* obj);
  void DoSceneLoad(const SceneInfo& info);
  void PhysicsSteps();
  /// Drops the behaviours `isDead` names from behaviours_ and the moment lists.
  template <class IsDead>
  void DropLeaving(const IsDead& isDead);
  template <class Call>
  static void RunMoment(std::vector<Behaviour*>& list, bool Behaviour::*lacks, Call call);
  GameObject* InstantiateImpl(const GameObject* original, GameObject* parent, const Vec3* position,
                              const Quat* rotation);
  GameObject* CloneTree(const GameObject* src, GameObject* parent, detail::CloneContext& ctx, bool top);
  static bool Alive(const Behaviour* b) { return !b->isDestroyed() && !b->pendingDestroy_; }
  static bool IsLiveActive(const Behaviour* b);

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; compacted on removal
  std::vector<Behaviour*> behaviours_;                // creation order; compacted on removal
  // The behaviours the frame calls at each moment, in creation order: behaviours_ without those
  // known to lack the moment, so the frame does not touch the thousands of idle ones.
  std::vector<Behaviour*> updaters_, lateUpdaters_, fixedUpdaters_;
  std::vector<Behaviour*> startQueue_;
  std::vector<GameObject*> buildQueue_;               // made inside a BuildScope, waiting to awake
  std::unordered_map<std::string, std::map<uint64_t, GameObject*>> tagIndex_;
  std::vector<InvokeEntry> invokes_;
  std::vector<std::unique_ptr<detail::CoRunner>> runners_;
  /// Timed removals in the order they were asked. An entry that fell due stays as a gap (no
  /// object, never due) so that the others keep their places and an object finds its own entry
  /// at once; the gaps are closed when they are the greater part.
  std::vector<DestroyEntry> destroys_;
  size_t destroyGaps_ = 0;
  std::vector<Ref<Behaviour>> behaviourDestroys_;
  std::unordered_map<std::type_index, std::unique_ptr<WorldModule>> modules_;
  std::vector<WorldModule*> moduleOrder_;
  std::vector<std::function<void(const std::string&)>> sceneLoadedListeners_;
  std::string sceneName_;
  int sceneIndex_ = -1;
  const SceneInfo* pendingScene_ = nullptr;
  uint64_t behavioursStamp_ = 0;
  double physicsAccumulator_ = 0.0;
  int buildDepth_ = 0;
  uint64_t nextRunnerId_ = 1;
  bool stepping_ = false;
  World* previous_ = nullptr;
};

// --- the helpers behaviours call, acting on World::Current() ---
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
void Destroy(GameObject* obj, float delaySeconds = 0.f);
void Destroy(Behaviour* b);
void DontDestroyOnLoad(GameObject* obj);
/// Sends a named message to `obj`; a null or removed object takes nothing. Returns receivers.
int SendMessage(GameObject* obj, const std::string& name, const std::any& arg = {});

}  // namespace sf
