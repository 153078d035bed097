#pragma once
// Plays a small state graph of clips on its object and the children the clips name, driven by
// named parameters that the game sets (SetBool("isrun", true), SetInteger("Level", 3), ...).
//
// When it runs: in its own Update, in behaviour creation order, on scaled time
// (Time::deltaTime() x speed x the state's speed). A parameter set by a behaviour that updates
// earlier in the frame is seen in the same frame, one set later in the frame in the next frame.
// At time scale 0 nothing moves: no transitions, no events; the current pose is still written.
//
// One step, in this order:
//   1. take every transition that is ready now (any-state transitions first, then those of the
//      current state, each list in the order added); the new state starts at time 0;
//   2. advance the current state, stopping at the next exit time of a transition whose
//      conditions hold, firing the events passed (in time order, once per pass, once per loop);
//      at that exit time go back to 1 with the time left;
//   3. write the pose of the current state into the bound transforms.
// An event whose operation switches the animator off, deactivates the object or calls Play ends
// the step there; the rest of that frame's time is not played.
//
// Activation: the default state (the first added unless set) starts when the animator is enabled.
// Disabling it (or deactivating its object) forgets the state and sets the parameters back to
// their defaults, unless keepStateOnDisable is set; parameters set while disabled are kept.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimationEventSender.h"
#include "platform/anim/AnimatorTypes.h"
#include "platform/anim/ClipPlayhead.h"
#include "platform/anim/ClipPoseBinding.h"
#include "platform/core/Behaviour.h"

namespace sf {

class Animator : public BehaviourOf<Animator> {
public:
  /// Playback rate for every state, 1 = as authored; 0 holds (negatives count as 0).
  float speed = 1.f;
  /// Keep the current state and the parameters while disabled or inactive.
  bool keepStateOnDisable = false;

  // --- building the graph (scene builders) ---
  void AddBool(const std::string& name, bool defaultValue = false);
  void AddInteger(const std::string& name, int defaultValue = 0);
  void AddFloat(const std::string& name, float defaultValue = 0.f);
  void AddTrigger(const std::string& name);
  /// Adds a state playing `clip` (none: an empty state); it loops when the clip does. The first
  /// state added is the default. The reference stays valid while the animator lives.
  AnimatorState& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip = nullptr);
  /// Transition between two states by name; use AnimatorTransition::kAnyState as `from` for one
  /// that leaves any state. The reference stays valid while the animator lives.
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
  AnimatorTransition& AddAnyStateTransition(const std::string& to) { return AddTransition(AnimatorTransition::kAnyState, to); }
  void setDefaultState(const std::string& name);
  const std::string& defaultState() const;
  const std::deque<AnimatorState>& states() const { return states_; }
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

  // --- parameters (an unknown name or the wrong type is logged once and ignored) ---
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // --- playback ---
  /// Jumps to the state at once, at `normalizedTime` (0 = its start). An unknown state is logged
  /// and nothing changes.
  void Play(const std::string& stateName, float normalizedTime = 0.f);
  /// Name of the current state; "" before the animator first ran or when it has no states.
  const std::string& currentStateName() const;
  bool IsInState(const std::string& stateName) const { return currentStateName() == stateName; }
  /// Time in the current state over its length; counts on past 1 (2.5 = halfway through the
  /// third loop, or 1.5 lengths after a clip that plays once ended).
  double normalizedTime() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Most state changes one step makes; beyond that the step ends (logged), so a graph whose
  /// transitions feed each other at the same moment cannot stall the frame.
  static constexpr int kMaxTransitionsPerStep = 64;

private:
  struct RunState {
    RunState() = default;
    RunState(const RunState&) {}  // a copy starts fresh: run state never travels with a template
    RunState& operator=(const RunState&) = delete;
    std::vector<AnimatorParameter> values;  // same order as params_
    int current = -1;
    uint64_t generation = 0;  // changes whenever the playing state is replaced or dropped
    ClipPlayhead playhead;
    ClipPoseBinding binding;
    AnimationEventSender events;
    mutable std::unordered_set<std::string> warned;
    bool valuesReady = false;
  };

  void EnsureStarted();
  void Step(double seconds);
  void EnterState(int index, double normalizedStart);
  void ForgetState();
  const AnimatorTransition* ReadyTransition();
  bool ConditionsHold(const AnimatorTransition& t);
  bool ConditionHolds(const AnimatorCondition& c);
  bool ExitReached(const AnimatorTransition& t, double nt) const;
  double NextExitPoint(const AnimatorTransition& t, double nt) const;
  double StateLength(int index) const;
  int FindState(const std::string& name) const;
  void AddParameter(AnimatorParameter p);
  AnimatorParameter* Find(const std::string& name, AnimatorParameterType type, const char* call);
  const AnimatorParameter* Find(const std::string& name, AnimatorParameterType type, const char* call) const;
  void EnsureValues() const;
  void WarnOnce(const std::string& key, const std::string& text) const;

  std::vector<AnimatorParameter> params_;  // defaults
  std::deque<AnimatorState> states_;
  std::deque<AnimatorTransition> transitions_;
  std::string defaultState_;
  mutable RunState run_;
};

}  // namespace sf
