#pragma once
// Turns SDL's keyboard, mouse, touch and game-controller events into an InputSnapshot.
// Desktop front end only.
#include <string>
#include <vector>

#include "app/desktop/InputSnapshot.h"
#include "app/desktop/Letterbox.h"

union SDL_Event;
struct _SDL_GameController;

namespace sf::desktop {

class InputDevices {
public:
  InputDevices() = default;
  ~InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  /// Opens controllers that are already plugged in (call once SDL is up).
  void OpenControllers();
  /// Folds one event into the snapshot. `box` maps window pixels to the design frame.
  void Handle(const SDL_Event& event, const Letterbox& box, InputSnapshot& input);
  /// Reads stick and trigger positions after the frame's events.
  void ReadControllers(InputSnapshot& input) const;

  /// Lower-case physical key name for an SDL scancode ("left shift"); empty for unnamed keys.
  static std::string KeyName(int scancode);
  /// A stick axis (-32768..32767) as -1..1 with the dead zone (InputBindings::Look()) removed and
  /// the rest rescaled.
  static float StickValue(int raw);

private:
  std::vector<_SDL_GameController*> controllers_;
};

}  // namespace sf::desktop
