/*
 * Turns the running world into one JSON document and puts JSON on disk. The state dump walks the
 * world's objects once, filling the object and text lists together, then adds the preferences and
 * the log. Writing is separate and takes any JSON value, going through a temporary file that
 * replaces the target only at the end.
 */
#include "app/StateDump.h"

#include <cstdio>
#include <fstream>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/PreferencesStore.h"

namespace sf::app {

nlohmann::json DumpPreferences() {
  // Starting from an explicit object makes an empty store dump as {} rather than null.
  nlohmann::json prefs = nlohmann::json::object();
  for (const PreferencesStore::Entry& e : PreferencesStore::Shared().AllEntries()) {
    switch (e.kind) {
      // The store hands out values as text, so numbers are parsed back: "12" becomes the JSON
      // number 12. Text that is not a number makes stoll or stod throw.
      case PreferencesStore::Kind::Int: prefs[e.key] = std::stoll(e.text); break;
      case PreferencesStore::Kind::Float: prefs[e.key] = std::stod(e.text); break;
      case PreferencesStore::Kind::String: prefs[e.key] = e.text; break;
    }
  }
  return prefs;
}

nlohmann::json DumpState(const World& world) {
  nlohmann::json j;
  j["frame"] = Time::frameCount();
  j["time"] = Time::time();
  j["unscaledTime"] = Time::unscaledTime();
  j["timeScale"] = Time::timeScale();
  j["scene"] = world.activeSceneName();
  nlohmann::json objects = nlohmann::json::array();
  nlohmann::json texts = nlohmann::json::array();
  for (GameObject* o : world.AllObjects()) {
    const Vec3 p = o->transform()->position();
    const Vec3 r = o->transform()->eulerAngles();
    objects.push_back({{"path", o->path()},
                       {"tag", o->tag()},
                       {"active", o->activeInHierarchy()},
                       {"position", {p.x, p.y, p.z}},
                       {"rotation", {r.x, r.y, r.z}}});
    // A behaviour with no displayed text returns null and is skipped, so one object can add no
    // text or several. A text counts as active only if its object is active in the hierarchy and
    // the behaviour itself is enabled.
    for (const auto& b : o->behaviours())
      if (const std::string* t = b->displayedText())
        texts.push_back({{"path", o->path()}, {"text", *t}, {"active", o->activeInHierarchy() && b->enabled()}});
  }
  j["objects"] = std::move(objects);
  j["texts"] = std::move(texts);
  j["prefs"] = DumpPreferences();
  nlohmann::json log = nlohmann::json::array();
  for (const LogEntry& e : Debug::Record())
    log.push_back({{"level", Debug::LevelName(e.level)}, {"frame", e.frame}, {"text", e.text}});
  j["log"] = std::move(log);
  return j;
}

bool WriteJsonFile(const std::string& path, const nlohmann::json& j) {
  const std::string tmp = path + ".tmp";
  {
    // The inner scope closes the stream, flushing its buffer, before the rename below.
    std::ofstream f(tmp, std::ios::trunc);
    if (!f) {
      Debug::LogError("Cannot write " + tmp + "; check that the folder exists and is writable.");
      return false;
    }
    // Texts from outside (object names, log lines) may hold bad UTF-8: replace, never throw.
    f << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!f) {
      Debug::LogError("Writing " + tmp + " failed (disk full?).");
      return false;
    }
  }
  // The temporary file sits beside the target, so the rename stays in one folder; if it fails, the
  // temporary is removed.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    Debug::LogError("Cannot move " + tmp + " to " + path + ".");
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace sf::app
