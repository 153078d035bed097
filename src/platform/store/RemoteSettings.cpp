/*
 * Keeps a small set of remotely supplied key-value settings in memory and answers typed lookups
 * with the caller's default when a value is absent or unsuitable. Start() clears the state, loads
 * the last cached copy, then tries the source, either a local file read at once or a web request
 * that finishes later in a callback. All of these go through Apply(), which swaps in the new
 * values only if the text parses to a JSON object. Lookups made before a fetch completes therefore
 * see the cached values.
 */
#include "platform/store/RemoteSettings.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/core/Debug.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebFetch.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataFolders.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/JsonFileImpl.h"

namespace sf {
namespace {

using nlohmann::json;

struct State {
  json values = json::object();
  bool fetched = false;
  std::shared_ptr<WebRequest> fetch;
};

State& S() {
  static State s;
  return s;
}

std::string CachePath() { return DataFolders::DataFile(RemoteSettings::kCacheFile); }

// Remote settings are a handful of flags: a source larger than this is not one, whether it is
// fetched or read from a file.
constexpr std::size_t kMaxBytes = 256 * 1024;

// Takes `text` as the new values when it holds a JSON object; `origin` names it in the log.
bool Apply(const std::string& text, const std::string& origin, bool writeCache) {
  std::string reason;
  auto j = detail::ParseJsonText(text, reason);
  if (j && !j->is_object()) reason = std::string("holds ") + detail::JsonKindName(*j) + " instead of a JSON object";
  if (!j || !j->is_object()) {
    Debug::LogError("Remote settings from " + origin + " " + reason + "; the values in use are kept.");
    return false;
  }
  // Replaces the whole set without merging: a key the cache had but the new source lacks goes back
  // to the caller's default.
  S().values = std::move(*j);
  if (writeCache) {
    std::string why;
    // The values are already in use here, so a failed cache write costs only the copy for the next
    // start and Apply() still returns true.
    if (!WriteFileAtomically(CachePath(), text, why))
      Debug::LogWarning("Remote settings cache not saved: " + why + ". The game goes on without it.");
  }
  return true;
}

void LoadCache() {
  std::string path = CachePath();
  std::string reason;
  auto text = detail::ReadTextFile(path, reason, kMaxBytes);
  if (!text) return;  // no cache yet: the defaults answer
  Apply(*text, "the cache " + path, false);
}

const json* Find(const std::string& key) {
  auto& v = S().values;
  auto it = v.find(key);
  // A JSON null counts as missing, so the getters return their default without a warning. The
  // pointer refers into the current values and lasts only until the next Apply() or Reset().
  return it == v.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

void RemoteSettings::Start(const std::string& source) {
  // Must come before LoadCache(): without a usable cache, values from an earlier Start() would
  // otherwise stay in use.
  Reset();
  LoadCache();
  if (source.empty()) return;

  if (!WebFetch::IsAllowedAddress(source)) {
    if (source.find("://") != std::string::npos) {
      Debug::LogError("Remote settings source is neither an http(s) address nor a file path; the cached values are used.");
      return;
    }
    std::string reason;
    auto text = detail::ReadTextFile(source, reason, kMaxBytes);
    if (!text) {
      Debug::LogError("Remote settings file " + source + " " + reason + "; the cached values are used.");
      return;
    }
    if (Apply(*text, source, true)) S().fetched = true;
    return;
  }

  if (!Reachability::IsReachable()) {
    Debug::Log("Remote settings: the device is offline; the cached values are used.");
    return;
  }
  WebFetchOptions options;
  options.maxBytes = kMaxBytes;
  options.totalTimeoutMs = 15000;
  S().fetch = WebFetch::Get(source, [](WebRequest& req) {
    // Runs on the main thread; the request stays alive while it runs.
    if (!req.error().empty()) {
      Debug::LogWarning("Remote settings fetch failed (" + req.error() + "); the cached values are used.");
    } else if (Apply(req.text(), "the remote address", true)) {
      S().fetched = true;
    }
    // Releases the handle only if it is still this request's, so a late callback cannot drop the
    // fetch of a newer Start().
    if (S().fetch.get() == &req) S().fetch.reset();
  }, options);
}

void RemoteSettings::StartFromDeployment() { Start(DeploymentSettings::Current().remoteSettingsSource); }

int RemoteSettings::GetInt(const std::string& key, int defaultValue) {
  const json* v = Find(key);
  if (!v) return defaultValue;
  if (v->is_number_integer()) {
    // Clamping before the cast keeps huge values out of range: 18446744073709551615 would
    // otherwise become -1 and pass the check below.
    long long n = v->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(v->get<unsigned long long>(), LLONG_MAX))
                                          : v->get<long long>();
    if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
  }
  Debug::LogWarning("Remote setting \"" + key + "\" is " + detail::JsonKindName(*v) +
                    ", not a whole number that fits; the default is used.");
  return defaultValue;
}

bool RemoteSettings::GetBool(const std::string& key, bool defaultValue) {
  const json* v = Find(key);
  if (!v) return defaultValue;
  // Nothing is converted: 1 or "true" gives the default and a warning.
  if (v->is_boolean()) return v->get<bool>();
  Debug::LogWarning("Remote setting \"" + key + "\" is " + detail::JsonKindName(*v) +
                    ", not true/false; the default is used.");
  return defaultValue;
}

bool RemoteSettings::HasKey(const std::string& key) { return Find(key) != nullptr; }

bool RemoteSettings::IsFetched() { return S().fetched; }

bool RemoteSettings::IsFetching() { return S().fetch != nullptr; }

void RemoteSettings::Reset() {
  S().fetch.reset();
  S().values = json::object();
  S().fetched = false;
}

}  // namespace sf
