#pragma once
// Private to WebFetch.cpp and WebRequest.cpp: what a request and the worker thread share.
// The worker holds the transfer, never the request, so a request can go away at any time.
#include <atomic>
#include <memory>
#include <string>

#include "platform/net/WebFetch.h"

namespace sf::detail {

struct WebTransfer {
  std::string url;
  std::string filePath;  ///< empty: keep the body in memory
  WebFetchOptions options;
  std::atomic<bool> abandoned{false};  ///< set when the request is dropped or cancelled
  std::weak_ptr<WebRequest> request;   ///< locked on the main thread only, to deliver the result
  int tapeId = 0;                      ///< the request's number in the session's NetworkTape

  /// Hands a result to the main thread as an arrival; it reaches the request there unless the
  /// request was dropped or cancelled by then. Safe from any thread.
  static void Deliver(std::shared_ptr<WebTransfer> t, std::string error, long status, std::string body);
  /// The same, on the main thread now: the result is recorded (when the session is) and reaches
  /// the request.
  static void Arrive(const std::shared_ptr<WebTransfer>& t, std::string error, long status, std::string body);
  /// True while the request still wants its result.
  bool Wanted() const { return !abandoned.load() && !request.expired(); }
};

}  // namespace sf::detail
