#pragma once
// Records a run's input as an input script that replays it: the sources a run plays with are
// polled through it, their frames merged as Input merges them, and every change (a key or button
// going down or up, an axis moving, a click) written as one event line at its frame. The header
// carries the start options ("#! --seed 1", "#! --scene Main_Scene 1", ...), which --input reads
// back ahead of the command line's own.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace sf::app {

class InputRecorder : public InputSource {
public:
  /// Polled, in this order, every frame; the caller keeps them alive.
  void Add(InputSource* source) { sources_.push_back(source); }
  /// A start option for the header: "--seed" "1" is written as "#! --seed 1".
  void AddStartOption(const std::string& flag, const std::string& value = "");

  void Poll(InputFrame& frame) override;

  /// The script so far: header, then the events.
  std::string Text() const;
  /// Writes Text() to `path`; false with `error` when the file cannot be written.
  bool Write(const std::string& path, std::string& error) const;

private:
  std::vector<InputSource*> sources_;
  std::vector<std::string> header_;
  std::vector<std::string> events_;
  std::set<KeyCode> keys_;
  std::set<std::string> buttons_;
  std::map<std::string, float> axes_;
};

}  // namespace sf::app
