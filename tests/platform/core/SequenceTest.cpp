/*
 * Checks coroutines and delayed calls against a world stepped frame by frame. Waiter's counters
 * move only after a wait has finished, so they show how far each sequence got. Coroutines are
 * handed to StartCoroutine and advance while Run steps the world; scaled time, activation and
 * errors decide whether they go on. Frame counts in the checks rest on steps of 1/60 s.
 */
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace sf;

namespace {

class Waiter : public BehaviourOf<Waiter> {
public:
  int secondsDone = 0, framesDone = 0, invoked = 0, produced = 0;
  bool reachedEnd = false;
  Co<void> WaitSeconds(float s) {
    co_await WaitForSeconds(s);
    ++secondsDone;
  }
  Co<void> WaitFrames(int n) {
    for (int i = 0; i < n; ++i) co_await NextFrame();
    ++framesDone;
  }
  // Counts one per frame and hands the value to whoever awaits it: a target of 3 takes three
  // frames and gives 30.
  Co<int> CountUpToTarget(int target) {
    int v = 0;
    while (v < target) {
      co_await NextFrame();
      ++v;
    }
    co_return v * 10;
  }
  Co<void> Outer() {
    produced = co_await CountUpToTarget(3);
    co_await WaitForSeconds(0.5f);
    reachedEnd = true;
  }
  // Waits first so that the error arises while the world is stepping the sequence, not while it is
  // being started.
  Co<void> Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  void Tick() { ++invoked; }
  static void RegisterMethods(Methods<Waiter>& m) { m.Add("Tick", &Waiter::Tick); }
};

using SequenceTest = test::WorldTest;

TEST_F(SequenceTest, TimeScaleZeroFreezesScaledWaitsAndInvokesButNotFrameWaits) {
  auto* w = world->Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->WaitSeconds(1.f));
  w->StartCoroutine(w->WaitFrames(5));
  w->Invoke("Tick", 1.f);
  Time::setTimeScale(0.f);
  Run(120);
  EXPECT_EQ(w->secondsDone, 0);
  EXPECT_EQ(w->invoked, 0);
  EXPECT_EQ(w->framesDone, 1) << "frame waits go on while paused";
  Time::setTimeScale(1.f);
  // One frame short of a second, which also proves that the 120 paused frames added nothing to the
  // wait.
  Run(59);
  EXPECT_EQ(w->secondsDone, 0);
  Run(1);
  EXPECT_EQ(w->secondsDone, 1) << "one scaled second = 60 frames of 1/60 s";
  EXPECT_EQ(w->invoked, 1);
}

TEST_F(SequenceTest, NestedSequenceProducesItsValue) {
  auto* w = world->Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->Outer());
  // The inner count ends in the third frame and its value arrives in that same frame; the
  // half-second wait then needs 30 more.
  Run(3);
  EXPECT_EQ(w->produced, 30);
  EXPECT_FALSE(w->reachedEnd);
  Run(30);
  EXPECT_TRUE(w->reachedEnd);
  EXPECT_EQ(world->runningCoroutines(), 0u);
}

TEST_F(SequenceTest, DeactivatingStopsSequencesDisablingDoesNot) {
  GameObject* o = world->Create("w");
  auto* w = o->AddComponent<Waiter>();
  w->StartCoroutine(w->WaitFrames(3));
  w->setEnabled(false);
  Run(3);
  EXPECT_EQ(w->framesDone, 1);

  w->setEnabled(true);
  w->StartCoroutine(w->WaitFrames(3));
  // Off and on again without a frame between: the sequence must end at the switch itself, not at a
  // later check for inactive objects.
  o->SetActive(false);
  o->SetActive(true);
  Run(5);
  EXPECT_EQ(w->framesDone, 1) << "the sequence died with the deactivation";
  EXPECT_EQ(world->runningCoroutines(), 0u);

  o->SetActive(false);
  EXPECT_FALSE(w->StartCoroutine(w->WaitFrames(1))) << "nothing starts on an inactive object";
  EXPECT_TRUE(Debug::Contains("could not start"));
}

TEST_F(SequenceTest, StopCoroutineAndErrorsEndOnlyThatSequence) {
  auto* w = world->Create("w")->AddComponent<Waiter>();
  CoroutineHandle h = w->StartCoroutine(w->WaitFrames(2));
  w->StartCoroutine(w->Throws());
  // Three frames' worth of waiting, so it is still running when its neighbour throws in the first
  // frame and must finish regardless.
  w->StartCoroutine(w->WaitSeconds(0.05f));
  w->StopCoroutine(h);
  Run(10);
  EXPECT_EQ(w->framesDone, 0);
  EXPECT_EQ(w->secondsDone, 1);
  EXPECT_TRUE(Debug::Contains("stopped with an error: boom"));
}

TEST_F(SequenceTest, DelayedCallsRepeatAndCancelByName) {
  auto* w = world->Create("w")->AddComponent<Waiter>();
  // First call at 0.5 s, then every 0.25 s, so calls fall on frames 30, 45 and 60.
  w->InvokeRepeating("Tick", 0.5f, 0.25f);
  Run(30);  // t = 0.5
  EXPECT_EQ(w->invoked, 1);
  Run(30);  // t = 1.0: 0.75 and 1.0
  EXPECT_EQ(w->invoked, 3);
  EXPECT_TRUE(w->IsInvoking("Tick"));
  w->CancelInvoke("Tick");
  Run(60);
  EXPECT_EQ(w->invoked, 3);
  EXPECT_FALSE(w->IsInvoking("Tick"));

  // The name is looked up only when the call falls due, so the message is checked after a frame.
  w->Invoke("NoSuchThing", 0.f);
  Run(1);
  EXPECT_TRUE(Debug::Contains("no operation named 'NoSuchThing'"));
}

}  // namespace
