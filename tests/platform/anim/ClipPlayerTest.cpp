/*
 * Plays single clips by name on one object and checks their looping, stopping, restarting and
 * events. SetUp gives the player a looping "run" of 0.5 s and a one-shot "Punch" of 1 s, whose
 * events are written to the log in Hits. The tests start a clip, advance time with short frames or
 * one long step, and compare that log with the player's state.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class Hits : public BehaviourOf<Hits> {
public:
  std::vector<std::string> heard;
  ClipPlayer* player = nullptr;
  void Step() { heard.push_back("Step"); }
  void Hit() {
    heard.push_back("Hit");
    // The hit is logged before the player is stopped, so it shows up even when it ends the clip.
    if (stopOnHit) player->Stop();
  }
  void End() { heard.push_back("End"); }
  bool stopOnHit = false;
  static void RegisterMethods(Methods<Hits>& m) {
    m.Add("Step", &Hits::Step);
    m.Add("Hit", &Hits::Hit);
    m.Add("End", &Hits::End);
  }
};

using Heard = std::vector<std::string>;

class ClipPlayerTest : public test::WorldTest {
protected:
  // The order of the AddClip calls matters: run goes in first and so becomes the default clip.
  void SetUp() override {
    auto r = std::make_shared<AnimationClip>("run");
    r->loop = true;
    r->setLength(0.5f);
    r->AddEvent(0.25f, "Step");
    r->Track("").AddPosition(0.f, {0, 0, 0});
    r->Track("").AddPosition(0.5f, {0, 0, 1});
    run = r;
    auto p = std::make_shared<AnimationClip>("Punch");
    p->setLength(1.f);
    p->AddEvent(0.3f, "Hit");
    p->AddEvent(1.f, "End");
    punch = p;

    GameObject* o = world->Create("Rhino");
    hits = o->AddComponent<Hits>();
    player = o->AddComponent<ClipPlayer>();
    hits->player = player;
    player->AddClip(run);
    player->AddClip(punch);
  }
  std::shared_ptr<const AnimationClip> run, punch;
  Hits* hits = nullptr;
  ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, ALoopingClipRepeatsUntilStopped) {
  EXPECT_EQ(player->defaultClip, "run");
  ASSERT_TRUE(player->Play("run"));
  // One second covers two loops, with Step at 0.25 and 0.75 s.
  Run(60);  // two loops
  EXPECT_TRUE(player->IsPlaying("run"));
  EXPECT_FALSE(player->IsPlaying("Punch"));
  EXPECT_EQ(hits->heard, (Heard{"Step", "Step"}));
  EXPECT_NEAR(player->gameObject()->transform()->localPosition().z, 0.f, 0.05f) << "back at the start of a loop";

  player->Stop("Punch");  // not the one playing: no effect
  EXPECT_TRUE(player->isPlaying());
  player->Stop("run");
  // The position is copied before more frames run, so any later movement would show in the
  // comparison.
  const Vec3 held = player->gameObject()->transform()->localPosition();
  Run(60);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(hits->heard.size(), 2u) << "a stopped clip fires nothing";
  EXPECT_EQ(player->gameObject()->transform()->localPosition(), held) << "stopping keeps the pose";
}

TEST_F(ClipPlayerTest, AClipThatPlaysOnceEndsByItselfAndPlayRestartsIt) {
  player->Play("run");
  // Five frames are about 0.08 s, too short for Step at 0.25, so the log is still empty when Punch
  // begins.
  Run(5);
  player->Play("Punch");  // stops run
  EXPECT_FALSE(player->IsPlaying("run"));
  Run(30);  // 0.5 s
  EXPECT_EQ(hits->heard, (Heard{"Hit"}));
  // The second Hit proves the restart: had the clip gone on from 0.5 s, the next 30 frames would
  // have passed no further Hit.
  player->Play("Punch");  // again, from the start
  Run(30);
  EXPECT_EQ(hits->heard, (Heard{"Hit", "Hit"}));
  Run(60);
  EXPECT_EQ(hits->heard, (Heard{"Hit", "Hit", "End"}));
  EXPECT_FALSE(player->isPlaying()) << "it stopped at its end";
  EXPECT_EQ(player->playingClip(), "");
}

TEST_F(ClipPlayerTest, EventsFollowTheSameRulesAsTheAnimator) {
  // One long frame over several loops fires once per loop, in order.
  player->Play("run");
  world->Step(1.4f);  // steps at 0.25, 0.75, 1.25
  EXPECT_EQ(hits->heard, (Heard{"Step", "Step", "Step"}));

  // Frozen time fires nothing.
  hits->heard.clear();
  Time::setTimeScale(0.f);
  Run(100);
  EXPECT_TRUE(hits->heard.empty());
  Time::setTimeScale(1.f);

  // An event that stops the player ends the step: End never comes.
  hits->stopOnHit = true;
  player->Play("Punch");
  // Three seconds would cover both Hit at 0.3 and End at 1.
  world->Step(3.f);
  EXPECT_EQ(hits->heard, (Heard{"Hit"}));
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipPlayerTest, PlaysItsDefaultWhenEnabledAndReportsUnknownClips) {
  GameObject* o = world->Create("Snake");
  // The object is off while the clip is added, so enabling it is what starts playback.
  o->SetActive(false);
  auto* p = o->AddComponent<ClipPlayer>();
  p->AddClip(run);
  EXPECT_FALSE(p->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(p->IsPlaying("run")) << "playAutomatically starts the default clip";

  EXPECT_FALSE(p->Play("Fly"));
  EXPECT_TRUE(p->IsPlaying("run")) << "an unknown clip changes nothing";
  EXPECT_TRUE(Debug::Contains("no clip 'Fly'"));
}

}  // namespace
