/*
 * Checks the object side of the engine through a small world that each test builds and steps
 * itself: messages, template copies, timed removal, the tag index, path lookup, scene loads and
 * layers. Run(n) advances the world by n frames, and removals and scene loads take effect at the
 * end of a frame, so the tests check state both before and after that step. Objects that may
 * vanish are watched through Ref, which turns null once its object is gone. Local behaviours count
 * what they receive or log when they go, and the tests compare those records with worked-out
 * expectations.
 */
#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/LayerMask.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

// An int does not convert to this type, which is what makes the wrong-argument case below
// possible.
struct Hit {
  int amount = 0;
};

// Serves two tests: hp shows which messages arrived, and the Ref fields cover each shape that
// template copying must handle, namely object, behaviour and list, pointing inside and outside the
// template.
class Target : public BehaviourOf<Target> {
public:
  int hp = 100;
  int deaths = 0;
  Ref<GameObject> inner;       // points inside the template
  Ref<GameObject> outer;       // points outside it
  Ref<Target> peer;            // behaviour inside the template
  std::vector<Ref<Transform>> points;
  void ApplyDamage(const Hit& h) { hp -= h.amount; }
  void OnDead() { ++deaths; }
  // SendMessage finds receivers by these strings, so renaming a method without its string would
  // leave it unreached.
  static void RegisterMethods(Methods<Target>& m) {
    m.Add("ApplyDamage", &Target::ApplyDamage);
    m.Add("OnDead", &Target::OnDead);
  }
};

// Registers no methods, so a message to an object carrying it must leave it out of the count.
class Other : public BehaviourOf<Other> {};

using ObjectTest = test::WorldTest;

TEST_F(ObjectTest, MessagesReachEveryReceiverAndNeedNone) {
  GameObject* o = world->Create("enemy");
  auto* a = o->AddComponent<Target>();
  auto* b = o->AddComponent<Target>();
  o->AddComponent<Other>();
  // Three behaviours, two receivers: the result counts only those that have the method. Each
  // Target drops from 100 to 70.
  EXPECT_EQ(SendMessage(o, "ApplyDamage", Hit{30}), 2);
  EXPECT_EQ(a->hp, 70);
  EXPECT_EQ(b->hp, 70);
  EXPECT_EQ(SendMessage(o, "NobodyListens"), 0);
  // The int is refused by both receivers, so the count is 2 while hp stays at 70 and the mismatch
  // is logged.
  EXPECT_EQ(SendMessage(o, "ApplyDamage", 5), 2) << "a wrong argument is still a delivery attempt";
  EXPECT_EQ(a->hp, 70);
  EXPECT_TRUE(Debug::Contains("wrong argument"));

  // Taken before the removal, because the raw pointer may not be used once the frame has ended.
  Ref<GameObject> ref(o);
  Destroy(o);
  EXPECT_EQ(SendMessage(ref.get(), "OnDead"), 2) << "still there until the frame ends";
  Run(1);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(SendMessage(ref.get(), "OnDead"), 0) << "a removed object takes nothing";
}

TEST_F(ObjectTest, TemplateCopiesCarryFieldsAndRemapInnerReferences) {
  GameObject* outside = world->Create("outside");
  GameObject* tpl = world->CreateTemplate("Car");
  tpl->setTag("TrafficCar");
  GameObject* wheel = world->CreateTemplate("Wheel", tpl);
  // Local to the template, so a copy placed at x = 10 must have its wheel at x = 10 + 1 = 11.
  wheel->transform()->setLocalPosition({1, 0, 2});
  auto* t = tpl->AddComponent<Target>();
  auto* wt = wheel->AddComponent<Target>();
  t->hp = 42;
  t->inner = wheel;
  t->outer = outside;
  t->peer = wt;
  // One element inside and one outside: list entries must be remapped one by one, not all or none.
  t->points = {Ref<Transform>(wheel->transform()), Ref<Transform>(outside->transform())};
  Run(1);
  EXPECT_EQ(world->CountWithTag("TrafficCar"), 0) << "templates are not in the scene";
  EXPECT_EQ(GameObject::Find("Car"), nullptr);

  GameObject* copy = Instantiate(tpl, Vec3(10, 0, 0), math::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Car(Clone)");
  EXPECT_TRUE(copy->activeInHierarchy());
  auto* ct = copy->GetComponent<Target>();
  ASSERT_NE(ct, nullptr);
  EXPECT_EQ(ct->hp, 42);
  ASSERT_TRUE(ct->inner);
  // The reference must lead to the wheel made for this copy; still pointing at the template's
  // wheel would let one car change all later copies.
  EXPECT_NE(ct->inner.get(), wheel);
  EXPECT_EQ(ct->inner->transform()->parent(), copy->transform());
  EXPECT_EQ(ct->outer.get(), outside);
  EXPECT_EQ(ct->peer.get(), ct->inner->GetComponent<Target>());
  EXPECT_EQ(ct->points[0].get(), ct->inner->transform());
  EXPECT_EQ(ct->points[1].get(), outside->transform());
  EXPECT_FLOAT_EQ(ct->inner->transform()->position().x, 11.f);
  // Template and copy share the tag, yet only the copy is in the scene, so the count is 1 and not
  // 2.
  EXPECT_EQ(world->CountWithTag("TrafficCar"), 1);
}

TEST_F(ObjectTest, RemovalHappensAtTheEndOfTheDueFrameAndTwiceIsHarmless) {
  GameObject* a = world->Create("a");
  GameObject* child = world->Create("child", a);
  Ref<GameObject> ra(a), rc(child);
  Destroy(a, 0.5f);
  // At 60 frames a second the first request falls due in frame 30 and this one in frame 120. Still
  // alive after 29 frames and gone after 30 shows that the second did not postpone the first.
  Destroy(a, 2.f);  // the earlier time stands
  Run(29);
  EXPECT_TRUE(ra);
  Run(1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc) << "children go with their parent";

  GameObject* b = world->Create("b");
  Ref<GameObject> rb(b);
  Destroy(b);
  Destroy(b);
  Run(1);
  EXPECT_FALSE(rb);
  Destroy(rb.get());  // null: nothing happens
  Run(1);
}

// Notes the frame and the name of its object when it goes.
class Farewell : public BehaviourOf<Farewell> {
public:
  // One list shared by all instances and kept for the whole process, so a test must clear it
  // before use.
  static std::vector<std::pair<int64_t, std::string>>& Log() {
    static std::vector<std::pair<int64_t, std::string>> log;
    return log;
  }
  // Reads the name during removal, so the object must still be usable while OnDestroy runs.
  void OnDestroy() override { Log().emplace_back(Time::frameCount(), gameObject()->name()); }
};

// Many timed removals at once, asked again earlier or later, some objects leaving with their
// parent first: each goes in the frame its earliest time falls due, and the objects of one
// frame go in the order their removal was first asked, however many came and went before.
TEST_F(ObjectTest, TimedRemovalsGoInTheirFrameInTheOrderFirstAsked) {
  // The log holds absolute frame numbers while the expectation counts frames from now. They agree
  // only if no frame has run yet, so a Run added before the requests would shift every entry.
  Farewell::Log().clear();
  struct Ask {
    int object;
    int frames;  // falls due at the end of this many frames from now
  };
  constexpr int kObjects = 60;
  std::vector<GameObject*> objects;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(world->Create("o" + std::to_string(i)));
    objects.back()->AddComponent<Farewell>();
  }
  GameObject* parent = world->Create("parent");
  GameObject* carried = world->Create("carried", parent);  // asked late, goes early with its parent
  carried->AddComponent<Farewell>();
  std::vector<Ask> asks;
  // 37 and 60 share no factor, so each object is asked exactly once, in scattered order, with due
  // frames from 1 to 9. For k = 1 that is object 37 in frame 8.
  for (int k = 0; k < kObjects; ++k) asks.push_back({(k * 37) % kObjects, 1 + (k * 7) % 9});
  // Object 5 was asked at k = 5 for frame 1 + 35 % 9 = 9, so it stays at 9.
  asks.push_back({5, 20});  // later again: the earlier time stands
  // Object 11 came at k = 23 and object 23 at k = 59, both for frame 9. Both move to frame 1,
  // where 11 still goes after the object of k = 18 and before that of k = 27.
  asks.push_back({11, 1});  // earlier: it goes sooner, still in its first place
  asks.push_back({23, 1});

  std::map<std::string, int> firstAsked, dueFrame;
  auto ask = [&](GameObject* o, int frames) {
    // Aims at the middle of a frame so that float rounding cannot shift the result. For 3 frames
    // the delay is 2.5/60 s, past the end of frame 2 and short of frame 3.
    Destroy(o, (static_cast<float>(frames) - 0.5f) / 60.f);
    // The size is read before the insertion, so names get ranks 0, 1, 2 and so on; asking again
    // leaves the first rank alone.
    firstAsked.try_emplace(o->name(), static_cast<int>(firstAsked.size()));
    auto [it, fresh] = dueFrame.try_emplace(o->name(), frames);
    if (!fresh) it->second = std::min(it->second, frames);
  };
  for (const Ask& a : asks) ask(objects[size_t(a.object)], a.frames);
  ask(carried, 12);
  // Asked directly and not through the helper, since the parent has no Farewell and must not
  // appear in the expected log.
  Destroy(parent, 2.5f / 60.f);
  // Overrides the 12 recorded above: the child leaves with its parent in frame 3. Its rank is 60,
  // so it comes last there.
  dueFrame["carried"] = 3;
  // Runs past frame 20, the latest time asked, so a removal that wrongly waited for a later
  // request would still be logged and show up.
  Run(25);

  std::vector<std::pair<int64_t, std::string>> want;
  for (const auto& [name, frame] : dueFrame) want.emplace_back(frame, name);
  // The map yields names alphabetically, so both keys are needed: due frame first, then rank of
  // first request.
  std::sort(want.begin(), want.end(), [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : firstAsked[a.second] < firstAsked[b.second];
  });
  EXPECT_EQ(Farewell::Log(), want);

  // Asked again after all that: a fresh entry, on time.
  GameObject* late = world->Create("late");
  late->AddComponent<Farewell>();
  Farewell::Log().clear();
  // One and a half frames: nothing may happen in the first, and the removal comes in the second.
  Destroy(late, 1.5f / 60.f);
  Run(1);
  EXPECT_TRUE(Farewell::Log().empty());
  Run(1);
  ASSERT_EQ(Farewell::Log().size(), 1u);
  EXPECT_EQ(Farewell::Log()[0].second, "late");
}

TEST_F(ObjectTest, TagIndexHoldsActiveObjectsOnly) {
  std::vector<GameObject*> enemies;
  for (int i = 0; i < 5; ++i) {
    std::string name = "e";  // (built in two steps: g++ 12 warns falsely on "e" + to_string)
    name += std::to_string(i);
    GameObject* e = world->Create(name);
    e->setTag("RoboEnemy");
    enemies.push_back(e);
  }
  EXPECT_EQ(world->CountWithTag("RoboEnemy"), 5);
  // Each of the next three steps takes one object out of the tag in a different way: inactive,
  // retagged, destroyed. That leaves e0 and e4.
  enemies[1]->SetActive(false);
  enemies[2]->setTag("FlyEnemy");
  Destroy(enemies[3]);
  Run(1);
  EXPECT_EQ(world->CountWithTag("RoboEnemy"), 2);
  EXPECT_EQ(world->CountWithTag("FlyEnemy"), 1);
  auto found = GameObject::FindGameObjectsWithTag("RoboEnemy");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], enemies[0]) << "creation order";
  EXPECT_EQ(GameObject::FindWithTag("RoboEnemy"), enemies[0]);
  EXPECT_EQ(GameObject::Find("e1"), nullptr) << "find skips inactive objects";
  // Switching on puts the object back into lookups without a frame in between, giving e0, e1 and
  // e4.
  enemies[1]->SetActive(true);
  EXPECT_EQ(GameObject::Find("e1"), enemies[1]);
  EXPECT_EQ(world->CountWithTag("RoboEnemy"), 3);
}

TEST_F(ObjectTest, FindByPathWalksActiveChildren) {
  GameObject* canvas = world->Create("Canvas");
  GameObject* panel = world->Create("Panel", canvas);
  GameObject* button = world->Create("Play", panel);
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Play"), button);
  EXPECT_EQ(GameObject::Find("/Canvas/Panel"), panel);
  EXPECT_EQ(button->path(), "Canvas/Panel/Play");
  // Only the panel is switched off; the button becomes unreachable from the root because an
  // ancestor on its path is inactive.
  panel->SetActive(false);
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Play"), nullptr);
  EXPECT_EQ(canvas->transform()->Find("Panel/Play"), button->transform()) << "Transform::Find sees inactive ones";
}

TEST_F(ObjectTest, SceneLoadReplacesObjectsButKeepsSurvivors) {
  int builtB = 0;
  World::RegisterScene(90, "TestA", [](World& w) { w.Create("fromA"); });
  World::RegisterScene(91, "TestB", [&](World& w) {
    ++builtB;
    w.Create("fromB");
  });
  ASSERT_TRUE(world->LoadSceneNow("TestA"));
  GameObject* keeper = world->Create("keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> fromA(GameObject::Find("fromA"));
  ASSERT_TRUE(fromA);

  // Returns true once the load is accepted; the builder runs only when the frame ends, unlike
  // LoadSceneNow above.
  ASSERT_TRUE(world->LoadScene(91));
  EXPECT_TRUE(fromA) << "a load waits for the end of the frame";
  EXPECT_EQ(builtB, 0);
  Run(1);
  EXPECT_EQ(builtB, 1);
  EXPECT_FALSE(fromA);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_NE(GameObject::Find("fromB"), nullptr);
  EXPECT_EQ(world->activeSceneName(), "TestB");
  EXPECT_EQ(world->activeSceneBuildIndex(), 91);
  EXPECT_FALSE(world->LoadScene("NoSuchScene"));
  EXPECT_TRUE(Debug::Contains("'NoSuchScene' is not registered"));
}

TEST_F(ObjectTest, LayersHaveNamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  EXPECT_EQ(LayerMask::GetMask({"Player", "Enemy"}), (1u << 8) | (1u << 9));
  // The result for an unknown name is not a valid shift count, so check it before building a mask
  // by hand.
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  GameObject* o = world->Create("o");
  // A mask has one bit per layer, 0 to 31, so 40 is refused and the old layer stays.
  o->setLayer(40);
  EXPECT_EQ(o->layer(), 0);
}

}  // namespace
