/*
 * Runs a graph of clip states: Update turns frame time into a step, Step alternates between taking
 * ready transitions and advancing the playhead, and the bound transforms then get the pose.
 * params_ holds the declared defaults, while run_.values holds the live copies that setters write
 * and conditions read. Entering and forgetting a state both raise run_.generation, which is how
 * Step notices that an event's operation replaced the state. State names in transitions are
 * resolved during play, so a transition can be added before its states.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace sf {
namespace {

// Normalized times are sums of frame times; a step that was cut to land on an exit time lands
// within this of it.
constexpr double kExitSlack = 1e-6;

// Stands in for a missing clip so the playhead has something to run; its length of 1 second
// matches what StateLength gives a state without a clip.
const std::shared_ptr<const AnimationClip>& EmptyClip() {
  static const std::shared_ptr<const AnimationClip> clip = [] {
    auto c = std::make_shared<AnimationClip>("(empty state)");
    c->setLength(1.f);
    return c;
  }();
  return clip;
}

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "integer";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

// ---------------------------------------------------------------- graph

void Animator::AddParameter(AnimatorParameter p) {
  for (AnimatorParameter& q : params_) {
    if (q.name == p.name) {
      Debug::LogWarning("Animator on " + (gameObject() ? gameObject()->path() : std::string("?")) +
                        " already has a parameter '" + p.name + "'; the new declaration replaces it.");
      q = p;
      // Rebuilds all live values from the defaults on the next use, so other parameters also lose
      // what the game set.
      run_.valuesReady = false;
      return;
    }
  }
  params_.push_back(std::move(p));
  EnsureValues();
}

void Animator::AddBool(const std::string& name, bool v) {
  AnimatorParameter p{name, AnimatorParameterType::Bool};
  p.boolValue = v;
  AddParameter(std::move(p));
}

void Animator::AddInteger(const std::string& name, int v) {
  AnimatorParameter p{name, AnimatorParameterType::Int};
  p.intValue = v;
  AddParameter(std::move(p));
}

void Animator::AddFloat(const std::string& name, float v) {
  AnimatorParameter p{name, AnimatorParameterType::Float};
  p.floatValue = v;
  AddParameter(std::move(p));
}

void Animator::AddTrigger(const std::string& name) { AddParameter(AnimatorParameter{name, AnimatorParameterType::Trigger}); }

AnimatorState& Animator::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
  // Replacing in place keeps the state's index and speed, so run_.current and transitions by name
  // still refer to it.
  if (int i = FindState(name); i >= 0) {
    Debug::LogWarning("Animator already has a state '" + name + "'; the new one replaces it.");
    AnimatorState& s = states_[static_cast<size_t>(i)];
    s.loop = clip && clip->loop;
    s.clip = std::move(clip);
    return s;
  }
  AnimatorState s;
  s.name = name;
  s.loop = clip && clip->loop;
  s.clip = std::move(clip);
  states_.push_back(std::move(s));
  if (defaultState_.empty()) defaultState_ = name;
  return states_.back();
}

AnimatorTransition& Animator::AddTransition(const std::string& from, const std::string& to) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

void Animator::setDefaultState(const std::string& name) { defaultState_ = name; }
const std::string& Animator::defaultState() const { return defaultState_; }

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- parameters

void Animator::EnsureValues() const {
  // run_ is mutable so that const getters can fill the values on first use. Both lists keep the
  // same order, because a redeclared parameter stays in its slot and new ones go at the end; the
  // loop below relies on that to append just what is missing.
  if (!run_.valuesReady) {
    run_.values = params_;
    run_.valuesReady = true;
    return;
  }
  // Parameters declared after the animator started get their defaults.
  for (size_t i = run_.values.size(); i < params_.size(); ++i) run_.values.push_back(params_[i]);
}

// Keys built from a name carry a prefix such as type| or missing|, so different problems with one
// name are logged separately. ForgetState leaves the set alone, so a warning is not repeated after
// the animator is disabled and enabled again.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
  if (run_.warned.insert(key).second) Debug::LogWarning(text);
}

const AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterType type, const char* call) const {
  EnsureValues();
  for (const AnimatorParameter& p : run_.values) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    WarnOnce("type|" + name, std::string("Animator ") + call + "(\"" + name + "\") on " +
                                 (gameObject() ? gameObject()->path() : std::string("?")) + ": the parameter is of type " +
                                 TypeName(p.type) + ", not " + TypeName(type) + "; the call is ignored.");
    return nullptr;
  }
  WarnOnce("missing|" + name, std::string("Animator ") + call + "(\"" + name + "\") on " +
                                  (gameObject() ? gameObject()->path() : std::string("?")) +
                                  ": no such parameter; declare it with Add" +
                                  (type == AnimatorParameterType::Int ? "Integer" : TypeName(type)) +
                                  " when building the animator. The call is ignored.");
  return nullptr;
}

AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterType type, const char* call) {
  return const_cast<AnimatorParameter*>(static_cast<const Animator*>(this)->Find(name, type, call));
}

void Animator::SetBool(const std::string& name, bool v) {
  if (auto* p = Find(name, AnimatorParameterType::Bool, "SetBool")) p->boolValue = v;
}
bool Animator::GetBool(const std::string& name) const {
  const auto* p = Find(name, AnimatorParameterType::Bool, "GetBool");
  return p && p->boolValue;
}
void Animator::SetInteger(const std::string& name, int v) {
  if (auto* p = Find(name, AnimatorParameterType::Int, "SetInteger")) p->intValue = v;
}
int Animator::GetInteger(const std::string& name) const {
  const auto* p = Find(name, AnimatorParameterType::Int, "GetInteger");
  return p ? p->intValue : 0;
}
void Animator::SetFloat(const std::string& name, float v) {
  if (auto* p = Find(name, AnimatorParameterType::Float, "SetFloat")) p->floatValue = v;
}
float Animator::GetFloat(const std::string& name) const {
  const auto* p = Find(name, AnimatorParameterType::Float, "GetFloat");
  return p ? p->floatValue : 0.f;
}
void Animator::SetTrigger(const std::string& name) {
  if (auto* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) p->boolValue = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (auto* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->boolValue = false;
}
bool Animator::HasParameter(const std::string& name) const {
  return std::any_of(params_.begin(), params_.end(), [&](const AnimatorParameter& p) { return p.name == name; });
}

// ---------------------------------------------------------------- playback

void Animator::Play(const std::string& stateName, float normalizedTime) {
  const int i = FindState(stateName);
  if (i < 0) {
    WarnOnce("play|" + stateName, "Animator.Play: " + (gameObject() ? gameObject()->path() : std::string("?")) +
                                      " has no state '" + stateName + "'; nothing changes.");
    return;
  }
  EnsureValues();
  // Works while disabled too: EnsureStarted leaves a state already entered alone, so the animator
  // then starts here instead of in the default state.
  EnterState(i, std::max(0.f, normalizedTime));
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return run_.current >= 0 ? states_[static_cast<size_t>(run_.current)].name : none;
}

double Animator::StateLength(int index) const {
  const AnimatorState& s = states_[static_cast<size_t>(index)];
  const float len = s.clip ? s.clip->length() : 0.f;
  // The fallback keeps the length above zero, because normalized times divide by it.
  return len > 0.f ? len : 1.0;
}

double Animator::normalizedTime() const {
  return run_.current >= 0 ? run_.playhead.elapsed() / StateLength(run_.current) : 0.0;
}

void Animator::EnterState(int index, double normalizedStart) {
  // Raised even when the same state is entered again, so a Play of the current state from an event
  // still ends the step.
  ++run_.generation;
  run_.current = index;
  const AnimatorState& s = states_[static_cast<size_t>(index)];
  const std::shared_ptr<const AnimationClip>& clip = s.clip ? s.clip : EmptyClip();
  // Converts the normalized start to clip seconds: 0.5 in a 4 second clip starts at 2 seconds.
  run_.playhead.Start(clip, s.loop, normalizedStart * StateLength(index));
  if (transform()) {
    run_.binding.Bind(s.clip, *transform());
    run_.binding.Apply(run_.playhead.clipTime());
  }
}

void Animator::ForgetState() {
  ++run_.generation;
  run_.current = -1;
  run_.playhead.Clear();
  // Values go back to their defaults on disabling rather than on enabling, so parameters set in
  // between survive.
  run_.values = params_;
  run_.valuesReady = true;
}

void Animator::OnEnable() { EnsureStarted(); }

void Animator::EnsureStarted() {
  EnsureValues();
  if (run_.current >= 0 || states_.empty()) return;
  int start = FindState(defaultState_);
  if (start < 0) {
    WarnOnce("default", "Animator on " + gameObject()->path() + ": the default state '" + defaultState_ +
                            "' does not exist; starting with '" + states_.front().name + "'.");
    start = 0;
  }
  EnterState(start, 0.0);
}

void Animator::OnDisable() {
  if (!keepStateOnDisable) ForgetState();
}

void Animator::Update() {
  EnsureStarted();  // states may have been added after it was enabled
  if (run_.current < 0) return;
  const double dt = static_cast<double>(Time::deltaTime()) * std::max(0.f, speed);
  if (dt > 0.0) Step(dt);
  // Checked again because an event in the step may have disabled the animator: that leaves no
  // current state, or with keepStateOnDisable a state whose pose must not be written.
  if (run_.current >= 0 && isActiveAndEnabled()) run_.binding.Apply(run_.playhead.clipTime());
}

// ---------------------------------------------------------------- transitions

bool Animator::ConditionHolds(const AnimatorCondition& c) {
  EnsureValues();
  const AnimatorParameter* p = nullptr;
  for (const AnimatorParameter& q : run_.values)
    if (q.name == c.parameter) p = &q;
  if (!p) {
    WarnOnce("cond|" + c.parameter, "Animator on " + gameObject()->path() + ": a transition tests parameter '" +
                                        c.parameter + "', which is not declared; that transition is never taken.");
    return false;
  }
  const bool isBool = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
  const double value = p->type == AnimatorParameterType::Int ? p->intValue : p->floatValue;
  switch (c.mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
      // A break in this switch leads to the type warning at the end; the cases that fit return.
      if (!isBool) break;
      return (c.mode == AnimatorConditionMode::If) == p->boolValue;
    case AnimatorConditionMode::Greater:
      if (isBool) break;
      return value > c.threshold;
    case AnimatorConditionMode::Less:
      if (isBool) break;
      return value < c.threshold;
    case AnimatorConditionMode::Equals:
      if (isBool) break;
      // Thresholds are stored as floats, so an integer is compared with the nearest whole number:
      // a threshold of 2.6 matches 3.
      return p->type == AnimatorParameterType::Int ? p->intValue == static_cast<int>(std::lround(c.threshold))
                                                    : p->floatValue == c.threshold;
    case AnimatorConditionMode::NotEqual:
      if (isBool) break;
      return p->type == AnimatorParameterType::Int ? p->intValue != static_cast<int>(std::lround(c.threshold))
                                                    : p->floatValue != c.threshold;
  }
  WarnOnce("mode|" + c.parameter, "Animator on " + gameObject()->path() + ": a transition compares the " +
                                      TypeName(p->type) + " parameter '" + c.parameter +
                                      "' in a way that type does not allow; that transition is never taken.");
  return false;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) {
  // An empty list holds, so a transition with neither conditions nor exit time is ready as soon as
  // its state is current.
  for (const AnimatorCondition& c : t.conditions)
    if (!ConditionHolds(c)) return false;
  return true;
}

// A looping state is ready only near exitTime plus a whole number of loops. With an exit of 0.75,
// a time of 2.75 gives k = 2 and no difference, while 2.9 also gives k = 2 but is 0.15 off. With
// an exit of 2, a time of 1 gives k = -1 and has to wait.
bool Animator::ExitReached(const AnimatorTransition& t, double nt) const {
  if (!run_.playhead.loop()) return nt + kExitSlack >= t.exitTime;
  const double k = std::round(nt - t.exitTime);
  return k >= 0.0 && std::fabs(nt - (t.exitTime + k)) <= kExitSlack;
}

double Animator::NextExitPoint(const AnimatorTransition& t, double nt) const {
  if (!run_.playhead.loop()) return t.exitTime;
  double k = std::max(0.0, std::ceil(nt - t.exitTime));
  if (t.exitTime + k <= nt + kExitSlack) k += 1.0;
  return t.exitTime + k;
}

const AnimatorTransition* Animator::ReadyTransition() {
  const std::string& current = states_[static_cast<size_t>(run_.current)].name;
  const double nt = normalizedTime();
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : transitions_) {
      const bool any = t.from == AnimatorTransition::kAnyState;
      if (pass == 0 ? !any : (any || t.from != current)) continue;
      if (any && t.to == current && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && !ExitReached(t, nt)) continue;
      if (!ConditionsHold(t)) continue;
      // Tested last, so the warning appears only when the transition would otherwise be taken; the
      // search then goes on to the next one.
      if (FindState(t.to) < 0) {
        WarnOnce("to|" + t.to, "Animator on " + gameObject()->path() + ": a transition leads to state '" + t.to +
                                   "', which does not exist; it is never taken.");
        continue;
      }
      return &t;
    }
  }
  return nullptr;
}

// Spends the time in segments. In a state 1 second long at speed 1 with an exit at 1, a step of
// 0.1 from 0.95 plays 0.05, switches, and gives the remaining 0.05 to the new state.
void Animator::Step(double seconds) {
  double remaining = seconds;
  int switches = 0;
  for (;;) {
    if (const AnimatorTransition* t = ReadyTransition()) {
      // 64 changes pass and the 65th ends the step; the count covers the whole step, not one
      // moment of it.
      if (++switches > kMaxTransitionsPerStep) {
        WarnOnce("loop", "Animator on " + gameObject()->path() + " changed state more than " +
                             std::to_string(kMaxTransitionsPerStep) +
                             " times in one step; the rest of the step is dropped. Check for transitions "
                             "that lead into each other with no time between them.");
        return;
      }
      // Only the chosen transition's triggers are cleared, and before the next search, so one set
      // trigger does not drive a second change. Plain bools tested with If keep their value.
      for (const AnimatorCondition& c : t->conditions) {
        if (c.mode != AnimatorConditionMode::If) continue;
        for (AnimatorParameter& p : run_.values)
          if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) p.boolValue = false;
      }
      EnterState(FindState(t->to), 0.0);
      continue;
    }
    // Comes after the search, so a transition that falls due exactly at the end of the step is
    // still taken in it.
    if (remaining <= 0.0) return;

    const AnimatorState& s = states_[static_cast<size_t>(run_.current)];
    const double rate = std::max(0.f, s.speed);
    // A held state can still leave through a transition that is ready now, but no time passes in
    // it; returning here also avoids dividing by zero below.
    if (rate <= 0.0) return;
    const double len = StateLength(run_.current);
    const double nt = normalizedTime();
    double toExit = std::numeric_limits<double>::infinity();
    const std::string& current = s.name;
    for (const AnimatorTransition& t : transitions_) {
      if (!t.hasExitTime || (t.from != current && t.from != AnimatorTransition::kAnyState)) continue;
      if (t.from == AnimatorTransition::kAnyState && t.to == current && !t.canTransitionToSelf) continue;
      const double point = NextExitPoint(t, nt);
      // Conditions are tested at the start of the segment, so one that an event turns true on the
      // way adds no stop to it.
      if (point <= nt || !ConditionsHold(t)) continue;
      // Converts to step seconds, before the state's speed is applied: going from 0.4 to 1 in a 2
      // second clip at rate 1.5 takes 0.6 * 2 / 1.5 = 0.8.
      toExit = std::min(toExit, (point - nt) * len / rate);
    }
    const double segment = std::min(remaining, toExit);
    remaining -= segment;

    const uint64_t generation = run_.generation;
    const AnimationClip& clip = *run_.playhead.clip();
    const bool carriedOn = run_.playhead.Advance(segment * rate, [&](const AnimationEvent& e) {
      run_.events.Send(gameObject(), clip, e);
      // The generation catches a Play or a reset; the second test catches disabling with
      // keepStateOnDisable, which leaves the generation as it was.
      return run_.generation == generation && isActiveAndEnabled();
    });
    if (!carriedOn) return;
  }
}

}  // namespace sf
