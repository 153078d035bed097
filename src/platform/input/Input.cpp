/*
 * Keeps one process-wide input state and answers the per-frame queries from it. BeginFrame turns
 * the current frame into the previous one, then rebuilds it from the directly set state and a poll
 * of the sources. Down and up queries compare the two frames, so their answers change only when
 * BeginFrame or Reset runs.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

struct InputStateData {
  std::vector<InputSource*> sources;
  InputFrame direct;  // SetKey / SetButton / SetAxis
  InputFrame now;
  InputFrame before;
  InputDevice last = InputDevice::KeyboardMouse;
};

InputStateData& S() {
  static InputStateData s;
  return s;
}

template <class Set, class K>
bool Has(const Set& s, const K& k) {
  return s.find(k) != s.end();
}

void Merge(InputFrame& into, const InputFrame& from) {
  into.keys.insert(from.keys.begin(), from.keys.end());
  into.buttons.insert(from.buttons.begin(), from.buttons.end());
  for (const auto& [name, v] : from.axes) {
    auto it = into.axes.find(name);
    // The comparison is strict, so on equal magnitudes the value merged first stays: 0.5 followed
    // by -0.5 reads 0.5.
    if (it == into.axes.end() || std::fabs(v) > std::fabs(it->second)) into.axes[name] = v;
  }
  into.clicks.insert(into.clicks.end(), from.clicks.begin(), from.clicks.end());
}

}  // namespace

bool Input::GetKey(KeyCode k) { return Has(S().now.keys, k); }
bool Input::GetKeyDown(KeyCode k) { return Has(S().now.keys, k) && !Has(S().before.keys, k); }
bool Input::GetKeyUp(KeyCode k) { return !Has(S().now.keys, k) && Has(S().before.keys, k); }
bool Input::GetButton(const std::string& n) { return Has(S().now.buttons, n); }
bool Input::GetButtonDown(const std::string& n) { return Has(S().now.buttons, n) && !Has(S().before.buttons, n); }
bool Input::GetButtonUp(const std::string& n) { return !Has(S().now.buttons, n) && Has(S().before.buttons, n); }

float Input::GetAxis(const std::string& name) {
  auto it = S().now.axes.find(name);
  return it == S().now.axes.end() ? 0.f : it->second;
}

InputDevice Input::lastDevice() { return S().last; }

bool Input::anyKey() { return !S().now.keys.empty() || !S().now.buttons.empty(); }

void Input::AddSource(InputSource* s) {
  if (s && std::find(S().sources.begin(), S().sources.end(), s) == S().sources.end()) S().sources.push_back(s);
}

void Input::RemoveSource(InputSource* s) {
  auto& v = S().sources;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

// This edits only the direct state, so GetKey sees the change after the next BeginFrame.
void Input::SetKey(KeyCode k, bool held) {
  if (held) S().direct.keys.insert(k);
  else S().direct.keys.erase(k);
}

void Input::SetButton(const std::string& name, bool held) {
  if (held) S().direct.buttons.insert(name);
  else S().direct.buttons.erase(name);
}

void Input::SetAxis(const std::string& name, float value) { S().direct.axes[name] = value; }

void Input::BeginFrame() {
  InputStateData& s = S();
  s.before = std::move(s.now);
  // A moved-from frame has unspecified contents, so it is replaced before anything is merged into
  // it.
  s.now = InputFrame{};
  Merge(s.now, s.direct);
  for (InputSource* src : s.sources) {
    InputFrame f;
    src->Poll(f);
    // Sources are polled in the order they were added; when several report a device, the last one
    // wins.
    if (f.device != InputDevice::None) s.last = f.device;
    Merge(s.now, f);
  }
}

const std::vector<std::string>& Input::PendingClicks() { return S().now.clicks; }

void Input::Reset() {
  InputStateData& s = S();
  s.direct = {};
  s.now = {};
  // With the previous frame emptied too, a key held before the reset does not report as going up.
  s.before = {};
  s.sources.clear();
  s.last = InputDevice::KeyboardMouse;
}

}  // namespace sf
