#include "platform/input/InputBindings.h"

#include <cctype>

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

}  // namespace

const std::vector<InputBinding>& InputBindings::Desktop() {
  // Sticks feed the axes by deflection and the mouse by motion; both are read by the input source
  // itself, their words here are for the player.
  constexpr auto K = InputBinding::Kind::Key, B = InputBinding::Kind::Button, A = InputBinding::Kind::Axis;
  static const std::vector<InputBinding> table = {
      {A, "Horizontal", {"a", "d", "left", "right"}, "", {"left stick"}},
      {A, "Vertical", {"w", "s", "up", "down"}, "", {"left stick"}},
      {A, "Mouse X", {}, "move the mouse with the right button held", {"right stick"}},
      {A, "Mouse Y", {}, "move the mouse with the right button held", {"right stick"}},
      {A, "Mouse ScrollWheel", {}, "mouse wheel", {}},
      {B, "Fire1", {"left ctrl"}, "left mouse button", {"right trigger"}},
      {B, "Fire2", {"left alt"}, "right mouse button", {"left trigger"}},
      {K, "e", {"e"}, "", {"a"}},
      {K, "t", {"t"}, "", {"y"}},
      {K, "c", {"c"}, "", {"x"}},
      {K, "1", {"1"}, "", {"b"}},
      {K, "2", {"2"}, "", {}},
      {K, "3", {"3"}, "", {}},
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
  for (const InputBinding& b : Desktop())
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
  return Join(parts, " or ");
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
