#pragma once
// An event of a simulated ad SDK object (loaded, failed to load, closed, ...) that game code
// subscribes handlers to. The SDK raises it on the thread its settings name, main or another
// one, so a handler that touches game state must check MainThreadQueue::IsMainThread() and post
// itself to the main thread when it is not there.
//
// Handlers are added and cleared on the main thread; Raise() copies the list first, so a handler
// may add or clear handlers of the same event.
#include <functional>
#include <utility>
#include <vector>

namespace sf {

template <class... Args>
class AdEvent {
public:
  using Handler = std::function<void(Args...)>;

  /// Subscribes `handler`; it is called once per raise, after the handlers added before it.
  void Add(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  /// Removes every handler (an ad object that is destroyed clears its events).
  void Clear() { handlers_.clear(); }
  /// Number of handlers subscribed.
  size_t size() const { return handlers_.size(); }

  /// Calls every handler with `args`. The SDK calls this; game code does not.
  void Raise(Args... args) const {
    const std::vector<Handler> copy = handlers_;
    for (const Handler& h : copy) h(args...);
  }

private:
  std::vector<Handler> handlers_;
};

}  // namespace sf
