#pragma once
// The pieces of an animator's state graph: parameters, states and transitions. A scene builder
// makes them through Animator::AddBool / AddState / AddTransition and the builder calls below:
//
//   anim->AddBool("isrun");
//   anim->AddState("Idle", idleClip);
//   anim->AddState("Run", runClip).loop = true;
//   anim->AddTransition("Idle", "Run").When("isrun", true);
//   anim->AddTransition("Run", "Idle").When("isrun", false);
//   anim->AddTransition("Punch", "Idle").AtExitTime(1.f);     // when the punch has played once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace sf {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

/// A named value the game sets and the transitions test. Triggers are bools that a transition
/// using them clears when it is taken.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool boolValue = false;  ///< Bool and Trigger
  int intValue = 0;        ///< Int
  float floatValue = 0.f;  ///< Float
};

enum class AnimatorConditionMode {
  If,        ///< bool is true / trigger is set
  IfNot,     ///< bool is false / trigger is not set
  Greater,   ///< int or float above the threshold
  Less,      ///< int or float below the threshold
  Equals,    ///< int equals the threshold (floats compare exactly)
  NotEqual,  ///< int differs from the threshold
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.f;
};

/// One state: a clip played at a speed, once or looping. A state without a clip (or with a clip
/// of no length) counts as one second long for normalized time and exit times.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.f;  ///< multiplies the animator's speed; 0 holds the state, negatives count as 0
  bool loop = false;  ///< starts as the clip's own setting
};

/// A move from one state (or from any state) to another, taken when every condition holds and,
/// with an exit time, when the state's normalized time reaches it. Transitions are immediate:
/// the new state starts at its beginning in the same step, with no cross-fade.
struct AnimatorTransition {
  /// `from` of transitions that leave whichever state is current.
  static inline const std::string kAnyState = "Any State";

  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  /// With an exit time the transition waits for the state's normalized time to reach `exitTime`
  /// (1 = the end of the first pass). In a looping state a value below 1 is offered once per
  /// loop at that point of the loop; in a state that plays once, any time from that point on.
  bool hasExitTime = false;
  float exitTime = 1.f;
  /// Whether an any-state transition may restart the state it would leave (off by default, or a
  /// held condition would restart the state every frame).
  bool canTransitionToSelf = false;

  /// Bool equals `value`, or (with true) trigger set.
  AnimatorTransition& When(const std::string& boolOrTrigger, bool value = true) {
    conditions.push_back({value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, boolOrTrigger, 0.f});
    return *this;
  }
  AnimatorTransition& WhenGreater(const std::string& intOrFloat, float threshold) {
    conditions.push_back({AnimatorConditionMode::Greater, intOrFloat, threshold});
    return *this;
  }
  AnimatorTransition& WhenLess(const std::string& intOrFloat, float threshold) {
    conditions.push_back({AnimatorConditionMode::Less, intOrFloat, threshold});
    return *this;
  }
  AnimatorTransition& WhenEquals(const std::string& intParameter, int value) {
    conditions.push_back({AnimatorConditionMode::Equals, intParameter, static_cast<float>(value)});
    return *this;
  }
  AnimatorTransition& WhenNotEqual(const std::string& intParameter, int value) {
    conditions.push_back({AnimatorConditionMode::NotEqual, intParameter, static_cast<float>(value)});
    return *this;
  }
  AnimatorTransition& AtExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized < 0.f ? 0.f : normalized;
    return *this;
  }
};

}  // namespace sf
