#pragma once
// The "player caught" notification of the attack behaviours: raised every frame in which their
// search finds the player, so that the patrol beside them stops at once.
#include <functional>
#include <utility>
#include <vector>

/// A handler of the notification: no arguments, no result.
using playerCatched = std::function<void()>;

/// The event an attack behaviour raises. Handlers are kept in subscription order and called
/// synchronously. A copy (an enemy made from a template) starts with no handlers, because the
/// handlers of the original belong to the original's patrol.
class PlayerCaughtEvent {
public:
  using Token = int;

  PlayerCaughtEvent() = default;
  PlayerCaughtEvent(const PlayerCaughtEvent&) {}
  PlayerCaughtEvent& operator=(const PlayerCaughtEvent&) { return *this; }

  /// Subscribes; the token removes the handler again.
  Token Add(playerCatched handler) {
    handlers_.emplace_back(++lastToken_, std::move(handler));
    return lastToken_;
  }
  void Remove(Token token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
  }
  bool HasSubscribers() const { return !handlers_.empty(); }
  int SubscriberCount() const { return static_cast<int>(handlers_.size()); }
  /// Calls every handler (a handler that unsubscribes during the call does not disturb the rest).
  void Invoke() const {
    for (size_t i = 0; i < handlers_.size(); ++i) {
      playerCatched h = handlers_[i].second;  // a handler may unsubscribe itself while it runs
      if (h) h();
    }
  }

private:
  std::vector<std::pair<Token, playerCatched>> handlers_;
  Token lastToken_ = 0;
};
