#include "app/headless/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/core/Time.h"

namespace sf::app {
namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Splits off the first word; `rest` is what follows, trimmed.
std::string Word(const std::string& s, std::string& rest) {
  const std::string t = Trim(s);
  const size_t sp = t.find_first_of(" \t");
  if (sp == std::string::npos) {
    rest.clear();
    return t;
  }
  rest = Trim(t.substr(sp));
  return t.substr(0, sp);
}

}  // namespace

bool InputScript::Parse(const std::string& text, std::string& error) {
  events_.clear();
  next_ = 0;
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of line 1.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::istringstream in(std::string_view(text).starts_with(kBom) ? text.substr(kBom.size()) : text);
  std::string line;
  int lineNo = 0;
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
    if (ec != std::errc() || p != frameText.data() + frameText.size() || ev.frame < 0)
      return bad("the frame must be a whole number >= 0");
    const std::string kind = Word(rest, rest);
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
      if (ev.name.empty() || end != v.c_str() + v.size() || !std::isfinite(ev.value)) return bad("bad axis value '" + v + "'");
      ev.kind = Event::Kind::Axis;
    } else if (kind == "click") {
      if (rest.empty()) return bad("missing the object path");
      ev.name = rest;
      ev.kind = Event::Kind::Click;
    } else {
      return bad("unknown event '" + kind + "' (key, button, axis or click)");
    }
    events_.push_back(std::move(ev));
  }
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
    if (!value.empty()) words.push_back(value);
  }
  return words;
}

void InputScript::Poll(InputFrame& frame) {
  const int64_t index = Time::frameCount() - 1;  // the frame that is starting, counted from 0
  while (next_ < events_.size() && events_[next_].frame <= index) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Event::Kind::KeyDown: keys_.insert(e.key); break;
      case Event::Kind::KeyUp: keys_.erase(e.key); break;
      case Event::Kind::ButtonDown: buttons_.insert(e.name); break;
      case Event::Kind::ButtonUp: buttons_.erase(e.name); break;
      case Event::Kind::Axis: axes_[e.name] = e.value; break;
      case Event::Kind::Click: frame.clicks.push_back(e.name); break;
    }
  }
  frame.keys.insert(keys_.begin(), keys_.end());
  frame.buttons.insert(buttons_.begin(), buttons_.end());
  for (const auto& [k, v] : axes_) frame.axes[k] = v;
}

}  // namespace sf::app
