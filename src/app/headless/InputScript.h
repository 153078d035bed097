#pragma once
// A scripted input source for headless runs. One event a line; FRAME counts frames from 0 (the
// first frame of the run):
//   FRAME key down|up NAME        NAME as in KeyName(): "e", "left shift", "1", "escape" ...
//   FRAME button down|up NAME     "Fire1", "Fire2", ...
//   FRAME axis NAME VALUE         e.g. "12 axis Horizontal -1"; the value stays until changed
//   FRAME click PATH              presses the UI element at that object path, e.g. "Canvas/Pause"
// Blank lines and lines starting with "#" are skipped. Events of one frame apply in file order.
// A recording starts with its start options, one a line: "#! --seed 5", "#! --scene Main_Scene 1".
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace sf::app {

class InputScript : public InputSource {
public:
  struct Event {
    enum class Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, Axis, Click } kind;
    int64_t frame = 0;
    KeyCode key = KeyCode::None;
    std::string name;  ///< button, axis or path
    float value = 0.f;
  };

  /// Parses a script; false with `error` ("line N: ...") on the first bad line.
  bool Parse(const std::string& text, std::string& error);
  /// Reads and parses a file.
  bool Load(const std::string& path, std::string& error);

  /// The start options of a script file's "#!" lines, as command-line words ("--scene",
  /// "Main_Scene 1", ...); none when the file has none or cannot be read (Load says why).
  static std::vector<std::string> StartOptions(const std::string& path);

  void Poll(InputFrame& frame) override;
  const std::vector<Event>& events() const { return events_; }

private:
  std::vector<Event> events_;  // sorted by frame, stable
  size_t next_ = 0;
  std::set<KeyCode> keys_;
  std::set<std::string> buttons_;
  std::map<std::string, float> axes_;
};

}  // namespace sf::app
