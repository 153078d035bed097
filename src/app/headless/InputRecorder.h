#pragma once
// Records a run's input as an input script that replays it: the sources a run plays with are
// polled through it, their frames merged as Input merges them, and every change (a key or button
// going down or up, an axis moving, a click) written as one event line at its frame. The header
// carries the start options ("#! --seed 1", "#! --scene Main_Scene 1", ...), which --input reads
// back ahead of the command line's own. In a window it also records what the window gives each
// frame (RecordWindowFrame): the time step, the UI pointer, focus and the drawable size. What the
// network and the system answered goes in too (AttachNetworkTape), so that a replay needs neither.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/input/Input.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {

class InputRecorder : public InputSource {
public:
  ~InputRecorder() override;
  /// Polled, in this order, every frame; the caller keeps them alive.
  void Add(InputSource* source) { sources_.push_back(source); }
  /// Whether the events are kept for Text() (the default). A run that is not recorded still
  /// polls its sources through the recorder but keeps nothing, so its memory stays flat.
  void KeepEvents(bool keep) { keepEvents_ = keep; }
  /// A start option for the header: "--seed" "1" is written as "#! --seed 1".
  void AddStartOption(const std::string& flag, const std::string& value = "");
  /// The start options of a run of `o` that ran `frames` frames: seed, scene, time step (when the
  /// run kept one), frame count, and the profile edits and settings the command line made.
  void AddRunStartOptions(const Options& o, int64_t frames, bool fixedStep);
  /// A profile to start from, whatever the replay's data folder holds: a fresh temporary data
  /// folder, the profile reset, then every value of `profile` set.
  void AddProfileStartOptions(const std::vector<PreferencesStore::Entry>& profile);

  void Poll(InputFrame& frame) override;

  /// What the window gives the frame about to run (Time::frameCount() counted from 0): its
  /// time step, the pointer the UI gets, whether the window has the focus (sent to the game when
  /// it changes) and the drawable size in pixels. Call it before the frame, every frame.
  void RecordWindowFrame(float dt, const PointerInput& pointer, bool focused, int width, int height);
  /// The key that the frame just run gave to the controls page's key capture.
  void RecordOfferedKey(const std::string& name);
  /// Takes the session's outside answers (NetworkTape's "net", "ping" and "reach" lines, those
  /// made before this call included) into the recording, until the recorder goes.
  void AttachNetworkTape();
  /// Forgets the start options (a recording written again later carries new ones).
  void ClearStartOptions() { header_.clear(); }
  /// Frames recorded by RecordWindowFrame.
  int64_t windowFrames() const { return windowFrames_; }

  /// The script so far: header, then the events.
  std::string Text() const;
  /// Writes Text() to `path`; false with `error` when the file cannot be written.
  bool Write(const std::string& path, std::string& error) const;

private:
  std::vector<InputSource*> sources_;
  void Event(int64_t frame, const std::string& text);

  std::vector<std::string> header_;
  bool keepEvents_ = true;
  std::string events_;  // one line per event; one buffer, as a long window session adds a line a frame
  InputDevice device_ = InputDevice::None;
  PointerInput pointer_;
  bool focused_ = true;
  int width_ = 0, height_ = 0;
  int64_t windowFrames_ = 0;
  bool tapeAttached_ = false;
  std::set<KeyCode> keys_;
  std::set<std::string> buttons_;
  std::map<std::string, float> axes_;
};

}  // namespace sf::app
