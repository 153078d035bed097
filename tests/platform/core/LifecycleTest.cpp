/*
 * Pins down the order in which a world calls its behaviours' moments. Recorder adds a line to the
 * shared g_log at each call, and a test changes objects, steps the world and compares the text
 * returned by Take with the exact sequence expected. Because Take also empties the log, each
 * comparison covers just what happened since the last one. Calls made outside a frame, such as
 * SetActive, are logged at once and so come before the lines of the next Run.
 */
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace sf;

namespace {

std::vector<std::string> g_log;

// Writes every moment it sees, tagged with its label and the frame.
class Recorder : public BehaviourOf<Recorder> {
public:
  explicit Recorder(std::string l = "r") : label(std::move(l)) {}
  std::string label;
  // The label is read at each call and not fixed at construction, so a test can rename a recorder
  // before its first moment.
  void Note(const std::string& m) { g_log.push_back(label + ":" + m); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (spawnInUpdate) {
      // Cleared first, so that one request makes one child and later frames make none.
      spawnInUpdate = false;
      GameObject* o = World::Current()->Create("child");
      // The label goes through the constructor because Awake normally runs inside AddComponent,
      // too early for a label set afterwards.
      o->AddComponent<Recorder>("spawned");
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool has) override { Note(has ? "Focus" : "Blur"); }
  void Ping() { Note("Invoke"); }
  // Logs twice to show where a coroutine resumes: after NextFrame it runs between the updates and
  // LateUpdate, and after EndOfFrame it runs once the frame has been drawn.
  Co<void> Seq() {
    co_await NextFrame();
    Note("Seq");
    co_await EndOfFrame();
    Note("EndOfFrame");
  }
  // Invoke finds its method by text, so Ping has to be registered under the name that the test
  // passes.
  static void RegisterMethods(Methods<Recorder>& m) { m.Add("Ping", &Recorder::Ping); }
  bool spawnInUpdate = false;
};

class LifecycleTest : public test::WorldTest {
protected:
  // g_log outlives each test, so lines of an earlier one would otherwise show up in the first
  // Take.
  void SetUp() override { g_log.clear(); }
  std::vector<std::string> Take() {
    auto out = g_log;
    g_log.clear();
    return out;
  }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, FrameRunsTheMomentsInTheirOrder) {
  GameObject* o = world->Create("o");
  auto* r = o->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Log{"r:Awake", "r:OnEnable"}));

  r->Invoke("Ping", 0.f);
  r->StartCoroutine(r->Seq());
  // The callback stands in for drawing and marks its place between LateUpdate and the end of the
  // frame.
  world->Step(1.f / 60.f, [&] { g_log.push_back("draw"); });
  EXPECT_EQ(Take(), (Log{"r:Start", "r:Update", "r:Invoke", "r:Seq", "r:LateUpdate", "draw", "r:EndOfFrame"}));

  // Destroy is deferred: the object still gets its Update and LateUpdate, and is disabled and
  // destroyed after them.
  Destroy(o);
  Run(1);
  EXPECT_EQ(Take(), (Log{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, StartRunsOnceAndWaitsForTheFirstActivation) {
  GameObject* o = world->Create("o");
  o->SetActive(false);
  o->AddComponent<Recorder>();
  Run(2);
  EXPECT_TRUE(Take().empty()) << "an inactive object neither awakes nor starts";

  o->SetActive(true);
  Run(1);
  // Off and on again between frames gives OnDisable and OnEnable at once, but no second Awake or
  // Start.
  o->SetActive(false);
  o->SetActive(true);
  Run(1);
  EXPECT_EQ(Take(), (Log{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate", "r:OnDisable",
                         "r:OnEnable", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsBeforeItsFirstUpdate) {
  GameObject* o = world->Create("o");
  o->AddComponent<Recorder>()->spawnInUpdate = true;
  Take();
  Run(1);
  // The child wakes inside its maker's Update, yet gets no Start, Update or LateUpdate in that
  // frame. In the next one its Start comes before all updates, even that of the older recorder.
  EXPECT_EQ(Take(), (Log{"r:Start", "r:Update", "spawned:Awake", "spawned:OnEnable", "r:LateUpdate"}));
  Run(1);
  EXPECT_EQ(Take(), (Log{"spawned:Start", "r:Update", "spawned:Update", "r:LateUpdate", "spawned:LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeLetsTheBuilderSetFieldsBeforeAwake) {
  {
    // While the scope is open Awake and OnEnable are held back; they run when it closes, and by
    // then the label reads "built".
    World::BuildScope scope(*world);
    GameObject* o = world->Create("o");
    o->AddComponent<Recorder>()->label = "built";
    EXPECT_TRUE(g_log.empty());
  }
  EXPECT_EQ(Take(), (Log{"built:Awake", "built:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdateAndDeactivatingParentReachesChildren) {
  GameObject* parent = world->Create("p");
  GameObject* child = world->Create("c", parent);
  auto* r = child->AddComponent<Recorder>();
  Run(1);
  Take();
  r->setEnabled(false);
  Run(1);
  EXPECT_EQ(Take(), (Log{"r:OnDisable"}));
  r->setEnabled(true);
  // Only the parent's own flag changes. The child keeps activeSelf but is no longer active in the
  // hierarchy, so its behaviour is disabled and misses the next Update.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Run(1);
  EXPECT_EQ(Take(), (Log{"r:OnEnable", "r:OnDisable"}));
}

// Has a LateUpdate only; may switch another object off from it.
class LateOnly : public BehaviourOf<LateOnly> {
public:
  GameObject* switchOff = nullptr;
  void LateUpdate() override {
    g_log.push_back("late:LateUpdate");
    if (switchOff) switchOff->SetActive(false);
    // Cleared after use, so an object that a test switches on again stays on.
    switchOff = nullptr;
  }
};

TEST_F(LifecycleTest, MomentsKeepCreationOrderAsBehavioursLeaveComeAndSwitchOff) {
  // The frame calls each moment only on the behaviours that have it; whatever leaves, comes or
  // is switched off, the others keep being called in the order they were made.
  std::vector<GameObject*> o;
  for (const char* name : {"a", "b", "c", "d"}) {
    o.push_back(world->Create(name));
    o.back()->AddComponent<Recorder>(name);
  }
  auto* late = o[1]->AddComponent<LateOnly>();  // made last: called last
  Take();
  Run(1);
  EXPECT_EQ(Take(), (Log{"a:Start", "b:Start", "c:Start", "d:Start", "a:Update", "b:Update", "c:Update", "d:Update",
                         "a:LateUpdate", "b:LateUpdate", "c:LateUpdate", "d:LateUpdate", "late:LateUpdate"}));
  Destroy(o[2]);
  // The switch happens in late's LateUpdate, which comes after a's, so a takes part in this whole
  // frame and is missing from the next. The Take below drops this frame's lines.
  late->switchOff = o[0];  // after a's LateUpdate of this frame
  Run(1);
  Take();
  o[3]->GetComponent<Recorder>()->spawnInUpdate = true;
  Run(1);
  EXPECT_EQ(Take(), (Log{"b:Update", "d:Update", "spawned:Awake", "spawned:OnEnable", "b:LateUpdate", "d:LateUpdate",
                         "late:LateUpdate"}));
  o[0]->SetActive(true);
  Run(1);
  // a returns to its old place at the front instead of joining at the end, and does not start
  // again. The spawned recorder was made after `late`, so its LateUpdate comes last.
  EXPECT_EQ(Take(), (Log{"a:OnEnable", "spawned:Start", "a:Update", "b:Update", "d:Update", "spawned:Update", "a:LateUpdate",
                         "b:LateUpdate", "d:LateUpdate", "late:LateUpdate", "spawned:LateUpdate"}));
}

TEST_F(LifecycleTest, FocusChangesReachAwakeBehavioursOnActiveObjectsOnly) {
  world->Create("a")->AddComponent<Recorder>("a");
  GameObject* off = world->Create("b");
  off->AddComponent<Recorder>("b");
  off->SetActive(false);
  Take();
  // Sent outside a frame and logged at once. b has been awake but its object is off, so it hears
  // neither.
  world->SendApplicationFocus(false);
  world->SendApplicationFocus(true);
  EXPECT_EQ(Take(), (Log{"a:Blur", "a:Focus"}));
}

}  // namespace

namespace {

// Counts the active children it can see when it wakes, as weapon sets that collect launchers do.
class ChildCounter : public BehaviourOf<ChildCounter> {
public:
  // Starts at a value the test cannot produce, so an Awake that never ran is told apart from one
  // that saw no children.
  size_t seen = 99;
  void Awake() override { seen = gameObject()->GetComponentsInChildren<Recorder>().size(); }
};

TEST_F(LifecycleTest, AwakeOnActivationSeesTheChildrenAlreadyActive) {
  GameObject* rig = world->Create("rig");
  rig->SetActive(false);
  auto* counter = rig->AddComponent<ChildCounter>();
  world->Create("left", rig)->AddComponent<Recorder>("left");
  world->Create("right", rig)->AddComponent<Recorder>("right");
  Take();
  // The whole branch must count as active before the first Awake runs; otherwise the parent, which
  // wakes first, would find 0 recorders instead of 2.
  rig->SetActive(true);
  EXPECT_EQ(counter->seen, 2u);
  EXPECT_EQ(Take(), (Log{"left:Awake", "left:OnEnable", "right:Awake", "right:OnEnable"})) << "parent first, then children in order";
}

}  // namespace
