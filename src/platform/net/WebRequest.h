#pragma once
// One web fetch, as the game sees it. Made by WebFetch::Get / DownloadToFile and shared through
// std::shared_ptr: whoever holds a pointer can poll isDone() each frame (a timed sequence waits on
// it) or be called back once.
//
// The result arrives on the main thread, through MainThreadQueue, so isDone() turns true and the
// callback runs only inside MainThreadQueue::RunPending() - never in the middle of a behaviour.
//
// When the last pointer to a request is dropped before it completes, the transfer is abandoned:
// the worker stops it, removes any half-written file and delivers nothing, so a callback that
// captured a destroyed owner is never called.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Coroutine.h"

namespace sf {

namespace detail {
struct WebTransfer;
}

class WebRequest {
  struct Key {};  // only WebFetch makes requests

public:
  using Callback = std::function<void(WebRequest&)>;

  WebRequest(Key, std::string url, std::string filePath);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  /// The address asked for.
  const std::string& url() const { return url_; }
  /// True once the result has been delivered on the main thread (success or failure).
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  /// Empty on success; otherwise why the fetch failed, in words ("HTTP 404", "Timeout was
  /// reached: ...", "only http and https addresses can be fetched"). Set when isDone().
  const std::string& error() const { return error_; }
  /// The HTTP status of the last response (after redirects), or 0 when none arrived.
  long status() const { return status_; }
  /// The body as text (the bytes as received; no decoding). Empty for DownloadToFile and for a
  /// transfer that broke off; an error status (404) keeps the body the server sent.
  const std::string& text() const { return body_; }
  /// The body as bytes (images). Empty for DownloadToFile.
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
  }
  /// The file a DownloadToFile request writes; it exists (complete) only after a success.
  const std::string& filePath() const { return filePath_; }

  /// Calls `fn` once on the main thread when the request completes; at once if it already has.
  /// Replaces an earlier callback.
  void OnDone(Callback fn);
  /// Abandons the transfer now: no result, no callback; isDone() stays false.
  void Cancel();

private:
  friend class WebFetch;
  friend struct detail::WebTransfer;
  void Finish(std::string error, long status, std::string body);

  std::string url_;
  std::string filePath_;
  std::atomic<bool> done_{false};
  std::string error_;
  long status_ = 0;
  std::string body_;
  Callback callback_;
  std::shared_ptr<detail::WebTransfer> transfer_;
};

/// Lets a timed sequence wait for a fetch: `co_await WaitForRequest(request);`. The wait ends in
/// the sequence step of the frame in which the result arrived.
inline detail::WaitAwaiter WaitForRequest(std::shared_ptr<WebRequest> request) {
  return WaitUntil([request] { return !request || request->isDone(); });
}

}  // namespace sf
