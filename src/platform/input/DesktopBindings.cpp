/*
 * Keeps the binding tables as function-local statics, built on first call and constant afterwards,
 * and turns their rows into display text. KeyLabel and Describe look a button up through Find, so
 * an edited row changes the wording too. An unknown button gives nullptr from Find and empty text
 * from those two.
 */
#include "platform/input/DesktopBindings.h"

#include <cctype>

namespace sf {

namespace {

// "left alt" -> "Left Alt", "q" -> "Q".
std::string Capitalised(std::string_view name) {
  std::string out(name);
  bool start = true;
  for (char& c : out) {
    // The unsigned char cast matters: toupper is undefined for negative char values.
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return out;
}

}  // namespace

const std::vector<ButtonBinding>& DesktopBindings::Buttons() {
  // The right button is the look button; the second fire must not share it, or every look
  // (the flying car's pitch and roll) would also swap the gun.
  static const std::vector<ButtonBinding> kButtons = {
      {"Fire1", MouseButton::Left, {"left ctrl"}, Trigger::Right},
      {"Fire2", MouseButton::Middle, {"q", "left alt"}, Trigger::Left},
  };
  return kButtons;
}

const std::vector<ControllerKeyBinding>& DesktopBindings::ControllerKeys() {
  static const std::vector<ControllerKeyBinding> kKeys = {
      {"a", KeyCode::E}, {"y", KeyCode::T}, {"x", KeyCode::C}, {"b", KeyCode::Alpha1}, {"start", KeyCode::Escape},
  };
  return kKeys;
}

// Exact, case-sensitive match; the pointer refers into the static table, so callers never free it.
const ButtonBinding* DesktopBindings::Find(std::string_view button) {
  for (const ButtonBinding& b : Buttons())
    if (button == b.button) return &b;
  return nullptr;
}

std::string DesktopBindings::KeyLabel(std::string_view button) {
  const ButtonBinding* b = Find(button);
  // The empty check must precede front(), which is undefined on an empty vector.
  return b && !b->keys.empty() ? Capitalised(b->keys.front()) : std::string();
}

std::string DesktopBindings::MouseName(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return "left mouse button";
    case MouseButton::Right: return "right mouse button";
    case MouseButton::Middle: return "middle mouse button";
    case MouseButton::None: break;
  }
  return "";
}

std::string DesktopBindings::Describe(std::string_view button) {
  const ButtonBinding* b = Find(button);
  if (!b) return "";
  std::vector<std::string> parts;
  for (const char* k : b->keys) parts.push_back(Capitalised(k));
  // Controller triggers are left out of the sentence.
  if (b->mouse != MouseButton::None) parts.push_back("the " + MouseName(b->mouse));
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Only the last joint gets "or": Fire1 has two parts, giving "Left Ctrl or the left mouse
    // button".
    if (i > 0) out += i + 1 == parts.size() ? " or " : ", ";
    out += parts[i];
  }
  return out;
}

}  // namespace sf
