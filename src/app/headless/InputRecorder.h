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
#include "app/headless/RecordingBuffer.h"
#include "platform/input/Input.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {

class InputRecorder : public InputSource {
public:
  ~InputRecorder() override;
  /// Polled, in this order, every frame; the caller keeps them alive.
  void Add(InputSource* source) { sources_.push_back(source); }
  /// Whether the events are kept for Write() (the default). A run that is not recorded still
  /// polls its sources through the recorder but keeps nothing, so its memory stays flat.
  void KeepEvents(bool keep) { keepEvents_ = keep; }
  /// Keeps only the latest events in memory and the rest in an unnamed file in `folder` (the data
  /// folder), so that a session recorded for hours holds a few kilobytes (RecordingBuffer).
  void SpillTo(const std::string& folder) { events_.SpillTo(folder); }
  /// Whether every event since the start is kept: false once the file refused a write (logged
  /// then); Write() then fails, as a recording with a gap would not replay.
  bool complete() const { return events_.complete(); }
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

  /// Writes the script so far to `path`: the header, then the events. False with `error` when
  /// the file cannot be written (then removed, rather than left half written) or the recording is
  /// not complete (then left as it was).
  bool Write(const std::string& path, std::string& error) const;
  /// Bytes the events take in memory (allocated); at most a chunk and a line once spilled.
  size_t eventMemoryBytes() const { return events_.memoryBytes(); }

private:
  std::vector<InputSource*> sources_;
  void Event(int64_t frame, const std::string& text);

  std::vector<std::string> header_;
  bool keepEvents_ = true;
  RecordingBuffer events_;  // one line per event; a long window session adds a line or more a frame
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
