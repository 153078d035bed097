/*
 * Turns window modes into their stored names and back, both directions sharing one set of names.
 */
#include "platform/services/WindowControl.h"

namespace sf {

const char* WindowModeName(WindowMode mode) {
  switch (mode) {
    case WindowMode::Fullscreen: return "fullscreen";
    case WindowMode::Borderless: return "borderless";
    case WindowMode::Windowed: break;
  }
  return "windowed";
}

bool ParseWindowMode(const std::string& name, WindowMode& out) {
  // A mode missing from this list has a name but cannot be parsed back.
  for (WindowMode m : {WindowMode::Windowed, WindowMode::Fullscreen, WindowMode::Borderless}) {
    if (name == WindowModeName(m)) {
      out = m;
      return true;
    }
  }
  return false;
}

}  // namespace sf
