/*
 * Turns script text into a list of events sorted by frame and plays it back through two
 * independent cursors. NextWindowFrame goes first, before the frame runs, and takes the window's
 * events; Poll follows as the frame starts and takes the input events. Each passes over the kinds
 * the other handles. Start options and network answers sit in the same file but are read by
 * separate static passes, so parsing skips their lines.
 */
#include "app/headless/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkTape.h"
#include "platform/input/InputBindings.h"

namespace sf::app {
namespace {

std::string Trim(const std::string& s) {
  // Counting \r as blank lets files with CRLF line ends parse like others, since getline leaves it
  // on the line.
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Splits off the first word; `rest` is what follows, trimmed.
std::string Word(const std::string& s, std::string& rest) {
  // The copy is taken before `rest` is written, so callers may pass one string as both arguments.
  // Repeated calls on "key down left shift" peel off "key" and "down" and leave "left shift" with
  // its blank.
  const std::string t = Trim(s);
  const size_t sp = t.find_first_of(" \t");
  if (sp == std::string::npos) {
    rest.clear();
    return t;
  }
  rest = Trim(t.substr(sp));
  return t.substr(0, sp);
}

bool ParseNumber(const std::string& text, float& out) {
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  // The whole text must be used up, so "1.5x" fails, and so do "nan" and "1e99", which overflows
  // to infinity. `out` may have changed even when the result is false.
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

bool ParseCount(const std::string& text, int lo, int hi, int& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character that is no digit, so "800px" fails the end test; a
  // number too big for int fails through ec.
  return ec == std::errc() && p == text.data() + text.size() && out >= lo && out <= hi;
}

}  // namespace

// The recorder writes these words and ParseWindowLine compares against them, so both sides keep
// the same spelling.
const char* InputScript::DeviceName(InputDevice d) {
  switch (d) {
    case InputDevice::KeyboardMouse: return "keyboard";
    case InputDevice::Touch: return "touch";
    case InputDevice::Gamepad: return "gamepad";
    case InputDevice::None: break;
  }
  return "";
}

// There are two kinds of failure: false means the kind is not one of these, while true with `why`
// filled means a known kind with bad arguments. The caller has to check both.
bool InputScript::ParseWindowLine(const std::string& kind, const std::string& rest, Event& ev, std::string& why) {
  std::string more;
  if (kind == "offer") {
    ev.kind = Event::Kind::Offer;
    ev.name = rest;
    if (rest.empty()) why = "missing the key name";
  } else if (kind == "device") {
    for (InputDevice d : {InputDevice::KeyboardMouse, InputDevice::Touch, InputDevice::Gamepad})
      if (rest == DeviceName(d)) ev.device = d;
    ev.kind = Event::Kind::Device;
    if (ev.device == InputDevice::None) why = "unknown device '" + rest + "' (keyboard, touch or gamepad)";
  } else if (kind == "dt") {
    ev.kind = Event::Kind::Step;
    if (!ParseNumber(rest, ev.value) || ev.value < 0.f || ev.value > 1.f) why = "the time step must be seconds in [0, 1]";
  } else if (kind == "focus") {
    ev.kind = Event::Kind::Focus;
    ev.on = rest == "on";
    if (rest != "on" && rest != "off") why = "expected 'focus on' or 'focus off'";
  } else if (kind == "display") {
    ev.kind = Event::Kind::Display;
    const std::string w = Word(rest, more);
    // `more` holds everything after the width, so a third word, as in "800 600 1", makes the
    // height fail. Zero is accepted.
    if (!ParseCount(w, 0, 1 << 16, ev.width) || !ParseCount(more, 0, 1 << 16, ev.height))
      why = "expected 'display WIDTH HEIGHT' in pixels";
  } else if (kind == "pointer") {
    ev.kind = Event::Kind::Pointer;
    PointerInput& p = ev.pointer;
    p.present = true;
    const std::string x = Word(rest, more);
    const std::string y = Word(more, more);
    if (!ParseNumber(x, p.position.x) || !ParseNumber(y, p.position.y)) why = "expected 'pointer X Y' in design pixels";
    // States may come in any order, and wheel takes the next word as its number. From "held wheel
    // -1" the first pass takes "held", the second "wheel" and "-1", which empties `more` and ends
    // the loop. A wheel without a number is reported as an unknown state.
    while (why.empty() && !more.empty()) {
      const std::string flag = Word(more, more);
      if (flag == "held") p.held = true;
      else if (flag == "down") p.down = true;
      else if (flag == "up") p.up = true;
      else if (flag == "away") p.present = false;
      else if (flag != "wheel" || !ParseNumber(Word(more, more), p.wheel)) why = "unknown pointer state '" + flag + "'";
    }
  } else {
    return false;
  }
  return true;
}

bool InputScript::Parse(const std::string& text, std::string& error) {
  events_.clear();
  next_ = 0;
  nextWindow_ = 0;
  recordedInWindow_ = false;
  pointer_ = {};
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of line 1.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::istringstream in(std::string_view(text).starts_with(kBom) ? text.substr(kBom.size()) : text);
  std::string line;
  int lineNo = 0;
  // Drops the events read so far, so a script with a bad line plays nothing, and returns false so
  // that callers can return its result directly.
  auto bad = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why + " in '" + Trim(line) + "'";
    events_.clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::string rest;
    const std::string frameText = Word(t, rest);
    Event ev{};
    auto [p, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), ev.frame);
    // "12x" stops early, "-1" parses but is negative, and a number too large for the field sets
    // ec; all three are refused.
    if (ec != std::errc() || p != frameText.data() + frameText.size() || ev.frame < 0)
      return bad("the frame must be a whole number >= 0");
    const std::string kind = Word(rest, rest);
    if (NetworkTape::IsTapeKind(kind)) continue;  // what the network answered: LoadRecordedNetwork
    if (kind == "key" || kind == "button") {
      const std::string dir = Word(rest, rest);
      if (dir != "down" && dir != "up") return bad("expected 'down' or 'up'");
      if (rest.empty()) return bad("missing the " + kind + " name");
      if (kind == "key") {
        auto k = KeyFromName(rest);
        if (!k) return bad("unknown key '" + rest + "'");
        ev.key = *k;
        ev.kind = dir == "down" ? Event::Kind::KeyDown : Event::Kind::KeyUp;
      } else {
        ev.name = rest;
        ev.kind = dir == "down" ? Event::Kind::ButtonDown : Event::Kind::ButtonUp;
      }
    } else if (kind == "axis") {
      // The name may hold blanks ("Mouse X"); the value is the last word.
      const size_t sp = rest.find_last_of(" \t");
      if (sp == std::string::npos) return bad("expected 'axis NAME VALUE'");
      ev.name = Trim(rest.substr(0, sp));
      const std::string v = rest.substr(sp + 1);
      char* end = nullptr;
      ev.value = std::strtof(v.c_str(), &end);
      // In "Mouse X 0.5" the last blank splits the name "Mouse X" from "0.5". `rest` was trimmed,
      // so the value has at least one character.
      if (ev.name.empty() || end != v.c_str() + v.size() || !std::isfinite(ev.value)) return bad("bad axis value '" + v + "'");
      ev.kind = Event::Kind::Axis;
    } else if (kind == "click") {
      if (rest.empty()) return bad("missing the object path");
      ev.name = rest;
      ev.kind = Event::Kind::Click;
    } else if (std::string why; ParseWindowLine(kind, rest, ev, why)) {
      if (!why.empty()) return bad(why);
      // A single dt line marks the whole script. Without one, RunHeadless does not call
      // NextWindowFrame, so pointer, focus and display lines have no effect there.
      recordedInWindow_ = recordedInWindow_ || ev.kind == Event::Kind::Step;
    } else {
      return bad("unknown event '" + kind + "' (key, button, axis, click, offer, device, dt, pointer, focus or display)");
    }
    events_.push_back(std::move(ev));
  }
  // Both cursors stop at the first event of a later frame, so they rely on this order. Stability
  // keeps file order within a frame, where a key's down and up must not swap.
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
  // A folder opens as a stream that reads nothing, which would run as an empty script.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "input script " + path + " is a folder; give the script file itself";
    return false;
  }
  std::ifstream f(path);
  if (!f) {
    error = "cannot read input script " + path;
    return false;
  }
  std::stringstream ss;
  // An empty file sets the fail bit of `ss`, not of `f`, so it loads as a script without events.
  ss << f.rdbuf();
  if (f.bad()) {
    error = "cannot read input script " + path;
    return false;
  }
  if (!Parse(ss.str(), error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::vector<std::string> InputScript::StartOptions(const std::string& path) {
  std::vector<std::string> words;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return words;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    if (!line.starts_with("#!")) continue;
    std::string value;
    const std::string flag = Word(line.substr(2), value);
    if (flag.empty()) continue;
    words.push_back(flag);
    // The value stays one word, blanks included; a flag without a value adds only itself.
    if (!value.empty()) words.push_back(value);
  }
  return words;
}

int InputScript::LoadRecordedNetwork(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return 0;  // Load says why
  std::ifstream f(path);
  int taken = 0, lineNo = 0;
  for (std::string line; std::getline(f, line);) {
    ++lineNo;
    std::string rest;
    const std::string frameText = Word(line, rest);
    const std::string kind = Word(rest, rest);
    int64_t frame = 0;
    auto [p, pe] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
    // Comments, blank lines and input events end here without a message, since Parse is the one
    // that reports malformed lines.
    if (pe != std::errc() || p != frameText.data() + frameText.size() || frame < 0 || !NetworkTape::IsTapeKind(kind)) continue;
    std::string why;
    // Unlike in Parse, a bad line costs only itself; the answers after it are still taken.
    if (NetworkTape::AddReplayLine(frame, kind, rest, why)) ++taken;
    else Debug::LogWarning("Replay: line " + std::to_string(lineNo) + " of " + path + " cannot be used as recorded: " + why + ".");
  }
  // A script without usable answers does not start the replay.
  if (taken > 0) {
    NetworkTape::StartReplay();
    // Said on the terminal, not in the log: the replay's log is the session's, line for line.
    std::fprintf(stderr, "shiftform: the network's answers come from the recording; nothing is asked of the network\n");
  }
  return taken;
}

void InputScript::Poll(InputFrame& frame) {
  const int64_t index = Time::frameCount() - 1;  // the frame that is starting, counted from 0
  // Events of frames that went by without a poll are caught up here. A key with down and up in one
  // frame ends up released and is not reported at all.
  while (next_ < events_.size() && events_[next_].frame <= index) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Event::Kind::KeyDown: keys_.insert(e.key); break;
      case Event::Kind::KeyUp: keys_.erase(e.key); break;
      case Event::Kind::ButtonDown: buttons_.insert(e.name); break;
      case Event::Kind::ButtonUp: buttons_.erase(e.name); break;
      case Event::Kind::Axis: axes_[e.name] = e.value; break;
      case Event::Kind::Click: frame.clicks.push_back(e.name); break;
      case Event::Kind::Device: frame.device = e.device; break;
      case Event::Kind::Offer: InputBindings::OfferKey(e.name); break;
      default: break;  // what the window gave the frame: NextWindowFrame
    }
  }
  // Held state is added again at each poll: down at frame 3 and up at 6 reports the key in 3, 4
  // and 5. Clicks and the device went straight into `frame`, so they count for one poll.
  frame.keys.insert(keys_.begin(), keys_.end());
  frame.buttons.insert(buttons_.begin(), buttons_.end());
  for (const auto& [k, v] : axes_) frame.axes[k] = v;
}

}  // namespace sf::app

namespace sf::app {

InputScript::WindowFrame InputScript::NextWindowFrame(int64_t index) {
  WindowFrame out;
  // Presses, releases and wheel notches last one frame; where the pointer is and what it holds
  // stay until the next line.
  pointer_.down = pointer_.up = false;
  pointer_.wheel = 0.f;
  // This cursor is separate from Poll's because it runs ahead of it; a shared one would use up the
  // frame's input events before Poll saw them.
  while (nextWindow_ < events_.size() && events_[nextWindow_].frame <= index) {
    const Event& e = events_[nextWindow_++];
    switch (e.kind) {
      case Event::Kind::Step: out.dt = e.value; break;
      // The whole pointer is replaced, so of two lines in one frame the last stands, and a "down"
      // in the first is lost.
      case Event::Kind::Pointer: pointer_ = e.pointer; break;
      case Event::Kind::Focus: out.focus = e.on; break;
      case Event::Kind::Display: out.display = std::pair{e.width, e.height}; break;
      default: break;
    }
  }
  // Fields without a line stay empty: RunHeadless then uses its own time step and leaves focus and
  // size as they were.
  out.pointer = pointer_;
  return out;
}

}  // namespace sf::app
