#pragma once
// Everything that differs between deployments of the game and must never be built into the code:
// ad identifiers, the ad SDK key, store and page addresses, the ping target, the web-probe page,
// the promotion descriptor addresses, the app's package identifier, where remote settings come
// from, and how the simulated ad networks behave.
//
// Read at start from data/deployment.json (found with GameDataPath). A file given with
// --config FILE is laid over it: its keys replace those of the shipped file, objects are merged
// key by key, so a test config only names what it changes. A missing or malformed file is logged
// and the game goes on with what is left (at worst the empty defaults below).
//
// The SDK key is a secret: nothing here writes it, or any part of a settings file, to the log.
#include <map>
#include <string>
#include <vector>

namespace sf {

/// Whether a simulated ad network has an ad to give when one is requested.
enum class AdFill {
  Always,       ///< every load succeeds
  Never,        ///< every load fails ("no fill")
  Probability,  ///< each load succeeds with AdKindBehaviour::fillProbability
};

/// How a shown rewarded ad ends.
enum class AdOutcome { Finished, Skipped, Failed };

/// Which thread a simulated network calls its callbacks on. Real SDKs often call from their own
/// thread; the game must pass such reports to the main thread itself.
enum class AdCallbackThread { Main, Other };

/// Behaviour of one ad kind (banner, interstitial, rewarded, ...) of one simulated network.
/// JSON: {"fill": "always" | "never" | 0.25, "loadDelay": 0.5, "rewardedOutcome": "finished" |
/// "skipped" | "failed", "callbacks": "main" | "other", "showSeconds": 3}
struct AdKindBehaviour {
  AdFill fill = AdFill::Always;
  double fillProbability = 1.0;  ///< chance 0..1 that a load fills, when fill is Probability
  double loadDelaySeconds = 0.5; ///< seconds from a load request to its loaded/failed report
  AdOutcome rewardedOutcome = AdOutcome::Finished;  ///< how a rewarded ad of this kind ends
  AdCallbackThread callbacks = AdCallbackThread::Main;
  double showSeconds = 3.0;      ///< seconds a shown ad stays up before it closes by itself
};

/// One ad network's settings. JSON: {"ids": {"<kind>": "<identifier>", ...}, "sdkKey": "...",
/// "behaviour": {"<kind>": {AdKindBehaviour}, "default": {AdKindBehaviour}}}
struct AdNetworkSettings {
  /// Ad identifiers by kind. Kinds in use: "app", "banner", "interstitial", "rewarded", "native",
  /// "testDevice" (admob); "game" (videonet).
  std::map<std::string, std::string> ids;
  /// The network's SDK key (applovin). Secret: never log it.
  std::string sdkKey;
  /// Simulated behaviour by ad kind or placement; "default" applies to kinds not listed.
  std::map<std::string, AdKindBehaviour> behaviour;

  /// The identifier for `kind`, or "" when the deployment gives none.
  std::string Id(const std::string& kind) const;
  /// The behaviour for `kind`: its own entry, else "default", else AdKindBehaviour{}.
  AdKindBehaviour Behaviour(const std::string& kind) const;
};

class DeploymentSettings {
public:
  /// The running app's package identifier, e.g. "com.shiftform.game" (key "packageId").
  std::string packageId;
  /// Web address of the store's app-details page; the app's id goes into its "id" query value
  /// (key "storeAppDetailsUrl").
  std::string storeAppDetailsUrl;
  /// The developer's page in the store (key "developerPageUrl").
  std::string developerPageUrl;
  /// The privacy-policy page (key "privacyPolicyUrl").
  std::string privacyPolicyUrl;
  /// IPv4 address in dotted-decimal text that the connectivity check pings (key "pingTarget").
  std::string pingTarget;
  /// Plain-http page loaded by the blocking web probe (key "webProbeUrl").
  std::string webProbeUrl;
  /// Promotion descriptor address by card: "SelfCrossPromo", "GameLink2", "GameLink3",
  /// "IconLink" (key "promoDescriptorUrls").
  std::map<std::string, std::string> promoDescriptorUrls;
  /// Where remote settings come from: an http(s) address, or a file path (a relative path is taken
  /// from the folder of the settings file that named it). Empty: no remote settings
  /// (key "remoteSettingsSource").
  std::string remoteSettingsSource;
  /// True makes the device report "not reachable" whatever its interfaces say (key "forceOffline").
  bool forceOffline = false;
  /// Ad networks by name: "admob", "applovin", "videonet" (key "ads").
  std::map<std::string, AdNetworkSettings> adNetworks;

  /// The files these settings were read from, in the order they were applied.
  std::vector<std::string> sources;

  /// Settings of the named network; an empty one when the deployment does not name it.
  const AdNetworkSettings& Network(const std::string& name) const;
  /// Descriptor address of a promotion card, or "".
  std::string PromoDescriptorUrl(const std::string& card) const;
  /// The store's web page of app `id` (storeAppDetailsUrl with "id" set, percent-encoded), or ""
  /// when the settings name no store address or `id` is empty. This game's own page is
  /// StorePageOf(packageId).
  std::string StorePageOf(const std::string& id) const;

  /// Reads data/deployment.json and, when `configOverride` is not empty, lays that file over it;
  /// the result becomes Current(). Problems are logged, never thrown.
  static void Load(const std::string& configOverride = "");
  /// Reads only the given file (no shipped file underneath). Problems are logged and the
  /// defaults kept for what could not be read.
  static DeploymentSettings FromFile(const std::string& path);
  /// Builds settings from JSON text; `origin` names it in log lines and is the base folder for a
  /// relative remote-settings path.
  static DeploymentSettings FromText(const std::string& text, const std::string& origin);

  /// The settings in use. Empty defaults until Load() or SetCurrent() runs.
  static const DeploymentSettings& Current();
  static void SetCurrent(DeploymentSettings settings);

private:
  static DeploymentSettings& CurrentRef();
};

}  // namespace sf
