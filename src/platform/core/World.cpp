/*
 * Owns the game objects and drives them through a frame. Create and Instantiate add to objects_,
 * OnBehaviourAttached enters behaviours in behaviours_ and the per-moment lists, and Step runs
 * starts, updates, delayed calls and timed sequences in a fixed order. Destroy and LoadScene only
 * record a request; ProcessRemovals and DoSceneLoad carry it out once the frame's calls are over,
 * so the raw pointers in the lists stay valid while behaviours run. Modules are told about
 * removals and scene changes.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <cstdint>

#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace sf {
namespace {

World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // float frame times summed in double land a hair short
constexpr int kMaxPhysicsStepsPerFrame = 8;

// The objects or behaviours leaving in one frame, for the passes that drop them from the
// world's lists: a look-up is a multiply and a probe or two in a small table, where a node-based
// set pays a division and a cache miss for every entry of every list it is asked about.
class LeavingSet {
public:
  // The table is a power of two, at least four times count and never under 16 slots: 10 entries
  // give 64. As long as no more than count pointers go in, it keeps empty slots, and an empty slot
  // is what ends both probe loops.
  explicit LeavingSet(size_t count) {
    while (size_t(1) << bits_ < 4 * count) ++bits_;
    table_.assign(size_t(1) << bits_, nullptr);
  }
  void Insert(const void* p) {
    size_t i = Home(p);
    while (table_[i] && table_[i] != p) i = (i + 1) & (table_.size() - 1);
    table_[i] = p;
  }
  bool Contains(const void* p) const {
    for (size_t i = Home(p); table_[i]; i = (i + 1) & (table_.size() - 1))
      if (table_[i] == p) return true;
    return false;
  }

private:
  // The top bits of the product pick the slot, because the low ones are the least mixed; the shift
  // leaves an index below 2^bits_, the table size.
  size_t Home(const void* p) const { return size_t((uint64_t(uintptr_t(p)) * 0x9E3779B97F4A7C15ull) >> (64 - bits_)); }

  unsigned bits_ = 4;
  std::vector<const void*> table_;
};

// One counter serves all worlds, so a stamp is not shared between two worlds or between two states
// of one world's list.
uint64_t NextBehavioursStamp() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// A function-local static is built at first use, so a registration during static initialisation
// finds the table ready.
std::vector<SceneInfo>& SceneTable() {
  static std::vector<SceneInfo> scenes;
  return scenes;
}

}  // namespace

// Worlds nest: the newest becomes current, and its destructor puts previous_ back. The clock is
// shared, so making a world also resets the time scale and the target frame rate, and destroying
// it does not bring the old values back.
World::World() : behavioursStamp_(NextBehavioursStamp()), previous_(g_current) {
  g_current = this;
  Time::Reset();
  MainThreadQueue::BindToCurrentThread();
}

World::~World() {
  // Objects go first, while the modules they unregister from still exist.
  for (auto& r : runners_)
    if (r->root) r->root.destroy();
  // The frames are destroyed but the runners still hold their handles, so the list must be empty
  // before RemoveNow calls StopCoroutinesOfObject, or they would be destroyed twice.
  runners_.clear();
  std::vector<GameObject*> removed;
  for (GameObject* root : RootObjects()) RemoveNow(removed, root);
  for (auto& t : objects_)  // templates and anything not reachable from a live root
    if (t->registered_ && !t->pendingDestroy_ && !t->transform_.parent()) RemoveNow(removed, t.get());
  // OnDestroy has run by now, but objects_ still owns the objects, so modules can read them while
  // letting go.
  for (WorldModule* m : moduleOrder_) m->OnObjectsRemoved(removed);
  behaviours_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  fixedUpdaters_.clear();
  objects_.clear();
  moduleOrder_.clear();
  modules_.clear();
  if (g_current == this) g_current = previous_;
}

World* World::Current() { return g_current; }

// ---------------------------------------------------------------- objects

GameObject* World::Create(const std::string& name, GameObject* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  raw->world_ = this;
  if (parent) {
    // A child made under a template is a template too, which keeps its behaviours out of the
    // update lists.
    raw->isTemplate_ = parent->isTemplate_;
    raw->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&raw->transform_);
  }
  Register(raw);
  return raw;
}

GameObject* World::CreateTemplate(const std::string& name, GameObject* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  raw->world_ = this;
  raw->isTemplate_ = true;
  if (parent) {
    raw->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&raw->transform_);
  }
  // Only the flag is set, without going through Register: no behaviour is attached and the active
  // state is not refreshed, so nothing wakes here.
  raw->registered_ = true;
  return raw;
}

void World::Register(GameObject* obj) {
  obj->registered_ = true;
  for (auto& b : obj->behaviours_) OnBehaviourAttached(b.get());
  Transform* p = obj->transform_.parent();
  obj->RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void World::OnBehaviourAttached(Behaviour* b) {
  GameObject* obj = b->owner_;
  if (obj->isTemplate_) return;
  // A copy of the object's flag on the behaviour itself lets RunMoment test it without reaching
  // for the object.
  b->ownerActive_ = obj->activeInHierarchy_;
  behaviours_.push_back(b);
  behavioursStamp_ = NextBehavioursStamp();
  if (!b->noUpdate_) updaters_.push_back(b);
  if (!b->noLateUpdate_) lateUpdaters_.push_back(b);
  if (!b->noFixedUpdate_) fixedUpdaters_.push_back(b);
  if (!obj->activeInHierarchy_) return;
  if (buildDepth_ > 0) {
    // Awake waits until the outermost BuildScope closes. An object with three behaviours may be
    // queued three times; awoken_ and enabledCalled_ keep the repeats from calling anything again.
    buildQueue_.push_back(obj);
    return;
  }
  AwakeBehaviour(b);
  // Awake may have disabled the behaviour or switched off its object, so both are asked again.
  if (b->enabled_ && obj->activeInHierarchy_ && b->awoken_) EnableBehaviour(b);
}

void World::Activate(GameObject* obj) {
  if (buildDepth_ > 0) {
    buildQueue_.push_back(obj);
    return;
  }
  // Goes by index and reads the size each time, because Awake or OnEnable may add behaviours to
  // this object and move the vector's storage.
  for (size_t i = 0; i < obj->behaviours_.size(); ++i) {
    Behaviour* b = obj->behaviours_[i].get();
    if (b->pendingDestroy_) continue;
    if (!b->awoken_) AwakeBehaviour(b);
    if (!obj->activeInHierarchy_) return;  // Awake switched the object off again
    if (b->enabled_ && !b->enabledCalled_) EnableBehaviour(b);
    if (!obj->activeInHierarchy_) return;
  }
}

void World::Deactivate(GameObject* obj) {
  for (size_t i = 0; i < obj->behaviours_.size(); ++i) {
    Behaviour* b = obj->behaviours_[i].get();
    if (b->enabledCalled_) DisableBehaviour(b);
  }
  StopCoroutinesOfObject(obj);
}

void World::AwakeBehaviour(Behaviour* b) {
  if (b->awoken_) return;
  // Set before the call, so an Awake that leads back here does not run twice. Joining startQueue_
  // first places a behaviour ahead of those its own Awake creates.
  b->awoken_ = true;
  if (!b->queuedForStart_) {
    b->queuedForStart_ = true;
    startQueue_.push_back(b);
  }
  b->Awake();
}

void World::EnableBehaviour(Behaviour* b) {
  if (b->enabledCalled_) return;
  b->enabledCalled_ = true;
  b->OnEnable();
}

void World::DisableBehaviour(Behaviour* b) {
  if (!b->enabledCalled_) return;
  b->enabledCalled_ = false;
  b->OnDisable();
}

void World::IndexTag(GameObject* obj, bool add) {
  if (add) {
    tagIndex_[obj->tag_][obj->instanceId()] = obj;
  } else if (auto it = tagIndex_.find(obj->tag_); it != tagIndex_.end()) {
    // The inner map stays when its last object leaves, so look-ups must cope with an empty one.
    it->second.erase(obj->instanceId());
  }
}

World::BuildScope::BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }

World::BuildScope::~BuildScope() {
  // Only the outermost scope flushes: an Instantiate inside a scene's build function adds to the
  // scene's queue, and its parts wake with the rest.
  if (--w_.buildDepth_ == 0) w_.FlushBuildQueue();
}

void World::FlushBuildQueue() {
  // Awake may make more objects; they are awoken in the same pass.
  for (size_t i = 0; i < buildQueue_.size(); ++i) {
    // A scope opened inside an Awake flushes this queue itself, from the start, and clears it;
    // this loop then finds size 0 and ends. Behaviours already awoken are passed over in the inner
    // flush.
    GameObject* obj = buildQueue_[i];
    if (!obj->isDestroyed() && obj->activeInHierarchy_) Activate(obj);
  }
  buildQueue_.clear();
}

GameObject* World::CloneTree(const GameObject* src, GameObject* parent, detail::CloneContext& ctx, bool top) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(top ? src->name_ + "(Clone)" : src->name_));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  raw->world_ = this;
  // isTemplate_, persistent_ and a pending removal are not carried over, so a copy of a template
  // is an ordinary object.
  raw->tag_ = src->tag_;
  raw->layer_ = src->layer_;
  raw->activeSelf_ = src->activeSelf_;
  raw->transform_.localPosition_ = src->transform_.localPosition_;
  raw->transform_.localRotation_ = src->transform_.localRotation_;
  raw->transform_.localScale_ = src->transform_.localScale_;
  if (parent) {
    raw->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&raw->transform_);
  }
  // The map pairs each original with its copy, for object, transform and behaviour alike. It is
  // complete only when the whole tree has been walked, which is why InstantiateImpl calls Fixup
  // after CloneTree and not during it.
  ctx.map[src] = raw;
  ctx.map[&src->transform_] = &raw->transform_;
  for (const auto& b : src->behaviours_) {
    if (b->pendingDestroy_) continue;
    std::unique_ptr<Behaviour> copy = b->Clone();
    copy->owner_ = raw;
    ctx.map[b.get()] = copy.get();
    raw->behaviours_.push_back(std::move(copy));
  }
  for (const Transform* c : src->transform_.children()) CloneTree(c->gameObject(), raw, ctx, false);
  return raw;
}

GameObject* World::Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
  return InstantiateImpl(original, parent, &position, &rotation);
}

GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
  return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* World::InstantiateImpl(const GameObject* original, GameObject* parent, const Vec3* position,
                                   const Quat* rotation) {
  if (!original || original->isDestroyed()) {
    Debug::LogError("Instantiate was given no object (or a removed one); nothing was made.");
    return nullptr;
  }
  detail::CloneContext ctx;
  detail::CloneContext* outer = detail::CloneContext::Current();
  detail::CloneContext::Current() = &ctx;
  // Cloned without a parent at first: if the parent lies inside the original's own tree, linking
  // the copy now would add it to a children list that CloneTree is still walking.
  GameObject* root = CloneTree(original, nullptr, ctx, true);
  detail::CloneContext::Current() = outer;
  ctx.Fixup();
  // The copy keeps the original's world pose unless a parent is given.
  if (parent) {
    root->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&root->transform_);
  } else if (original->transform_.parent()) {
    // The copied local values are relative to a parent the copy does not have, so world values
    // replace them. With a parent given, the copied local values stay.
    root->transform_.localPosition_ = original->transform_.position();
    root->transform_.localRotation_ = original->transform_.rotation();
    root->transform_.localScale_ = original->transform_.lossyScale();
  }
  // The pose is in place before any Awake sees the copy.
  if (position) root->transform_.setPosition(*position);
  // Both setters take world values, so the arguments are in world space even when a parent is
  // given.
  if (rotation) root->transform_.setRotation(*rotation);
  // Register depth first, the same way a builder would have made them.
  std::vector<GameObject*> made;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    made.push_back(o);
    const auto& kids = o->transform_.children();
    // Pushed in reverse so that the first child is popped first: a root with children A and B
    // yields root, A, everything below A, then B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  {
    BuildScope scope(*this);  // every part exists before any Awake runs
    for (GameObject* o : made) {
      o->registered_ = true;
      for (auto& b : o->behaviours_) OnBehaviourAttached(b.get());
    }
    Transform* p = root->transform_.parent();
    root->RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
  }
  return root;
}

void World::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj || obj->isDestroyed()) return;
  // Negative delays count as 0. Such an entry is already due when ProcessRemovals runs at the end
  // of the same frame, so the object lives through the rest of that frame.
  const double due = Time::time() + std::max(0.f, delaySeconds);
  if (obj->destroyEntry_ >= 0) {  // asked before: the earlier time holds
    DestroyEntry& e = destroys_[size_t(obj->destroyEntry_)];
    e.due = std::min(e.due, due);
    return;
  }
  // destroyEntry_ is the object's index in destroys_, so a repeated request finds its entry
  // without a search. Code that moves or clears entries must keep it in step; -1 means none.
  obj->destroyEntry_ = int(destroys_.size());
  destroys_.push_back({Ref<GameObject>(obj), due});
}

void World::CloseDestroyGaps() {
  size_t kept = 0;
  for (size_t i = 0; i < destroys_.size(); ++i) {
    GameObject* o = destroys_[i].obj.get();
    if (!o) continue;  // a gap, or an object removed some other way
    if (kept != i) {
      // A scene load may add a second entry for an object, and only the entry that destroyEntry_
      // names may update the index.
      if (o->destroyEntry_ == int(i)) o->destroyEntry_ = int(kept);
      destroys_[kept] = std::move(destroys_[i]);
    }
    ++kept;
  }
  destroys_.erase(destroys_.begin() + std::ptrdiff_t(kept), destroys_.end());
  destroyGaps_ = 0;
}

void World::Destroy(Behaviour* b) {
  if (!b || b->isDestroyed() || b->pendingDestroy_) return;
  // From here on RunMoment, RunStarts and RunInvokes pass the behaviour over, while OnDisable and
  // OnDestroy wait for ProcessRemovals.
  b->pendingDestroy_ = true;
  behaviourDestroys_.push_back(Ref<Behaviour>(b));
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj || obj->isDestroyed()) return;
  if (obj->transform_.parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; " + obj->path() + " is kept with its root.");
    obj = obj->transform_.root()->gameObject();
  }
  obj->persistent_ = true;
}

GameObject* World::Find(const std::string& nameOrPath) const {
  if (nameOrPath.find('/') != std::string::npos) {
    // A leading slash ties the search to the roots: "/a" finds a root named a, where plain "a"
    // matches at any depth.
    std::string p = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
    const size_t slash = p.find('/');
    const std::string head = p.substr(0, slash);
    for (const auto& o : objects_) {
      if (o->transform_.parent() || !o->activeInHierarchy_ || o->name_ != head) continue;
      if (slash == std::string::npos) return o.get();
      // Walk down, active children only.
      GameObject* cur = o.get();
      std::string rest = p.substr(slash + 1);
      while (cur && !rest.empty()) {
        const size_t s = rest.find('/');
        const std::string part = rest.substr(0, s);
        GameObject* next = nullptr;
        // The first active child of that name is taken. If the path fails further down, the search
        // goes on with the next root of the same name, not with another sibling here.
        for (Transform* c : cur->transform_.children())
          if (c->gameObject()->name_ == part && c->gameObject()->activeInHierarchy_) { next = c->gameObject(); break; }
        cur = next;
        rest = s == std::string::npos ? "" : rest.substr(s + 1);
      }
      if (cur) return cur;
    }
    return nullptr;
  }
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->name_ == nameOrPath && !o->isDestroyed()) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end() || it->second.empty()) return nullptr;
  return it->second.begin()->second;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return out;
  out.reserve(it->second.size());
  for (const auto& [id, o] : it->second) out.push_back(o);
  return out;
}

int World::CountWithTag(const std::string& tag) const {
  auto it = tagIndex_.find(tag);
  return it == tagIndex_.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->isTemplate_ && !o->isDestroyed()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->isTemplate_ && !o->isDestroyed() && !o->transform_.parent()) out.push_back(o.get());
  return out;
}

bool World::IsLiveActive(const Behaviour* b) { return b->owner_ && b->owner_->activeInHierarchy_; }

// ---------------------------------------------------------------- frame

void World::Step(float unscaledDt, const std::function<void()>& draw) {
  if (stepping_) {
    Debug::LogError("World::Step was called from inside a frame; the nested call is ignored.");
    return;
  }
  stepping_ = true;
  Time::BeginFrame(unscaledDt);
  Input::BeginFrame();
  for (const std::string& path : Input::PendingClicks()) Click(path);
  MainThreadQueue::RunPending();
  // Physics comes before RunStarts, and RunMoment skips what has not started, so a behaviour gets
  // its first FixedUpdate no earlier than the frame after its Start.
  PhysicsSteps();
  RunStarts();
  RunMoment(updaters_, &Behaviour::noUpdate_, [](Behaviour* b) { b->Update(); });
  RunInvokes();
  RunCoroutines(false);
  RunMoment(lateUpdaters_, &Behaviour::noLateUpdate_, [](Behaviour* b) { b->LateUpdate(); });
  if (draw) draw();
  // Sequences waiting for the end of the frame resume after drawing. Removals follow, when no
  // behaviour is in the middle of a call that still needs its object.
  RunCoroutines(true);
  ProcessRemovals();
  if (pendingScene_) {
    const SceneInfo* s = pendingScene_;
    pendingScene_ = nullptr;
    DoSceneLoad(*s);
  }
  stepping_ = false;
}

void World::PhysicsSteps() {
  const float fixed = Time::fixedDeltaTime();
  physicsAccumulator_ += Time::deltaTime();
  int steps = 0;
  // With steps of 1/60 s, a 0.04 s frame runs two and carries about 0.0067 s over to the next
  // frame. While timeScale is 0 nothing is added and no new step falls due.
  while (physicsAccumulator_ + kTimeEpsilon >= fixed) {
    physicsAccumulator_ -= fixed;
    // Eight steps run at most: a 0.5 s frame would need 30, so 22 are dropped and physics falls
    // behind Time::time() by that much.
    if (++steps > kMaxPhysicsStepsPerFrame) {  // a long hitch: drop the backlog, don't spiral
      physicsAccumulator_ = 0.0;
      break;
    }
    RunMoment(fixedUpdaters_, &Behaviour::noFixedUpdate_, [](Behaviour* b) { b->FixedUpdate(); });
    for (WorldModule* m : moduleOrder_) m->FixedStep(fixed);
  }
}

template <class IsDead>
void World::DropLeaving(const IsDead& isDead) {
  // Each moment list is behaviours_ with some left out, in the same order, so one walk of
  // behaviours_ asks about every behaviour once and compacts all four lists.
  std::vector<Behaviour*>* lists[] = {&updaters_, &lateUpdaters_, &fixedUpdaters_};
  size_t read[3] = {}, write[3] = {};
  size_t kept = 0;
  for (Behaviour* b : behaviours_) {
    const bool dead = isDead(b);
    for (int k = 0; k < 3; ++k) {
      std::vector<Behaviour*>& list = *lists[k];
      // read[k] moves only on a match, which relies on the shared order: with behaviours A B C and
      // updaters A C, B matches nothing and C is met next. write[k] never passes read[k], so no
      // unread entry is overwritten.
      if (read[k] < list.size() && list[read[k]] == b) {
        ++read[k];
        if (!dead) list[write[k]++] = b;
      }
    }
    if (!dead) behaviours_[kept++] = b;
  }
  behaviours_.resize(kept);
  behavioursStamp_ = NextBehavioursStamp();
  for (int k = 0; k < 3; ++k) {
    std::vector<Behaviour*>& list = *lists[k];
    // Nothing should be left over; if anything is, it is still judged one by one.
    auto tail = std::remove_if(list.begin() + std::ptrdiff_t(read[k]), list.end(), isDead);
    list.erase(std::copy(list.begin() + std::ptrdiff_t(read[k]), tail, list.begin() + std::ptrdiff_t(write[k])), list.end());
  }
}

template <class Call>
void World::RunMoment(std::vector<Behaviour*>& list, bool Behaviour::*lacks, Call call) {
  // Behaviours made during the calls join the end of the list and wait for the next frame; the
  // ones found without the moment leave it afterwards, the others keeping their order.
  std::vector<size_t> gone;  // ascending
  // With a thousand enemies the behaviours are not in the cache from one frame to the next: ask
  // for a behaviour's first line a few visits ahead, so that it arrives while the ones before it
  // run instead of each visit waiting for its own.
  constexpr size_t kAhead = 4;
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
    // The list is indexed afresh on each turn, because a call may append to it and move its
    // storage.
    Behaviour* b = list[i];
    // Behaviours that are disabled, not yet started or on an inactive object are skipped but keep
    // their place in the list.
    if (b->*lacks || !b->started_ || !b->enabled_ || b->pendingDestroy_ || !b->ownerActive_) continue;
    call(b);
    // Asked again because the call itself may have set the flag.
    if (b->*lacks) gone.push_back(i);
  }
  if (gone.empty()) return;
  // Entries before the first gone index are already in place. With gone {1, 3} out of five, entry
  // 2 moves to slot 1 and entry 4 to slot 2. The loop runs to the current size, so newcomers move
  // down as well.
  size_t kept = gone.front(), next = 0;
  for (size_t i = kept; i < list.size(); ++i) {
    if (next < gone.size() && gone[next] == i) {
      ++next;
      continue;
    }
    list[kept++] = list[i];
  }
  list.resize(kept);
}

void World::RunStarts() {
  if (startQueue_.empty()) return;
  std::vector<Behaviour*> batch;
  batch.swap(startQueue_);
  std::vector<Behaviour*> keep;
  for (Behaviour* b : batch) {
    if (b->pendingDestroy_ || b->started_) continue;
    if (!b->isActiveAndEnabled()) {  // waits until it is active and enabled
      keep.push_back(b);
      continue;
    }
    b->started_ = true;
    b->queuedForStart_ = false;
    b->Start();
  }
  // Behaviours made during these Starts were appended to startQueue_; they start next frame.
  keep.insert(keep.end(), startQueue_.begin(), startQueue_.end());
  startQueue_.swap(keep);
}

void World::RunInvokes() {
  const double now = Time::time() + kTimeEpsilon;
  for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].cancelled || invokes_[i].due > now) continue;
    Behaviour* owner = invokes_[i].owner;
    // The name is copied and the entry settled before the call: the method may add invokes, which
    // can move the vector, or cancel itself, which must not be undone afterwards.
    const std::string method = invokes_[i].method;
    // An entry is called at most once a frame. With repeat 0.5, due 1.0 and now 2.2, it is called
    // once, due becomes 1.5, and the following frames catch up.
    if (invokes_[i].repeat > 0) invokes_[i].due += invokes_[i].repeat;
    else invokes_[i].cancelled = true;
    // There is no test for active or enabled, so delayed calls also reach a disabled behaviour or
    // one on an inactive object.
    if (owner->pendingDestroy_ || owner->isDestroyed()) continue;
    if (!owner->CallMethod(method)) {
      Debug::LogError("Invoke: " + owner->name() + " has no operation named '" + method + "'; register it in RegisterMethods.");
    }
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                 invokes_.end());
}

void World::AddInvoke(Behaviour* owner, const std::string& method, double delay, double repeat) {
  invokes_.push_back({owner, method, Time::time() + std::max(0.0, delay), repeat});
}

void World::CancelInvoke(Behaviour* owner, const std::string* method) {
  for (InvokeEntry& e : invokes_)
    if (e.owner == owner && (!method || e.method == *method)) e.cancelled = true;
}

bool World::IsInvoking(const Behaviour* owner, const std::string& method) const {
  for (const InvokeEntry& e : invokes_)
    if (!e.cancelled && e.owner == owner && e.method == method) return true;
  return false;
}

// ---------------------------------------------------------------- timed sequences

CoroutineHandle World::StartCoroutineFor(Behaviour* owner, std::coroutine_handle<> h, detail::PromiseBase& p) {
  if (!owner || owner->isDestroyed() || !owner->owner_ || !owner->owner_->activeInHierarchy_) {
    // The handle is this function's to manage from the call on, so a refusal has to destroy the
    // frame itself.
    h.destroy();
    Debug::LogWarning("A timed sequence could not start because " +
                      (owner && owner->owner_ ? owner->owner_->path() : std::string("its object")) + " is inactive.");
    return {};
  }
  auto r = std::make_unique<detail::CoRunner>();
  r->id = nextRunnerId_++;
  r->owner = owner;
  r->root = h;
  r->resumeAt = h;
  r->promise = &p;
  p.runner = r.get();
  detail::CoRunner* raw = r.get();
  runners_.push_back(std::move(r));
  // Runs the sequence up to its first wait before the caller gets the handle. Even if it ends
  // here, its runner stays in runners_ until a later sweep, so raw->id can still be read.
  ResumeRunner(raw);
  return CoroutineHandle{raw->id};
}

void World::ResumeRunner(detail::CoRunner* r) {
  // Cleared so that the sequence has to set its next wait itself; RunCoroutines does not resume a
  // runner left at None.
  r->wait = detail::WaitKind::None;
  r->running = true;
  r->resumeAt.resume();
  r->running = false;
  if (r->finished || r->cancelled) FinishRunner(r);
}

void World::FinishRunner(detail::CoRunner* r) {
  if (!r->root) return;
  if (r->finished && r->promise && r->promise->error) {
    try {
      std::rethrow_exception(r->promise->error);
    } catch (const std::exception& e) {
      Debug::LogError("A timed sequence on " + r->owner->name() + " stopped with an error: " + e.what());
    } catch (...) {
      Debug::LogError("A timed sequence on " + r->owner->name() + " stopped with an unknown error.");
    }
  }
  std::coroutine_handle<> root = r->root;
  // Emptied before destroy(), which runs the destructors of the frame's locals: if one of them
  // stops this sequence again, the check at the top returns instead of destroying it twice.
  r->root = {};
  r->finished = true;
  root.destroy();
}

template <class Pred>
void World::StopCoroutinesWhere(Pred pred) {
  for (auto& r : runners_) {
    if (!r->root || !pred(*r)) continue;
    if (r->running) r->cancelled = true;  // its frame is on the stack: end it once it yields
    else FinishRunner(r.get());
  }
}

void World::StopCoroutine(Behaviour* owner, CoroutineHandle h) {
  StopCoroutinesWhere([&](const detail::CoRunner& r) { return r.id == h.id && r.owner == owner; });
}

void World::StopCoroutinesOf(Behaviour* owner) {
  StopCoroutinesWhere([&](const detail::CoRunner& r) { return r.owner == owner; });
}

void World::StopCoroutinesOfObject(GameObject* obj) {
  StopCoroutinesWhere([&](const detail::CoRunner& r) { return r.owner->owner_ == obj; });
}

size_t World::runningCoroutines() const {
  size_t n = 0;
  for (const auto& r : runners_) n += r->root ? 1 : 0;
  return n;
}

void World::RunCoroutines(bool endOfFrame) {
  const double now = Time::time() + kTimeEpsilon;
  const double realNow = Time::unscaledTime() + kTimeEpsilon;
  const int64_t frame = Time::frameCount();
  for (size_t i = 0, n = runners_.size(); i < n; ++i) {
    // The vector holds pointers, so the runner keeps its address when a resumed sequence starts
    // others. Those have already run to their first wait and are looked at in the next pass.
    detail::CoRunner* r = runners_[i].get();
    if (!r->root || r->running) continue;
    bool due = false;
    switch (r->wait) {
      case detail::WaitKind::Seconds: due = !endOfFrame && now >= r->until; break;
      // Measured in unscaled time, so this wait ends even while timeScale is 0.
      case detail::WaitKind::RealSeconds: due = !endOfFrame && realNow >= r->until; break;
      case detail::WaitKind::NextFrame: due = !endOfFrame && frame > r->frame; break;
      case detail::WaitKind::EndOfFrame: due = endOfFrame; break;
      case detail::WaitKind::Until: due = !endOfFrame && r->predicate && r->predicate(); break;
      case detail::WaitKind::None: break;
    }
    // root is asked again because the predicate may have stopped this very sequence.
    if (due && r->root) ResumeRunner(r);
  }
  runners_.erase(std::remove_if(runners_.begin(), runners_.end(), [](const auto& r) { return !r->root && !r->running; }),
                 runners_.end());
}

// ---------------------------------------------------------------- removal

void World::RemoveNow(std::vector<GameObject*>& removed, GameObject* obj) {
  // An object can be reached twice, by its own request and through its parent; the cheap flag test
  // spares the search for the rest.
  if (obj->pendingDestroy_ && std::find(removed.begin(), removed.end(), obj) != removed.end()) return;
  obj->pendingDestroy_ = true;
  if (obj->activeInHierarchy_) {
    // The flags fall before Deactivate, so OnDisable already sees the object as inactive.
    // OnDisable in turn comes before OnDestroy.
    obj->activeInHierarchy_ = false;
    for (auto& b : obj->behaviours_) b->ownerActive_ = false;
    IndexTag(obj, false);
    Deactivate(obj);
  }
  StopCoroutinesOfObject(obj);
  for (size_t i = 0; i < obj->behaviours_.size(); ++i) {
    Behaviour* b = obj->behaviours_[i].get();
    if (b->awoken_ && !b->isDestroyed()) b->OnDestroy();
    b->pendingDestroy_ = true;
  }
  removed.push_back(obj);
  // Copied because a child's OnDestroy may change the hierarchy while the loop runs. Parents enter
  // removed before their children.
  const std::vector<Transform*> kids = obj->transform_.children();
  for (Transform* c : kids) RemoveNow(removed, c->gameObject());
}

void World::ProcessRemovals() {
  std::vector<GameObject*> removed;
  std::vector<Ref<Behaviour>> lone;
  // OnDestroy may ask for more removals; those due now go in the same pass (bounded).
  for (int pass = 0; pass < 4; ++pass) {
    // Requests made during the fourth pass stay queued for the next call.
    const double now = Time::time() + kTimeEpsilon;
    std::vector<GameObject*> due;
    for (DestroyEntry& e : destroys_) {
      if (!(e.due <= now)) continue;  // not yet, or a gap
      if (GameObject* o = e.obj.get()) {
        due.push_back(o);
        if (o->destroyEntry_ == int(&e - destroys_.data())) o->destroyEntry_ = -1;
      }
      // Emptying the entry instead of erasing it keeps the other objects' destroyEntry_ indices
      // right, and infinity keeps the gap from falling due again.
      e.obj.reset();
      e.due = std::numeric_limits<double>::infinity();
      ++destroyGaps_;
    }
    // Gaps are closed only when they make up more than half of the entries, with ten entries at
    // the sixth gap, so the cost is spread over many removals.
    if (2 * destroyGaps_ > destroys_.size()) CloseDestroyGaps();
    std::vector<Ref<Behaviour>> bs;
    bs.swap(behaviourDestroys_);
    if (due.empty() && bs.empty()) break;
    for (GameObject* o : due)
      if (!o->isDestroyed() && std::find(removed.begin(), removed.end(), o) == removed.end()) RemoveNow(removed, o);
    for (Ref<Behaviour>& rb : bs) {
      Behaviour* b = rb.get();
      // RemoveNow has dealt with the behaviours of removed objects, so only those whose object
      // stays go on to lone.
      if (!b || std::find(removed.begin(), removed.end(), b->owner_) != removed.end()) continue;
      if (b->enabledCalled_) DisableBehaviour(b);
      StopCoroutinesOf(b);
      if (b->awoken_) b->OnDestroy();
      lone.push_back(rb);
    }
  }
  if (removed.empty() && lone.empty()) return;

  size_t leaving = lone.size();
  for (GameObject* o : removed) leaving += o->behaviours_.size();
  LeavingSet dead(leaving);
  for (GameObject* o : removed)
    for (auto& b : o->behaviours_) dead.Insert(b.get());
  for (auto& rb : lone)
    if (rb) dead.Insert(rb.get());
  // Must come before anything is freed, since FinishRunner may read the owner's name for its log
  // line.
  for (auto& r : runners_)
    if (r->root && dead.Contains(r->owner)) FinishRunner(r.get());
  runners_.erase(std::remove_if(runners_.begin(), runners_.end(), [](const auto& r) { return !r->root; }), runners_.end());
  auto isDead = [&](Behaviour* b) { return dead.Contains(b); };
  DropLeaving(isDead);
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), isDead), startQueue_.end());
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) { return dead.Contains(e.owner); }),
                 invokes_.end());
  buildQueue_.erase(std::remove_if(buildQueue_.begin(), buildQueue_.end(), [&](GameObject* o) {
                      return std::find(removed.begin(), removed.end(), o) != removed.end();
                    }),
                    buildQueue_.end());

  for (WorldModule* m : moduleOrder_) m->OnObjectsRemoved(removed);

  // Lone behaviours leave their objects.
  for (auto& rb : lone) {
    Behaviour* b = rb.get();
    if (!b) continue;
    auto& list = b->owner_->behaviours_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == b; }), list.end());
  }
  // Whole objects: detach the removed roots from surviving parents, then free everything.
  LeavingSet gone(removed.size());
  for (GameObject* o : removed) gone.Insert(o);
  for (GameObject* o : removed) {
    Transform* p = o->transform_.parent();
    // Only a surviving parent has a children list to mend; inside a removed tree both ends are
    // freed together.
    if (p && !gone.Contains(p->gameObject())) o->transform_.DetachFromParent();
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [&](const auto& o) { return gone.Contains(o.get()); }),
                 objects_.end());
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, const std::string& name, std::function<void(World&)> build) {
  auto& t = SceneTable();
  for (SceneInfo& s : t) {
    if (s.name == name || s.buildIndex == buildIndex) {
      s = SceneInfo{name, buildIndex, std::move(build)};
      return;
    }
  }
  t.push_back(SceneInfo{name, buildIndex, std::move(build)});
  std::sort(t.begin(), t.end(), [](const SceneInfo& a, const SceneInfo& b) { return a.buildIndex < b.buildIndex; });
}

const std::vector<SceneInfo>& World::RegisteredScenes() { return SceneTable(); }

const SceneInfo* World::FindScene(const std::string& name) {
  for (const SceneInfo& s : SceneTable())
    if (s.name == name) return &s;
  return nullptr;
}

const SceneInfo* World::FindScene(int buildIndex) {
  for (const SceneInfo& s : SceneTable())
    if (s.buildIndex == buildIndex) return &s;
  return nullptr;
}

bool World::LoadScene(const std::string& name) {
  const SceneInfo* s = FindScene(name);
  if (!s) {
    Debug::LogError("Scene '" + name + "' is not registered; the load is ignored.");
    return false;
  }
  // A later request replaces an earlier one. The load happens at the end of Step, so true only
  // means that the scene is known.
  pendingScene_ = s;
  return true;
}

bool World::LoadScene(int buildIndex) {
  const SceneInfo* s = FindScene(buildIndex);
  if (!s) {
    Debug::LogError("No scene has build index " + std::to_string(buildIndex) + "; the load is ignored.");
    return false;
  }
  pendingScene_ = s;
  return true;
}

bool World::LoadSceneNow(const std::string& name) {
  const SceneInfo* s = FindScene(name);
  if (!s) {
    Debug::LogError("Scene '" + name + "' is not registered; the load is ignored.");
    return false;
  }
  // Inside a frame the load has to wait, since it would free behaviours that are still being run.
  if (stepping_) {
    pendingScene_ = s;
    return true;
  }
  DoSceneLoad(*s);
  return true;
}

void World::DoSceneLoad(const SceneInfo& info) {
  for (WorldModule* m : moduleOrder_) m->OnSceneUnloading();
  std::vector<GameObject*> roots;
  // Children go with their roots, so only roots are listed. Templates are among them unless they
  // are persistent.
  for (const auto& o : objects_)
    if (!o->transform_.parent() && !o->persistent_ && !o->pendingDestroy_) roots.push_back(o.get());
  for (GameObject* r : roots) {
    if (r->destroyEntry_ < 0) r->destroyEntry_ = int(destroys_.size());
    // A due time of -1 lies before any clock value, so ProcessRemovals takes it at once. An object
    // already waiting for a later removal gets this second entry, while its index keeps naming the
    // first.
    destroys_.push_back({Ref<GameObject>(r), -1.0});
  }
  ProcessRemovals();
  // Drops a load requested by an OnDestroy during the unload; one requested while the new scene is
  // being built stays for a later Step.
  pendingScene_ = nullptr;
  sceneName_ = info.name;
  sceneIndex_ = info.buildIndex;
  physicsAccumulator_ = 0.0;
  {
    // The scope closes before OnSceneLoaded, so the scene's active objects have had Awake and
    // OnEnable by then, while Start waits for the next RunStarts. After a failed build, the
    // objects made so far still wake.
    BuildScope scope(*this);
    try {
      info.build(*this);
    } catch (const std::exception& e) {
      Debug::LogError("Building scene '" + info.name + "' failed: " + e.what() + ". The scene may be incomplete.");
    }
  }
  for (WorldModule* m : moduleOrder_) m->OnSceneLoaded();
  Debug::Log("Scene loaded: " + info.name);
  // Copied so that a listener may add another during the calls; the new one first hears of the
  // next load.
  const auto listeners = sceneLoadedListeners_;
  for (const auto& fn : listeners) fn(info.name);
}

void World::AddSceneLoadedListener(std::function<void(const std::string&)> fn) {
  sceneLoadedListeners_.push_back(std::move(fn));
}

void World::SendApplicationFocus(bool hasFocus) {
  for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->awoken_ && !b->pendingDestroy_ && b->owner_->activeInHierarchy_) b->OnApplicationFocus(hasFocus);
  }
}

bool World::Click(const std::string& path) {
  GameObject* obj = Find(path);
  if (!obj) {
    Debug::LogError("Click: no active object at '" + path + "'.");
    return false;
  }
  if (obj->SendMessage("OnPointerClick") == 0) {
    Debug::LogError("Click: '" + path + "' does not take clicks.");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- free helpers

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation, GameObject* parent) {
  World* w = World::Current();
  return w ? w->Instantiate(original, position, rotation, parent) : nullptr;
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
  World* w = World::Current();
  return w ? w->Instantiate(original, parent) : nullptr;
}

void Destroy(GameObject* obj, float delaySeconds) {
  // The object's own world is used even when another one is current; null, or an object without a
  // world, goes to the current world.
  if (World* w = obj && obj->world() ? obj->world() : World::Current()) w->Destroy(obj, delaySeconds);
}

void Destroy(Behaviour* b) {
  if (!b) return;
  if (World* w = b->gameObject() ? b->gameObject()->world() : World::Current()) w->Destroy(b);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (World* w = obj && obj->world() ? obj->world() : World::Current()) w->DontDestroyOnLoad(obj);
}

int SendMessage(GameObject* obj, const std::string& name, const std::any& arg) {
  return obj ? obj->SendMessage(name, arg) : 0;
}

}  // namespace sf
