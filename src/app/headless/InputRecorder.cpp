/*
 * Turns live input into replayable text by comparing states. A poll merges the sources into one
 * frame, writes its differences from the previous poll as lines, and hands the same merged state
 * to the caller. Window data takes a second path that must run before the frame, so that its frame
 * number agrees with the one the poll computes. Both paths and the network's lines pass through
 * one gate into a shared buffer, which is copied out behind the header.
 */
#include "app/headless/InputRecorder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/headless/InputScript.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkTape.h"

namespace sf::app {
namespace {

// Nine significant digits bring every float back bit for bit.
std::string Exact(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
  return b;
}

}  // namespace

// Lines are dropped only here, so callers still update their saved states when nothing is kept.
void InputRecorder::Event(int64_t frame, const std::string& text) {
  if (!keepEvents_) return;
  events_.Append(std::to_string(frame) + ' ' + text);
}

void InputRecorder::AddStartOption(const std::string& flag, const std::string& value) {
  header_.push_back("#! " + flag + (value.empty() ? "" : " " + value));
}

void InputRecorder::AddRunStartOptions(const Options& o, int64_t frames, bool fixedStep) {
  AddStartOption("--seed", std::to_string(o.seed));
  if (!o.scene.empty()) AddStartOption("--scene", o.scene);
  // A window recording has a dt line for each frame instead.
  if (fixedStep) AddStartOption("--dt", Exact(o.dt));
  AddStartOption("--frames", std::to_string(frames));
  if (o.tempData) AddStartOption("--temp-data");
  if (o.resetProfile) AddStartOption("--reset-profile");
  if (o.offline) AddStartOption("--offline");
  if (!o.configFile.empty()) AddStartOption("--config", o.configFile);
  for (const auto& [k, v] : o.setInts) AddStartOption("--set-int", k + "=" + std::to_string(v));
  for (const auto& [k, v] : o.setFloats) AddStartOption("--set-float", k + "=" + Exact(v));
  for (const auto& [k, v] : o.setStrings) AddStartOption("--set-string", k + "=" + v);
}

void InputRecorder::AddProfileStartOptions(const std::vector<PreferencesStore::Entry>& profile) {
  // A replay must never overwrite the profile of whoever replays it.
  AddStartOption("--temp-data");
  AddStartOption("--reset-profile");
  for (const PreferencesStore::Entry& e : profile) {
    if (e.text.find_first_of("\r\n") != std::string::npos) {  // would end its header line early
      header_.push_back("# left out: the preference " + e.key + ", whose text holds a line break");
      continue;
    }
    // The flag carries the type, which the text alone cannot: an Int entry "coins" with text 12
    // becomes "#! --set-int coins=12".
    const char* flag = e.kind == PreferencesStore::Kind::Int     ? "--set-int"
                       : e.kind == PreferencesStore::Kind::Float ? "--set-float"
                                                                 : "--set-string";
    AddStartOption(flag, e.key + "=" + e.text);
  }
}

void InputRecorder::Poll(InputFrame& frame) {
  InputFrame merged;
  for (InputSource* s : sources_) {
    InputFrame f;
    s->Poll(f);
    merged.keys.insert(f.keys.begin(), f.keys.end());
    merged.buttons.insert(f.buttons.begin(), f.buttons.end());
    for (const auto& [name, v] : f.axes) {
      float& m = merged.axes[name];
      // The larger deflection wins whatever its sign: 0.5 and -1 give -1. On a tie, such as 1 and
      // -1, the earlier source keeps the axis.
      if (std::abs(v) > std::abs(m)) m = v;
    }
    merged.clicks.insert(merged.clicks.end(), f.clicks.begin(), f.clicks.end());
    if (f.device != InputDevice::None) merged.device = f.device;
  }
  const int64_t at = Time::frameCount() - 1;  // as InputScript counts
  // Only changes since the previous poll are written, so a key held for 100 frames costs two
  // lines.
  for (KeyCode k : keys_)
    if (!merged.keys.count(k)) Event(at, "key up " + std::string(KeyName(k)));
  for (KeyCode k : merged.keys)
    if (!keys_.count(k)) Event(at, "key down " + std::string(KeyName(k)));
  for (const std::string& b : buttons_)
    if (!merged.buttons.count(b)) Event(at, "button up " + b);
  for (const std::string& b : merged.buttons)
    if (!buttons_.count(b)) Event(at, "button down " + b);
  // A script's axis keeps its value until a line changes it, so one that no source reports any
  // more needs an explicit 0.
  for (const auto& [name, v] : axes_)
    if (v != 0.f && !merged.axes.count(name)) Event(at, "axis " + name + " 0");
  for (const auto& [name, v] : merged.axes) {
    const auto was = axes_.find(name);
    // An axis first seen at 0 is no change. Values 0, 0.5, 0.5, 0 over four polls give two lines,
    // for 0.5 and for the final 0.
    if (was == axes_.end() ? v != 0.f : was->second != v) Event(at, "axis " + name + " " + Exact(v));
  }
  for (const std::string& c : merged.clicks) Event(at, "click " + c);
  // The device shows in the on-screen labels; the game keeps the last one reported.
  if (merged.device != InputDevice::None && merged.device != device_) Event(at, std::string("device ") + InputScript::DeviceName(merged.device));
  if (merged.device != InputDevice::None) device_ = merged.device;
  keys_ = merged.keys;
  buttons_ = merged.buttons;
  axes_ = merged.axes;

  frame.keys.insert(merged.keys.begin(), merged.keys.end());
  frame.buttons.insert(merged.buttons.begin(), merged.buttons.end());
  for (const auto& [name, v] : merged.axes) frame.axes[name] = v;
  frame.clicks.insert(frame.clicks.end(), merged.clicks.begin(), merged.clicks.end());
  if (merged.device != InputDevice::None) frame.device = merged.device;
}

void InputRecorder::RecordWindowFrame(float dt, const PointerInput& pointer, bool focused, int width, int height) {
  const int64_t at = Time::frameCount();  // the frame about to run, counted from 0
  ++windowFrames_;
  Event(at, "dt " + Exact(dt));
  // The replay keeps where the pointer is and what it holds; a press, a release and the wheel
  // belong to their frame alone.
  PointerInput kept = pointer_;
  kept.down = kept.up = false;
  kept.wheel = 0.f;
  // A line is needed only where the pointer differs from what the replay would carry over. A press
  // at 10,20 in frame 5, held still in 6 and let go in 7, gives "5 pointer 10 20 held down" and "7
  // pointer 10 20 up", and nothing for 6.
  if (pointer.present != kept.present || pointer.position != kept.position || pointer.held != kept.held || pointer.down ||
      pointer.up || pointer.wheel != 0.f) {
    // The line states the whole pointer, not the difference, because the parser starts each one
    // from a fresh, present pointer.
    std::string line = "pointer " + Exact(pointer.position.x) + " " + Exact(pointer.position.y);
    if (pointer.held) line += " held";
    if (pointer.down) line += " down";
    if (pointer.up) line += " up";
    if (!pointer.present) line += " away";
    if (pointer.wheel != 0.f) line += " wheel " + Exact(pointer.wheel);
    Event(at, line);
  }
  pointer_ = pointer;
  if (focused != focused_) Event(at, focused ? "focus on" : "focus off");
  focused_ = focused;
  if (width != width_ || height != height_) Event(at, "display " + std::to_string(width) + " " + std::to_string(height));
  width_ = width;
  height_ = height;
}

// The frame has already run and raised the count, hence the minus one.
void InputRecorder::RecordOfferedKey(const std::string& name) { Event(Time::frameCount() - 1, "offer " + name); }

void InputRecorder::AttachNetworkTape() {
  tapeAttached_ = true;
  NetworkTape::SetSink([this](int64_t frame, const std::string& line) { Event(frame, line); });
}

InputRecorder::~InputRecorder() {
  // The sink holds a pointer to this object and must not outlive it. A recorder that never
  // attached leaves the sink alone.
  if (tapeAttached_) NetworkTape::SetSink({});
}

bool InputRecorder::Write(const std::string& path, std::string& error) const {
  // Tested before the file is opened, because opening would empty a file already at that path.
  if (!events_.complete()) {
    error = "cannot write the recording " + path + ": the session's recording is incomplete, as it " + events_.error();
    return false;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  // Remembered so that the cleanup removes only a file this call managed to open.
  const bool opened = f.is_open();
  f << "# A recorded run: replay it with shiftform --headless --input FILE. The \"#!\" lines are its start\n"
       "# options, read ahead of the command line's; FRAME counts from 0.\n";
  for (const std::string& h : header_) f << h << "\n";
  std::string readError;
  const bool copied = events_.CopyTo(f, readError);
  // Closing flushes the last buffered bytes, so a full disk may show only now; f is tested
  // afterwards.
  f.close();
  if (opened && (!copied || !f)) {
    std::error_code ec;
    std::filesystem::remove(path, ec);  // half a recording would replay as if it were all of it
  }
  if (!copied) {
    error = "cannot write the recording " + path + ": " + readError;
    return false;
  }
  if (!f) {
    error = "cannot write the recording " + path + "; check that its folder exists and is writable";
    return false;
  }
  return true;
}

}  // namespace sf::app
