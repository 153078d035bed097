/*
 * Turns the JSON deployment settings into typed values and holds the current set for the process.
 * Load reads the shipped file, lays the override file over it and converts the merged object;
 * FromText and FromFile convert a single source and leave the current settings alone. Conversion
 * goes through Reader, which keeps a field's default when its key is missing, null or of the wrong
 * kind, so one bad value costs only itself. SetCurrent assigns into one static object without a
 * lock, so a reference obtained from Current shows the new content afterwards.
 */
#include "platform/store/DeploymentSettings.h"

#include <filesystem>
#include <optional>

#include "platform/core/Debug.h"
#include "platform/net/OpenAddress.h"
#include "platform/store/GameData.h"
#include "platform/store/JsonFileImpl.h"

namespace sf {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Reads typed values out of one object of the settings, warning about values of the wrong kind
// by their key path only: the value itself may be a secret.
class Reader {
public:
  Reader(const json& obj, std::string origin, std::string path)
      : obj_(obj), origin_(std::move(origin)), path_(std::move(path)) {}

  const json* Find(const char* key) const {
    auto it = obj_.find(key);
    // An explicit null counts as a missing key: the default stays and no warning is logged.
    return it == obj_.end() || it->is_null() ? nullptr : &*it;
  }

  void Warn(const char* key, const std::string& wanted, const json& got) const {
    Debug::LogWarning("Deployment settings " + origin_ + ": \"" + Path(key) + "\" should be " +
                      wanted + " but is " + detail::JsonKindName(got) + "; the default is kept.");
  }

  // Nested readers pass this on as their own path, so it grows from "ads" to "ads.admob" to
  // "ads.admob.behaviour" and a warning names the full place.
  std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

  void Text(const char* key, std::string& out) const {
    if (const json* v = Find(key)) {
      if (v->is_string()) out = v->get<std::string>();
      else Warn(key, "a text", *v);
    }
  }

  void Flag(const char* key, bool& out) const {
    if (const json* v = Find(key)) {
      if (v->is_boolean()) out = v->get<bool>();
      else Warn(key, "true or false", *v);
    }
  }

  void Seconds(const char* key, double& out) const {
    if (const json* v = Find(key)) {
      // Whole numbers count as well as decimals; a negative number is refused like a value of the
      // wrong kind.
      if (v->is_number() && v->get<double>() >= 0.0) out = v->get<double>();
      else Warn(key, "a number of seconds (0 or more)", *v);
    }
  }

  void TextMap(const char* key, std::map<std::string, std::string>& out) const {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_object()) return Warn(key, "an object", *v);
    for (auto& [name, value] : v->items()) {
      // Only the bad entry is dropped. The temporary Reader over the inner object puts the map's
      // own key into the path, as in "ads.admob.ids.banner".
      if (value.is_string()) out[name] = value.get<std::string>();
      else Reader(*v, origin_, Path(key)).Warn(name.c_str(), "a text", value);
    }
  }

  // A choice among fixed words; the word list goes into the warning.
  template <typename E>
  void Word(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> words,
            const std::string& wanted) const {
    const json* v = Find(key);
    if (!v) return;
    // The comparison is case-sensitive. An unlisted word falls through to the same warning as a
    // value that is no text, and `out` keeps what it had.
    if (v->is_string()) {
      for (auto& [word, value] : words)
        if (v->get<std::string>() == word) {
          out = value;
          return;
        }
    }
    Warn(key, wanted, *v);
  }

  const json& obj() const { return obj_; }
  const std::string& origin() const { return origin_; }

private:
  // Held by reference, so the JSON object must outlive the Reader.
  const json& obj_;
  std::string origin_;
  std::string path_;
};

// `b` arrives holding the values to start from, and each valid key overwrites its own field, so
// keys left out inherit.
AdKindBehaviour ReadBehaviour(const Reader& r, AdKindBehaviour b) {
  if (const json* fill = r.Find("fill")) {
    if (fill->is_string() && *fill == "always") {
      b.fill = AdFill::Always;
    } else if (fill->is_string() && *fill == "never") {
      // The range includes both ends: 0.25 selects Probability with 0.25, whereas 1.5 or
      // "sometimes" only warns and leaves the inherited fill.
      b.fill = AdFill::Never;
    } else if (fill->is_number() && fill->get<double>() >= 0.0 && fill->get<double>() <= 1.0) {
      b.fill = AdFill::Probability;
      b.fillProbability = fill->get<double>();
    } else {
      r.Warn("fill", "\"always\", \"never\" or a probability from 0 to 1", *fill);
    }
  }
  r.Seconds("loadDelay", b.loadDelaySeconds);
  r.Seconds("showSeconds", b.showSeconds);
  r.Word("rewardedOutcome", b.rewardedOutcome,
         {{"finished", AdOutcome::Finished}, {"skipped", AdOutcome::Skipped}, {"failed", AdOutcome::Failed}},
         "\"finished\", \"skipped\" or \"failed\"");
  r.Word("callbacks", b.callbacks, {{"main", AdCallbackThread::Main}, {"other", AdCallbackThread::Other}},
         "\"main\" or \"other\"");
  return b;
}

AdNetworkSettings ReadNetwork(const Reader& r) {
  AdNetworkSettings n;
  r.TextMap("ids", n.ids);
  r.Text("sdkKey", n.sdkKey);
  const json* beh = r.Find("behaviour");
  if (!beh) return n;
  if (!beh->is_object()) {
    r.Warn("behaviour", "an object", *beh);
    return n;
  }
  Reader br(*beh, r.origin(), r.Path("behaviour"));
  // "default" first, so that the kinds listed start from it.
  AdKindBehaviour base;
  if (const json* d = br.Find("default")) {
    if (d->is_object()) base = ReadBehaviour(Reader(*d, r.origin(), br.Path("default")), base);
    else br.Warn("default", "an object", *d);
    // Stored even when "default" is not an object; the entry then holds the built-in defaults.
    n.behaviour["default"] = base;
  }
  // With a loadDelay of 2 in "default" and only a fill of "never" in another kind, that kind ends
  // up with both. A kind that is not an object gets no entry, so lookups for it fall back to
  // "default".
  for (auto& [kind, value] : beh->items()) {
    if (kind == "default") continue;
    if (!value.is_object()) {
      br.Warn(kind.c_str(), "an object", value);
      continue;
    }
    n.behaviour[kind] = ReadBehaviour(Reader(value, r.origin(), br.Path(kind.c_str())), base);
  }
  return n;
}

DeploymentSettings FromJson(const json& root, const std::string& origin, const fs::path& baseDir) {
  DeploymentSettings s;
  if (!root.is_object()) {
    Debug::LogError("Deployment settings " + origin + " should hold a JSON object but holds " +
                    detail::JsonKindName(root) + "; built-in defaults are used.");
    return s;
  }
  Reader r(root, origin, "");
  r.Text("packageId", s.packageId);
  r.Text("storeAppDetailsUrl", s.storeAppDetailsUrl);
  r.Text("developerPageUrl", s.developerPageUrl);
  r.Text("privacyPolicyUrl", s.privacyPolicyUrl);
  r.Text("pingTarget", s.pingTarget);
  r.Text("webProbeUrl", s.webProbeUrl);
  r.TextMap("promoDescriptorUrls", s.promoDescriptorUrls);
  r.Text("remoteSettingsSource", s.remoteSettingsSource);
  r.Flag("forceOffline", s.forceOffline);

  auto& src = s.remoteSettingsSource;
  // Text containing "://" is taken as an address and stays as written. A relative path is joined
  // to baseDir and tidied: "../live/remote.json" with the base /opt/game/data becomes
  // /opt/game/live/remote.json.
  bool isAddress = src.find("://") != std::string::npos;
  if (!src.empty() && !isAddress && fs::path(src).is_relative() && !baseDir.empty())
    src = (baseDir / src).lexically_normal().string();

  if (const json* ads = r.Find("ads")) {
    if (!ads->is_object()) {
      r.Warn("ads", "an object", *ads);
    } else {
      Reader ar(*ads, origin, "ads");
      for (auto& [name, value] : ads->items()) {
        if (value.is_object()) s.adNetworks[name] = ReadNetwork(Reader(value, origin, ar.Path(name.c_str())));
        else ar.Warn(name.c_str(), "an object", value);
      }
    }
  }
  return s;
}

std::optional<json> ReadSettingsFile(const std::string& path) {
  std::string reason;
  auto j = detail::ReadJsonFile(path, reason);
  if (!j) {
    Debug::LogError("Deployment settings file " + path + " " + reason +
                    "; its values are not used. Fix or replace the file.");
    return std::nullopt;
  }
  // Checked before any merging, because a merge patch that is not an object replaces the whole
  // target instead of changing parts of it.
  if (!j->is_object()) {
    Debug::LogError("Deployment settings file " + path + " should hold a JSON object but holds " +
                    detail::JsonKindName(*j) + "; its values are not used.");
    return std::nullopt;
  }
  return j;
}

fs::path FolderOf(const std::string& path) {
  std::error_code ec;
  // Made absolute first, since the parent of a bare name such as "deployment.json" is an empty
  // path.
  fs::path abs = fs::absolute(path, ec);
  return (ec ? fs::path(path) : abs).parent_path();
}

}  // namespace

std::string AdNetworkSettings::Id(const std::string& kind) const {
  auto it = ids.find(kind);
  return it == ids.end() ? std::string() : it->second;
}

AdKindBehaviour AdNetworkSettings::Behaviour(const std::string& kind) const {
  // An exact entry is returned whole, without looking at "default" again: ReadNetwork has already
  // filled its gaps from there.
  if (auto it = behaviour.find(kind); it != behaviour.end()) return it->second;
  if (auto it = behaviour.find("default"); it != behaviour.end()) return it->second;
  return {};
}

const AdNetworkSettings& DeploymentSettings::Network(const std::string& name) const {
  // A static empty entry lets an unknown name get a valid reference too, with no identifiers and
  // no behaviours.
  static const AdNetworkSettings none;
  auto it = adNetworks.find(name);
  return it == adNetworks.end() ? none : it->second;
}

std::string DeploymentSettings::StorePageOf(const std::string& id) const {
  // Without a base address or an identifier there is no page to point at, and the caller gets an
  // empty text.
  if (storeAppDetailsUrl.empty() || id.empty()) return {};
  return OpenAddress::WithQuery(storeAppDetailsUrl, {{"id", id}});
}

std::string DeploymentSettings::PromoDescriptorUrl(const std::string& card) const {
  auto it = promoDescriptorUrls.find(card);
  return it == promoDescriptorUrls.end() ? std::string() : it->second;
}

DeploymentSettings DeploymentSettings::FromText(const std::string& text, const std::string& origin) {
  std::string reason;
  auto j = detail::ParseJsonText(text, reason);
  if (!j) {
    Debug::LogError("Deployment settings " + origin + " " + reason + "; built-in defaults are used.");
    return {};
  }
  // The origin serves as a path here as well as a label: a relative remoteSettingsSource is
  // resolved against its folder, which for a plain label is the working directory.
  return FromJson(*j, origin, FolderOf(origin));
}

DeploymentSettings DeploymentSettings::FromFile(const std::string& path) {
  auto j = ReadSettingsFile(path);
  if (!j) return {};
  DeploymentSettings s = FromJson(*j, path, FolderOf(path));
  s.sources = {path};
  return s;
}

void DeploymentSettings::Load(const std::string& configOverride) {
  // Starts as an empty object, so that when neither file can be used the conversion still succeeds
  // and yields the defaults.
  json merged = json::object();
  std::vector<std::string> sources;
  fs::path remoteBase;

  std::string shipped = GameDataPath("deployment.json");
  if (shipped.empty()) {
    std::string searched;
    for (const auto& d : GameDataFolders()) searched += (searched.empty() ? "" : ", ") + d;
    Debug::LogError("Deployment settings file deployment.json was not found (searched " + searched +
                    "); set SHIFTFORM_DATA_DIR to the game's data folder. Built-in defaults are used.");
  } else if (auto j = ReadSettingsFile(shipped)) {
    merged = std::move(*j);
    sources.push_back(shipped);
    remoteBase = FolderOf(shipped);
  }

  if (!configOverride.empty()) {
    if (auto j = ReadSettingsFile(configOverride)) {
      // The remote-settings path is relative to the file that names it.
      if (j->contains("remoteSettingsSource")) remoteBase = FolderOf(configOverride);
      // The patch goes key by key through nested objects: an override holding only "forceOffline"
      // leaves the shipped "ads" as they were. A null in the override removes the shipped key,
      // which brings its default back.
      merged.merge_patch(*j);
      sources.push_back(configOverride);
    }
  }

  std::string origin;
  for (const auto& s : sources) origin += (origin.empty() ? "" : " + ") + s;
  DeploymentSettings s = FromJson(merged, origin.empty() ? "(none)" : origin, remoteBase);
  s.sources = sources;
  if (!sources.empty()) Debug::Log("Deployment settings read from " + origin);
  // Reached even when no file could be read, in which case the defaults replace whatever was
  // current before.
  SetCurrent(std::move(s));
}

DeploymentSettings& DeploymentSettings::CurrentRef() {
  // Built on first use, so code that runs during static initialisation already finds default
  // settings here.
  static DeploymentSettings current;
  return current;
}

const DeploymentSettings& DeploymentSettings::Current() { return CurrentRef(); }

void DeploymentSettings::SetCurrent(DeploymentSettings settings) { CurrentRef() = std::move(settings); }

}  // namespace sf
