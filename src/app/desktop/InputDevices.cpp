/*
 * Folds SDL events one at a time into a snapshot the caller owns, so all events of a frame add up
 * there. Buttons and keys are compared with what is already held to find their edges, while sticks
 * and triggers are polled from the open controllers. The list of open controllers is the only
 * state kept here: it grows when a device is found, shrinks when one is removed, and whatever
 * remains is closed on destruction.
 */
#include "app/desktop/InputDevices.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL.h>

#include "platform/core/Debug.h"
#include "platform/input/InputBindings.h"

namespace sf::desktop {
namespace {

// SDL numbers the middle button before the right one, so its values cannot index the snapshot's
// arrays directly. Extra side buttons give -1, which Handle drops because those arrays hold three
// entries.
int MouseIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return InputSnapshot::Left;
    case SDL_BUTTON_RIGHT: return InputSnapshot::Right;
    case SDL_BUTTON_MIDDLE: return InputSnapshot::Middle;
    default: return -1;
  }
}

// A null name becomes an empty string. The lambda takes unsigned char because std::tolower is
// undefined for negative values.
std::string Lower(const char* s) {
  std::string out = s ? s : "";
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

// Must run while SDL's game controller subsystem is still up, since shutting it down frees these
// handles too.
InputDevices::~InputDevices() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

std::string InputDevices::KeyName(int scancode) {
  return Lower(SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)));
}

float InputDevices::StickValue(int raw) {
  // -32768 / 32767 falls just below -1, hence the clamp.
  const float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
  const float a = std::abs(v);
  const float dead = InputBindings::Look().stickDeadZone;  // the player's choice, 0..0.6
  if (a <= dead) return 0.f;
  // Rescaling starts the output at 0 on the dead zone's edge, so there is no jump: with a dead
  // zone of 0.2, an axis at 0.5 gives (0.5 - 0.2) / 0.8 = 0.375, and full tilt still gives 1.
  return std::copysign((a - dead) / (1.f - dead), v);
}

void InputDevices::OpenControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The loop index shifts as devices come and go; the instance id stays with a device. Checking
    // it lets this scan run again on every added-device event without opening a controller twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    if (SDL_GameControllerFromInstanceID(id) != nullptr) continue;  // already open
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
      controllers_.push_back(c);
      Debug::Log(std::string("Game controller connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
    }
  }
}

void InputDevices::Handle(const SDL_Event& e, const Letterbox& box, InputSnapshot& in) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      const std::string name = KeyName(e.key.keysym.scancode);
      // Unnamed keys would all share the empty name and be mistaken for one key.
      if (!name.empty()) in.keys.Press(name);
      break;
    }
    case SDL_KEYUP: {
      const std::string name = KeyName(e.key.keysym.scancode);
      if (!name.empty()) in.keys.Release(name);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
      in.mouseWindow = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      in.mouseDesign = box.WindowToDesign(in.mouseWindow);
      // Summed, because several motion events can arrive in one frame; the position above just
      // takes the latest.
      in.mouseDelta += glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int b = MouseIndex(e.button.button);
      if (b < 0) break;
      in.mouseWindow = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      in.mouseDesign = box.WindowToDesign(in.mouseWindow);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Edges are set only when the held state changes, so a release whose press was already
      // dropped gives no up edge. A click within one frame leaves both down and up set, with held
      // false.
      if (down && !in.mouseHeld[b]) in.mouseDown[b] = true;
      if (!down && in.mouseHeld[b]) in.mouseUp[b] = true;
      in.mouseHeld[b] = down;
      break;
    }
    case SDL_MOUSEWHEEL:
      // With flipped ("natural") scrolling SDL reverses the sign; negating it keeps one meaning
      // for the wheel.
      in.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come as fractions of the window.
      const glm::vec2 design = box.WindowToDesign(
          {e.tfinger.x * static_cast<float>(box.windowWidth), e.tfinger.y * static_cast<float>(box.windowHeight)});
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      auto it = std::find_if(in.touches.begin(), in.touches.end(), [&](const TouchPoint& t) { return t.id == id; });
      if (it == in.touches.end()) {
        // A lift for a finger that is not listed has nothing to end.
        if (e.type == SDL_FINGERUP) break;
        in.touches.push_back({id, design, true, false});
      } else {
        it->design = design;
        // The point stays in the list until BeginFrame, so this frame can still see the lift.
        if (e.type == SDL_FINGERUP) it->ended = true;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenControllers();
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // For a removal, `which` is an instance id. A device that was not opened here is not found
      // in the list and is ignored.
      SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
      auto it = std::find(controllers_.begin(), controllers_.end(), c);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(c);
        controllers_.erase(it);
        Debug::Log("Game controller disconnected");
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (!name) break;
      if (e.type == SDL_CONTROLLERBUTTONDOWN) in.controllerButtons.Press(Lower(name));
      else in.controllerButtons.Release(Lower(name));
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          in.focused = true;
          in.focusChanged = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          in.focused = false;
          in.focusChanged = true;
          // Keys released while away never send key-up; drop them so nothing stays stuck.
          for (const std::string& k : in.keys.held) in.keys.up.insert(k);
          in.keys.held.clear();
          for (int b = 0; b < 3; ++b) {
            // Held buttons get an up edge as well, so a drag ends when focus goes.
            if (in.mouseHeld[b]) in.mouseUp[b] = true;
            in.mouseHeld[b] = false;
          }
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          in.resized = true;
          break;
        default: break;
      }
      break;
    case SDL_QUIT:
      in.quitRequested = true;
      break;
    default: break;
  }
}

void InputDevices::ReadControllers(InputSnapshot& in) const {
  in.controllerConnected = !controllers_.empty();
  // Starting from rest makes the values fall back to zero once no controller is left.
  in.leftStick = in.rightStick = glm::vec2(0.f);
  in.leftTrigger = in.rightTrigger = 0.f;
  // With several controllers, the one pushed furthest wins on each axis.
  auto stronger = [](float a, float b) { return std::abs(b) > std::abs(a) ? b : a; };
  for (SDL_GameController* c : controllers_) {
    const auto axis = [c](SDL_GameControllerAxis a) { return static_cast<int>(SDL_GameControllerGetAxis(c, a)); };
    in.leftStick.x = stronger(in.leftStick.x, StickValue(axis(SDL_CONTROLLER_AXIS_LEFTX)));
    // SDL's stick y grows downwards, the snapshot's upwards. The stronger value keeps its sign:
    // 0.3 against -0.8 gives -0.8.
    in.leftStick.y = stronger(in.leftStick.y, -StickValue(axis(SDL_CONTROLLER_AXIS_LEFTY)));
    in.rightStick.x = stronger(in.rightStick.x, StickValue(axis(SDL_CONTROLLER_AXIS_RIGHTX)));
    in.rightStick.y = stronger(in.rightStick.y, -StickValue(axis(SDL_CONTROLLER_AXIS_RIGHTY)));
    // Triggers rest at 0 and get no dead zone; a raw 16384 reads as about 0.5.
    in.leftTrigger = std::max(in.leftTrigger, std::clamp(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) / 32767.f, 0.f, 1.f));
    in.rightTrigger = std::max(in.rightTrigger, std::clamp(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / 32767.f, 0.f, 1.f));
  }
}

}  // namespace sf::desktop
