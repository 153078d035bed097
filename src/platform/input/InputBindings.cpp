#include "platform/input/InputBindings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/input/KeyCode.h"

namespace sf {
namespace {

std::string Join(const std::vector<std::string>& parts, const std::string& last) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += i + 1 == parts.size() ? last : ", ";
    out += parts[i];
  }
  return out;
}

std::vector<InputBinding>& Live() {
  static std::vector<InputBinding> table = InputBindings::Defaults();
  return table;
}

LookOptions& LiveLook() {
  static LookOptions look;
  return look;
}

struct Capture {
  bool on = false;
  std::string key;
};
Capture& KeyCapture() {
  static Capture c;
  return c;
}

// The menus move the focus with Tab and the arrows and press with Enter; the app keeps F3 (frame
// rate), F9 (recording), F11 (full screen) and F12 (screenshot). Giving one of them to an action
// would steal it.
bool KeptKey(const std::string& key) {
  static const char* kept[] = {"return", "tab", "up", "down", "left", "right", "f3", "f9", "f11", "f12"};
  return std::find(std::begin(kept), std::end(kept), key) != std::end(kept);
}

// The menus' own controls: Enter presses, Escape goes back, the arrows move the focus, whatever
// the game's keys are. They are neither rebound nor swapped.
bool MenuAction(const std::string& action) {
  static const char* menu[] = {"Submit", "Cancel", "up", "down", "left", "right"};
  return std::find(std::begin(menu), std::end(menu), action) != std::end(menu);
}

}  // namespace

const std::vector<InputBinding>& InputBindings::Desktop() { return Live(); }

bool InputBindings::IsRebindableKey(const std::string& key) {
  auto code = KeyFromName(key);
  return code && KeyName(*code) == key && !KeptKey(key);
}

InputBindings::RebindResult InputBindings::Rebind(const std::string& action, size_t slot, const std::string& key,
                                                  std::string* swappedWith) {
  std::vector<InputBinding>& table = Live();
  auto it = std::find_if(table.begin(), table.end(), [&](const InputBinding& b) { return b.action == action; });
  if (it == table.end() || MenuAction(action) || slot >= it->keys.size() || !IsRebindableKey(key) || KeptKey(it->keys[slot]))
    return RebindResult::Rejected;
  std::string old = it->keys[slot];
  if (old == key) return RebindResult::Unchanged;
  RebindResult result = RebindResult::Bound;
  for (InputBinding& other : table)
    if (!MenuAction(other.action))
      for (std::string& k : other.keys)
      if (k == key) {
        k = old;
        result = RebindResult::Swapped;
        if (swappedWith) *swappedWith = other.action;
      }
  it->keys[slot] = key;
  return result;
}

void InputBindings::BeginKeyCapture() { KeyCapture() = {true, ""}; }
void InputBindings::EndKeyCapture() { KeyCapture() = {}; }
bool InputBindings::CapturingKey() { return KeyCapture().on; }
void InputBindings::OfferKey(const std::string& key) {
  if (KeyCapture().on && KeyCapture().key.empty()) KeyCapture().key = key;
}
std::string InputBindings::TakeCapturedKey() { return std::exchange(KeyCapture().key, std::string()); }

void InputBindings::ResetToDefaults() { Live() = Defaults(); }

const LookOptions& InputBindings::Look() { return LiveLook(); }

void InputBindings::SetLook(const LookOptions& o) {
  LookOptions& l = LiveLook();
  // NaN would pass a clamp untouched; such a value keeps the current setting.
  if (std::isfinite(o.mouseSensitivity))
    l.mouseSensitivity = std::clamp(o.mouseSensitivity, LookOptions::kMinSensitivity, LookOptions::kMaxSensitivity);
  l.invertY = o.invertY;
  if (std::isfinite(o.stickDeadZone)) l.stickDeadZone = std::clamp(o.stickDeadZone, LookOptions::kMinDeadZone, LookOptions::kMaxDeadZone);
}

const std::vector<InputBinding>& InputBindings::Defaults() {
  // Sticks feed the axes by deflection and the mouse by motion; both are read by the input source
  // itself, their words here are for the player.
  constexpr auto K = InputBinding::Kind::Key, B = InputBinding::Kind::Button, A = InputBinding::Kind::Axis;
  static const std::vector<InputBinding> table = {
      {A, "Horizontal", {"a", "d", "left", "right"}, "", {"left stick"}},
      {A, "Vertical", {"s", "w", "down", "up"}, "", {"left stick"}},
      {A, "Mouse X", {}, "move the mouse with the right button held", {"right stick"}},
      {A, "Mouse Y", {}, "move the mouse with the right button held", {"right stick"}},
      {A, "Mouse ScrollWheel", {}, "mouse wheel", {}},
      // The right button looks (kLookButton): the second fire must not share it, or every look
      // (the flying car's pitch and roll) would also swap the gun.
      {B, "Fire1", {"left ctrl"}, "", {"right trigger"}, MouseButton::Left},
      {B, "Fire2", {"q", "left alt"}, "", {"left trigger"}, MouseButton::Middle},
      {K, "e", {"e"}, "", {"a"}},
      {K, "t", {"t"}, "", {"y"}},
      {K, "c", {"c"}, "", {"x"}},
      {K, "1", {"1"}, "", {"b"}},
      {K, "2", {"2"}, "", {}},
      {K, "3", {"3"}, "", {}},
      // The car's buttons: back to the robot, take off.
      {K, "r", {"r"}, "", {}},
      {K, "f", {"f"}, "", {}},
      {K, "i", {"i"}, "", {}},
      {K, "m", {"m"}, "", {}},
      {K, "left shift", {"left shift"}, "", {}},
      {K, "escape", {"escape"}, "", {"start"}},
      {K, "up", {"up"}, "", {"dpup"}},
      {K, "down", {"down"}, "", {"dpdown"}},
      {K, "left", {"left"}, "", {"dpleft"}},
      {K, "right", {"right"}, "", {"dpright"}},
      // Menus: press the focused button, go back one screen.
      {B, "Submit", {"return"}, "", {"a"}},
      {B, "Cancel", {"escape"}, "", {"b"}},
  };
  return table;
}

const InputBinding* InputBindings::Find(const std::string& action) {
  for (const InputBinding& b : Live())
    if (b.action == action) return &b;
  return nullptr;
}

std::string InputBindings::DisplayName(const std::string& control) {
  if (control == "dpup") return "D-pad up";
  if (control == "dpdown") return "D-pad down";
  if (control == "dpleft") return "D-pad left";
  if (control == "dpright") return "D-pad right";
  if (control == "up" || control == "down" || control == "left" || control == "right") return "Arrow " + control;
  if (control == "return") return "Enter";
  if (control.size() == 1) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(control[0]))));
  std::string out = control;
  bool start = true;
  for (char& c : out) {
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return out;
}

std::string InputBindings::KeyboardText(const std::string& action) {
  const InputBinding* b = Find(action);
  if (!b) return "";
  std::vector<std::string> parts;
  for (const std::string& k : b->keys) parts.push_back(DisplayName(k));
  if (!b->mouse.empty()) parts.push_back(b->mouse);
  if (b->mouseButton != MouseButton::None) parts.push_back(MouseName(b->mouseButton));
  return Join(parts, " or ");
}

std::string InputBindings::KeyLabel(const std::string& action) {
  const InputBinding* b = Find(action);
  return b && !b->keys.empty() ? DisplayName(b->keys.front()) : std::string();
}

std::string InputBindings::MouseName(MouseButton button) {
  switch (button) {
    case MouseButton::Left: return "left mouse button";
    case MouseButton::Right: return "right mouse button";
    case MouseButton::Middle: return "middle mouse button";
    case MouseButton::None: break;
  }
  return "";
}

std::string InputBindings::ControllerText(const std::string& action) {
  const InputBinding* b = Find(action);
  if (!b) return "";
  std::vector<std::string> parts;
  // Buttons by their names ("A", "Start", "D-pad up"); sticks and triggers stay in words.
  for (const std::string& c : b->controller)
    parts.push_back(c.find(' ') == std::string::npos ? DisplayName(c) : c);
  return Join(parts, " or ");
}

}  // namespace sf
