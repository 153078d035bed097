#pragma once
// Flags and numbers the operator can change without a new build ("AdPriority0", "BannerView",
// ...): one JSON object, read from a file or fetched from an address given in the deployment
// settings. Every good copy is kept in the data folder (remote_settings.json) and that cache
// answers until a fresh copy arrives, and all run long when the device is offline.
//
// A value that is missing, or of the wrong kind, gives the caller's default. A source that
// cannot be read or does not hold a JSON object is logged and changes nothing: the values already
// in use (the cache, or the defaults) stay. Main thread only.
#include <string>

namespace sf {

class RemoteSettings {
public:
  /// Name of the cache file in the data folder.
  static constexpr const char* kCacheFile = "remote_settings.json";

  /// Loads the cache, then the source: a file path is read now; an http(s) address is fetched in
  /// the background when the device is reachable (its values replace the cached ones when the
  /// fetch completes on the main thread). An empty source uses the cache only.
  static void Start(const std::string& source);
  /// Start() with the deployment settings' "remoteSettingsSource".
  static void StartFromDeployment();

  /// The whole-number value of `key`, or `defaultValue` when it is missing or not a whole number
  /// that fits an int.
  static int GetInt(const std::string& key, int defaultValue);
  /// The true/false value of `key`, or `defaultValue` when it is missing or not true/false.
  static bool GetBool(const std::string& key, bool defaultValue);
  /// True when `key` has a value of any kind.
  static bool HasKey(const std::string& key);

  /// True once values from the source itself (not only the cache) are in use in this run.
  static bool IsFetched();
  /// True while a fetch from an address is running.
  static bool IsFetching();

  /// Forgets the values in memory and abandons a running fetch (the cache file stays). Tests.
  static void Reset();
};

}  // namespace sf
