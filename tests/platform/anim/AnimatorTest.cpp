/*
 * Builds small animation graphs in code, advances the test world and checks which state plays,
 * which clip events are heard and how the children are posed. Most tests take a rig from Make, add
 * parameters, states and transitions, and then move time on, either with Run in frames of 1/60 s
 * or with world->Step as one long frame. Clip events reach EventLog by method name, and the log
 * reads the animator's time back through its anim pointer. The graph is put together before the
 * first step, and the first state added is the one it starts in.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

// Takes the events of the clips below and writes down what it heard, with the animator's
// normalized time at that moment.
class EventLog : public BehaviourOf<EventLog> {
public:
  // Note adds one entry here and one to at, so the same index in both lists means the same event.
  // A test that reads at after clearing heard has to clear both.
  std::vector<std::string> heard;
  std::vector<double> at;
  Animator* anim = nullptr;
  std::string playOnJump;  // state Jump switches to
  bool deactivateOnJump = false;

  void Note(const std::string& what) {
    heard.push_back(what);
    // Without a linked animator the entry is -1, which cannot be mistaken for a point in a clip.
    at.push_back(anim ? anim->normalizedTime() : -1.0);
  }
  void A() { Note("A"); }
  void B() { Note("B"); }
  void C() { Note("C"); }
  void D() { Note("D"); }
  void Value(int v) { Note("Value" + std::to_string(v)); }
  // The note is taken before the switch, so the recorded time still belongs to the clip that fired
  // the event.
  void Jump() {
    Note("Jump");
    if (!playOnJump.empty()) anim->Play(playOnJump);
    if (deactivateOnJump) gameObject()->SetActive(false);
  }
  // Clips name their events as strings, and these entries tie the strings to methods. A new
  // handler needs its line here, or an event of that name finds no listener.
  static void RegisterMethods(Methods<EventLog>& m) {
    m.Add("A", &EventLog::A);
    m.Add("B", &EventLog::B);
    m.Add("C", &EventLog::C);
    m.Add("D", &EventLog::D);
    m.Add("Value", &EventLog::Value);
    m.Add("Jump", &EventLog::Jump);
  }
};

using Heard = std::vector<std::string>;

// The pointer returned is not const, so a test can go on adding events and tracks before it hands
// the clip to a state.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
  auto c = std::make_shared<AnimationClip>(name);
  c->setLength(length);
  c->loop = loop;
  return c;
}

class AnimatorTest : public test::WorldTest {
protected:
  // An object with an event log and an animator, its graph left to the test.
  Animator* Make(EventLog** log = nullptr) {
    GameObject* o = world->Create("Rig");
    auto* l = o->AddComponent<EventLog>();
    auto* a = o->AddComponent<Animator>();
    l->anim = a;
    if (log) *log = l;
    return a;
  }
};

TEST_F(AnimatorTest, TransitionsFollowTheParameters) {
  Animator* a = Make();
  a->AddBool("isrun");
  a->AddInteger("Level");
  a->AddFloat("Speed");
  a->AddTrigger("Punch");
  a->AddState("Idle", Clip("idle", 1.f, true));
  a->AddState("Run", Clip("run", 1.f, true));
  a->AddState("Fast", Clip("fast", 1.f, true));
  a->AddState("Intro2", Clip("intro2", 1.f));
  a->AddState("Punch", Clip("punch", 0.5f));
  a->AddTransition("Idle", "Run").When("isrun", true);
  a->AddTransition("Run", "Idle").When("isrun", false);
  a->AddTransition("Run", "Fast").WhenGreater("Speed", 5.f);
  a->AddTransition("Idle", "Intro2").WhenEquals("Level", 2);
  a->AddAnyStateTransition("Punch").When("Punch");
  a->AddTransition("Punch", "Idle").AtExitTime(1.f);
  // With isrun false and Level 0 no condition out of Idle holds, so the default state stays.
  Run(1);
  EXPECT_EQ(a->currentStateName(), "Idle");

  a->SetBool("isrun", true);
  Run(1);
  EXPECT_EQ(a->currentStateName(), "Run");
  a->SetFloat("Speed", 5.f);
  Run(1);
  EXPECT_EQ(a->currentStateName(), "Run") << "Greater is strict";
  a->SetFloat("Speed", 5.5f);
  Run(1);
  EXPECT_EQ(a->currentStateName(), "Fast");

  // Play jumps without a transition. The isrun flag is still true here and is cleared before the
  // next frame, as otherwise Idle would go straight on to Run.
  a->Play("Idle");
  a->SetBool("isrun", false);
  // A Level of 3 must not pass for 2: the comparison is for equality, not for having reached the
  // value.
  a->SetInteger("Level", 3);
  Run(2);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->SetInteger("Level", 2);
  Run(1);
  EXPECT_EQ(a->currentStateName(), "Intro2");

  // A trigger is taken once: the punch plays to its end and the graph goes back to idle.
  a->SetInteger("Level", 0);
  // Level had to leave 2 first, or the graph would move on from Idle to Intro2 after the punch.
  // Intro2 has no transition of its own, so it is the any-state one that takes the graph out of
  // it.
  a->SetTrigger("Punch");
  Run(1);
  EXPECT_EQ(a->currentStateName(), "Punch");
  Run(20);  // 1/3 s: still punching, and the used trigger does not restart it
  EXPECT_EQ(a->currentStateName(), "Punch");
  // Twenty frames are 1/3 s of a 0.5 s clip, about 0.67. A trigger that stayed set would keep
  // restarting the punch near 0.
  EXPECT_GT(a->normalizedTime(), 0.6);
  Run(12);  // past 0.5 s
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWaitsForItsPointAndAnUnheldConditionKeepsTheState) {
  Animator* a = Make();
  a->AddBool("go");
  a->AddState("Loop", Clip("loop", 1.f, true));
  a->AddState("Next", Clip("next", 1.f));
  // Both parts must hold together: the flag and the exit point at three quarters of the clip.
  a->AddTransition("Loop", "Next").When("go", true).AtExitTime(0.75f);
  Run(30);  // half a loop
  a->SetBool("go", true);
  Run(12);  // 0.7 of the loop
  EXPECT_EQ(a->currentStateName(), "Loop");
  // 30 + 12 + 6 frames make 0.8 s, which is 0.05 s past the exit point, and that rest appears as
  // 0.05 in the one-second Next.
  Run(6);  // 0.8: past the exit point
  EXPECT_EQ(a->currentStateName(), "Next");
  EXPECT_NEAR(a->normalizedTime(), 0.05, 0.02) << "the time beyond the exit point is played in the new state";
}

TEST_F(AnimatorTest, EventsFireInTimeOrderOncePerPassAlsoWhenOneFrameSkipsThemAll) {
  auto clip = Clip("once", 1.f);
  // The events are added out of order on purpose, so the order heard can only come from their
  // times.
  clip->AddEvent(1.0f, "D");
  clip->AddEvent(0.5f, "B");
  clip->AddEvent(0.2f, "A");
  clip->AddEvent(0.5f, "C");  // same time as B: after it, in the order added
  clip->AddEvent(0.6f, "Value", 7);

  EventLog* log = nullptr;
  Animator* a = Make(&log);
  a->AddState("Once", clip);
  // 0.3 s lies between A at 0.2 and B at 0.5.
  Run(18);  // 0.3 s
  EXPECT_EQ(log->heard, (Heard{"A"}));
  Run(120);
  EXPECT_EQ(log->heard, (Heard{"A", "B", "C", "Value7", "D"})) << "each event once, none again after the end";

  // Replaying the state is a new pass; one 5-second frame fires every event, in order, each
  // at its own point of the clip.
  log->heard.clear();
  // The first pass left five times here. They must go too, or at[0] would not belong to the
  // replayed A.
  log->at.clear();
  a->Play("Once");
  world->Step(5.f);
  EXPECT_EQ(log->heard, (Heard{"A", "B", "C", "Value7", "D"}));
  ASSERT_EQ(log->at.size(), 5u);
  // While an event is handled the animator shows that event's time, not the end of the long frame;
  // index 3 is Value at 0.6.
  EXPECT_NEAR(log->at[0], 0.2, 1e-6);
  EXPECT_NEAR(log->at[3], 0.6, 1e-6);
  EXPECT_NEAR(a->normalizedTime(), 5.0, 1e-4) << "a clip that plays once keeps counting past its end";
}

TEST_F(AnimatorTest, EventsAreFrozenAtTimeScaleZero) {
  auto clip = Clip("c", 1.f);
  clip->AddEvent(0.f, "A");
  clip->AddEvent(0.1f, "B");
  EventLog* log = nullptr;
  Animator* a = Make(&log);
  a->AddBool("go");
  a->AddState("S", clip);
  a->AddState("T", Clip("t", 1.f));
  a->AddTransition("S", "T").When("go", true);

  // Time is stopped before the first frame, so the event at 0 is still waiting when the clock
  // starts again.
  Time::setTimeScale(0.f);
  a->SetBool("go", true);
  Run(120);
  EXPECT_TRUE(log->heard.empty()) << "not even the event at 0";
  EXPECT_EQ(a->currentStateName(), "S") << "no transition while time stands still";
  EXPECT_EQ(a->normalizedTime(), 0.0);

  Time::setTimeScale(1.f);
  // The flag is withdrawn before time runs, since S would otherwise give way to T, and B at 0.1 s
  // might go unheard.
  a->SetBool("go", false);
  Run(12);
  EXPECT_EQ(log->heard, (Heard{"A", "B"}));
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerLoopIncludingLoopsSkippedByALongFrame) {
  auto clip = Clip("loop", 0.5f, true);
  clip->AddEvent(0.f, "A");
  clip->AddEvent(0.25f, "B");
  EventLog* log = nullptr;
  Animator* a = Make(&log);
  a->AddState("Loop", clip);
  // 1.9 s is 3.8 loops of 0.5 s; the last B heard is the one at 1.75 s.
  Run(114);  // 1.9 s: loops starting at 0, 0.5, 1, 1.5
  EXPECT_EQ(log->heard, (Heard{"A", "B", "A", "B", "A", "B", "A", "B"}));

  log->heard.clear();
  // The frame passes A at 2.0, B at 2.25, A at 2.5 and B at 2.75; the next A would come at 3.0.
  world->Step(1.f);  // 1.9 -> 2.9 s in one frame
  EXPECT_EQ(log->heard, (Heard{"A", "B", "A", "B"}));
  // The expected value is 5.8, so the time of a looping clip counts whole loops and does not wrap
  // at 1.
  EXPECT_NEAR(a->normalizedTime(), 2.9 / 0.5, 1e-3);
}

TEST_F(AnimatorTest, AnEventThatReplacesThePlaybackEndsTheStep) {
  auto clip = Clip("c", 1.f);
  clip->AddEvent(0.2f, "A");
  clip->AddEvent(0.4f, "Jump");
  clip->AddEvent(0.6f, "B");
  auto other = Clip("other", 1.f);
  other->AddEvent(0.f, "C");

  EventLog* log = nullptr;
  Animator* a = Make(&log);
  a->AddState("S", clip);
  a->AddState("Other", other);
  log->playOnJump = "Other";
  // The frame is long enough to reach B at 0.6 as well, so its absence shows that the step was cut
  // off at Jump. What is left of the 2 s is not played in Other either: its event at 0 waits for
  // the next frame.
  world->Step(2.f);
  EXPECT_EQ(log->heard, (Heard{"A", "Jump"})) << "B belonged to the replaced pass";
  EXPECT_EQ(a->currentStateName(), "Other");
  Run(1);
  EXPECT_EQ(log->heard, (Heard{"A", "Jump", "C"}));

  // Switching the object off from an event: nothing more fires in that frame.
  log->heard.clear();
  // Jump must no longer switch states, so that the deactivation alone is what ends this step.
  log->playOnJump.clear();
  log->deactivateOnJump = true;
  a->Play("S");
  world->Step(2.f);
  EXPECT_EQ(log->heard, (Heard{"A", "Jump"}));
  EXPECT_FALSE(a->gameObject()->activeInHierarchy());
}

TEST_F(AnimatorTest, TracksPoseTheNamedChildren) {
  // A track is addressed by its path below the animator's object, so Hand is "Arm/Hand", and the
  // empty path is the object itself.
  auto clip = Clip("raise", 1.f);
  clip->Track("Arm").AddPosition(0.f, {0, 0, 0});
  clip->Track("Arm").AddPosition(1.f, {0, 2, 0});
  clip->Track("Arm/Hand").AddEuler(0.f, {0, 0, 0});
  clip->Track("Arm/Hand").AddEuler(1.f, {0, 90, 0});
  clip->Track("").AddScale(0.f, {1, 1, 1});
  clip->Track("").AddScale(1.f, {3, 3, 3});
  clip->Track("Tail").AddPosition(0.f, {1, 1, 1});  // this rig has no tail

  Animator* a = Make();
  GameObject* arm = world->Create("Arm", a->gameObject());
  GameObject* hand = world->Create("Hand", arm);
  a->AddState("Raise", clip);
  // Half of the one-second clip gives the midpoints: height 1 of 2, angle 45 of 90, and scale 2
  // between 1 and 3.
  Run(30);
  EXPECT_NEAR(arm->transform()->localPosition().y, 1.f, 1e-3f);
  EXPECT_NEAR(hand->transform()->localEulerAngles().y, 45.f, 0.1f);
  EXPECT_NEAR(a->transform()->localScale().x, 2.f, 1e-3f);
  Run(60);
  EXPECT_NEAR(arm->transform()->localPosition().y, 2.f, 1e-4f) << "the last key holds after the end";
  EXPECT_EQ(Debug::Count("animates 'Tail'"), 1) << "a missing child is reported once";
}

TEST_F(AnimatorTest, ReactivationRestartsTheDefaultStateUnlessTheStateIsKept) {
  auto intro = Clip("intro", 1.f);
  intro->AddEvent(0.5f, "A");
  EventLog* log = nullptr;
  Animator* a = Make(&log);
  a->AddBool("flag");
  a->AddState("Intro", intro);
  a->AddState("Later", Clip("later", 1.f));
  a->AddTransition("Intro", "Later").AtExitTime(1.f);
  // 1.5 s takes the intro past its event at 0.5 s and its exit at 1 s, so one A is already in the
  // log.
  Run(90);
  EXPECT_EQ(a->currentStateName(), "Later");
  a->SetBool("flag", true);

  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  // No frame has run since the object came back, so the reset is part of the reactivation itself.
  EXPECT_EQ(a->currentStateName(), "Intro");
  EXPECT_FALSE(a->GetBool("flag")) << "parameters go back to their defaults";
  // 40 frames are 0.67 s, enough for the event at 0.5 s but short of the exit at 1 s.
  Run(40);
  EXPECT_EQ(log->heard, (Heard{"A", "A"})) << "the replayed intro fires its event again";

  a->keepStateOnDisable = true;
  a->SetBool("flag", true);
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(a->currentStateName(), "Intro");
  // The 40 frames played before the switch are still there, where a restart would give 0.
  EXPECT_NEAR(a->normalizedTime(), 40.0 / 60.0, 1e-3);
  EXPECT_TRUE(a->GetBool("flag"));
}

TEST_F(AnimatorTest, MistakesInTheGraphAreLoggedOnceAndChangeNothing) {
  auto clip = Clip("c", 1.f);
  clip->AddEvent(0.1f, "NobodyListens");
  Animator* a = Make();
  a->AddBool("isrun");
  a->AddState("Idle", clip);
  a->AddState("B", Clip("b", 1.f));
  // The parameter was never added, so this condition cannot hold. The next transition has a
  // condition that does hold but a target that does not exist.
  a->AddTransition("Idle", "B").When("typo", true);
  a->AddTransition("Idle", "Nowhere").When("isrun", true);
  a->SetBool("isrun", true);
  // Three rounds make the same mistakes again, so a count of 1 below proves that repeats are not
  // logged. Walk is an unknown name; isrun exists, but as a bool.
  for (int i = 0; i < 3; ++i) {
    a->SetBool("Walk", true);
    a->SetInteger("isrun", 1);
  }
  a->Play("Missing");
  Run(30);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(Debug::Count("SetBool(\"Walk\")"), 1);
  EXPECT_EQ(Debug::Count("SetInteger(\"isrun\")"), 1);
  EXPECT_EQ(Debug::Count("'typo'"), 1);
  EXPECT_EQ(Debug::Count("'Nowhere'"), 1);
  EXPECT_EQ(Debug::Count("no state 'Missing'"), 1);
  EXPECT_EQ(Debug::Count("'NobodyListens'"), 1);
}

TEST_F(AnimatorTest, ACopyFromATemplateCarriesTheGraphButNotTheRunState) {
  GameObject* tpl = world->CreateTemplate("RigTemplate");
  auto* a = tpl->AddComponent<Animator>();
  // The default is true and the transition needs false, so a copy that lost the default would
  // leave Idle on its first frame.
  a->AddBool("isrun", true);
  a->AddState("Idle", Clip("idle", 1.f, true));
  a->AddState("Run", Clip("run", 1.f, true));
  a->AddTransition("Idle", "Run").When("isrun", false);
  GameObject* copy = world->Instantiate(tpl);
  auto* b = copy->GetComponent<Animator>();
  ASSERT_NE(b, nullptr);
  Run(1);
  EXPECT_EQ(b->currentStateName(), "Idle");
  EXPECT_TRUE(b->GetBool("isrun"));
  b->SetBool("isrun", false);
  Run(1);
  EXPECT_EQ(b->currentStateName(), "Run");
  EXPECT_EQ(a->currentStateName(), "") << "the template never runs";
}

}  // namespace
