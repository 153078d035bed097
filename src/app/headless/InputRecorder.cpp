#include "app/headless/InputRecorder.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/core/Time.h"

namespace sf::app {
namespace {

// Nine significant digits bring every float back bit for bit.
std::string Exact(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
  return b;
}

}  // namespace

void InputRecorder::AddStartOption(const std::string& flag, const std::string& value) {
  header_.push_back("#! " + flag + (value.empty() ? "" : " " + value));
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
      if (std::abs(v) > std::abs(m)) m = v;
    }
    merged.clicks.insert(merged.clicks.end(), f.clicks.begin(), f.clicks.end());
    if (f.device != InputDevice::None) merged.device = f.device;
  }
  const std::string at = std::to_string(Time::frameCount() - 1) + " ";  // as InputScript counts
  for (KeyCode k : keys_)
    if (!merged.keys.count(k)) events_.push_back(at + "key up " + std::string(KeyName(k)));
  for (KeyCode k : merged.keys)
    if (!keys_.count(k)) events_.push_back(at + "key down " + std::string(KeyName(k)));
  for (const std::string& b : buttons_)
    if (!merged.buttons.count(b)) events_.push_back(at + "button up " + b);
  for (const std::string& b : merged.buttons)
    if (!buttons_.count(b)) events_.push_back(at + "button down " + b);
  for (const auto& [name, v] : axes_)
    if (v != 0.f && !merged.axes.count(name)) events_.push_back(at + "axis " + name + " 0");
  for (const auto& [name, v] : merged.axes) {
    const auto was = axes_.find(name);
    if (was == axes_.end() ? v != 0.f : was->second != v) events_.push_back(at + "axis " + name + " " + Exact(v));
  }
  for (const std::string& c : merged.clicks) events_.push_back(at + "click " + c);
  keys_ = merged.keys;
  buttons_ = merged.buttons;
  axes_ = merged.axes;

  frame.keys.insert(merged.keys.begin(), merged.keys.end());
  frame.buttons.insert(merged.buttons.begin(), merged.buttons.end());
  for (const auto& [name, v] : merged.axes) frame.axes[name] = v;
  frame.clicks.insert(frame.clicks.end(), merged.clicks.begin(), merged.clicks.end());
  if (merged.device != InputDevice::None) frame.device = merged.device;
}

std::string InputRecorder::Text() const {
  std::string out = "# A recorded run: replay it with shiftform --headless --input FILE. The \"#!\" lines are its start\n"
                    "# options, read ahead of the command line's; FRAME counts from 0.\n";
  for (const std::string& h : header_) out += h + "\n";
  for (const std::string& e : events_) out += e + "\n";
  return out;
}

bool InputRecorder::Write(const std::string& path, std::string& error) const {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << Text();
  f.close();
  if (!f) {
    error = "cannot write the recording " + path + "; check that its folder exists and is writable";
    return false;
  }
  return true;
}

}  // namespace sf::app
