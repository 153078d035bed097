#pragma once
// Web fetches over http and https. Transfers run on one worker thread (libcurl); results come back
// on the main thread (see WebRequest). Any other scheme (file, ftp, ...) is refused, also as the
// target of a redirect, so text from a downloaded descriptor can never make the game read local
// files or talk other protocols.
//
// In a session being recorded every result is kept in the NetworkTape; in a replay of one
// nothing goes to the network and the recorded results come back instead.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

namespace sf {

/// Bounds of one fetch. The defaults suit small settings files and icons.
struct WebFetchOptions {
  long connectTimeoutMs = 10000;        ///< milliseconds to set up the connection
  long totalTimeoutMs = 30000;          ///< milliseconds for the whole transfer, redirects included
  std::size_t maxBytes = 8 * 1024 * 1024;  ///< largest body accepted; a larger one fails the fetch
  int maxRedirects = 5;                 ///< redirects followed (to http/https only); more fail it
};

/// Outcome of the blocking probe: the HTTP status, or why no response came.
struct WebProbeResult {
  long status = 0;     ///< HTTP status of the response, 0 when none arrived
  std::string error;   ///< empty when a response arrived (whatever its status)
  bool responded() const { return error.empty(); }
};

class WebFetch {
public:
  /// Starts fetching `url` into memory. `onDone` (optional) runs on the main thread when it
  /// completes. Never returns null; a refused address completes with an error.
  static std::shared_ptr<WebRequest> Get(const std::string& url, WebRequest::Callback onDone = {},
                                         const WebFetchOptions& options = {});
  /// Starts fetching `url` into the file `path`: the body goes to a temporary file in the same
  /// folder, which is renamed over `path` only when the whole body arrived with a 2xx status.
  /// A failed or abandoned download leaves `path` as it was.
  static std::shared_ptr<WebRequest> DownloadToFile(const std::string& url, const std::string& path,
                                                    WebRequest::Callback onDone = {},
                                                    const WebFetchOptions& options = {});
  /// Asks `url` on the calling thread and returns its HTTP status as soon as the final response's
  /// headers are in (redirects are followed; the body is never read). For the connectivity
  /// probe; it blocks for up to options.totalTimeoutMs.
  static WebProbeResult Probe(const std::string& url, const WebFetchOptions& options = {});

  /// True for addresses this class will fetch: "http://..." or "https://..." (any letter case).
  static bool IsAllowedAddress(const std::string& url);
  /// Transfers the worker is running or has queued (abandoned ones leave within ~100 ms).
  static int ActiveTransfers();
  /// Stops the worker, abandoning what is still running (those requests never complete). It
  /// starts again on the next fetch. The frame loop calls this before main() returns, so no
  /// transfer finishes while the program's statics are being torn down; it also runs by itself at
  /// exit.
  static void Shutdown();

private:
  static std::shared_ptr<WebRequest> Start(const std::string& url, const std::string& path, bool download,
                                           WebRequest::Callback onDone, const WebFetchOptions& options);
  static WebProbeResult AskNetwork(const std::string& url, const WebFetchOptions& options);
};

}  // namespace sf
