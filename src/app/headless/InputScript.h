#pragma once
// A scripted input source for headless runs. One event a line; FRAME counts frames from 0 (the
// first frame of the run):
//   FRAME key down|up NAME        NAME as in KeyName(): "e", "left shift", "1", "escape" ...
//   FRAME button down|up NAME     "Fire1", "Fire2", ...
//   FRAME axis NAME VALUE         e.g. "12 axis Horizontal -1"; the value stays until changed
//   FRAME click PATH              presses the UI element at that object path, e.g. "Canvas/Pause"
//   FRAME offer NAME              the key goes to the controls page that waits for one
//   FRAME device NAME             the player picked up another device: keyboard, touch or gamepad
// A recording made in a window also carries what the window gave the frame:
//   FRAME dt S                    the frame's time step, seconds (every frame of the recording)
//   FRAME pointer X Y [held] [down] [up] [away] [wheel N]   the UI pointer, design-frame pixels,
//                                 when it changed; down, up and wheel belong to that frame alone
//   FRAME focus on|off            the window gained or lost the keyboard focus before the frame
//   FRAME display W H             the window's drawable size, pixels (what banners are sized from)
// Every recording carries what the network and the system answered the session and the caches
// it started from ("net", "ping", "reach" and "file" lines, see NetworkTape), which
// LoadRecordedNetwork hands over before the run starts.
// Blank lines and lines starting with "#" are skipped. Events of one frame apply in file order.
// A recording starts with its start options, one a line: "#! --seed 5", "#! --scene Main_Scene 1".
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {

class InputScript : public InputSource {
public:
  struct Event {
    enum class Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, Axis, Click, Offer, Device, Step, Pointer, Focus, Display } kind;
    int64_t frame = 0;
    KeyCode key = KeyCode::None;
    std::string name;  ///< button, axis or path
    float value = 0.f;  ///< axis value; time step, seconds
    InputDevice device = InputDevice::None;
    PointerInput pointer;  ///< Pointer
    int width = 0, height = 0;  ///< Display, pixels
    bool on = false;  ///< Focus
  };

  /// What a window gave one frame of a window recording, besides the input.
  struct WindowFrame {
    std::optional<float> dt;                    ///< the recorded time step
    PointerInput pointer;                       ///< the UI pointer (as it last changed)
    std::optional<bool> focus;                  ///< focus gained (true) or lost before the frame
    std::optional<std::pair<int, int>> display; ///< the drawable size changed to this
  };

  /// Parses a script; false with `error` ("line N: ...") on the first bad line.
  bool Parse(const std::string& text, std::string& error);
  /// Reads and parses a file.
  bool Load(const std::string& path, std::string& error);

  /// The start options of a script file's "#!" lines, as command-line words ("--scene",
  /// "Main_Scene 1", ...); none when the file has none or cannot be read (Load says why).
  static std::vector<std::string> StartOptions(const std::string& path);
  /// Hands the network lines of a script file to the NetworkTape and, when there are any, starts
  /// its replay: from then on the run asks the network for nothing. A line that cannot be used is
  /// logged (one line each) and left out. Call before anything asks the network. Returns how many
  /// lines were taken.
  static int LoadRecordedNetwork(const std::string& path);

  void Poll(InputFrame& frame) override;
  const std::vector<Event>& events() const { return events_; }

  /// True for a recording made in a window: it carries the frames' time steps.
  bool recordedInWindow() const { return recordedInWindow_; }
  /// What the window gave frame `index` (counted from 0); call once per frame, in order, before
  /// the frame runs.
  WindowFrame NextWindowFrame(int64_t index);

  /// "keyboard", "touch", "gamepad" (None has no name).
  static const char* DeviceName(InputDevice d);

private:
  bool ParseWindowLine(const std::string& kind, const std::string& rest, Event& ev, std::string& why);

  std::vector<Event> events_;  // sorted by frame, stable
  size_t next_ = 0;
  size_t nextWindow_ = 0;
  bool recordedInWindow_ = false;
  PointerInput pointer_;
  std::set<KeyCode> keys_;
  std::set<std::string> buttons_;
  std::map<std::string, float> axes_;
};

}  // namespace sf::app
