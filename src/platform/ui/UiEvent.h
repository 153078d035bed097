#pragma once
// What a button, slider or toggle calls when used: code listeners, and calls of a named operation
// on a behaviour (which follow template copies: a button copied from a template calls the copy's
// behaviour, not the template's).
#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace sf {

template <class... Args>
class UiEvent {
public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  /// Calls `method` on `target` (a registered operation) with the event's value, if any.
  void AddCall(Behaviour* target, std::string method) { calls_.push_back({Ref<Behaviour>(target), std::move(method), {}}); }
  /// Calls `method` on `target` with a fixed argument instead of the event's value.
  void AddCall(Behaviour* target, std::string method, std::any argument) {
    calls_.push_back({Ref<Behaviour>(target), std::move(method), std::move(argument)});
  }
  void RemoveAllListeners() {
    listeners_.clear();
    calls_.clear();
  }
  size_t ListenerCount() const { return listeners_.size() + calls_.size(); }

  /// Calls everything registered, in the order added. Listeners added while it runs wait for the
  /// next time.
  void Invoke(Args... args) {
    const auto listeners = listeners_;
    const auto calls = calls_;
    for (const Entry& e : listeners) e.fn(args...);
    for (const Call& c : calls) {
      Behaviour* target = c.target.get();
      if (!target) {
        Debug::LogWarning("UI event: the behaviour its '" + c.method + "' call was meant for has been removed.");
        continue;
      }
      if (!target->gameObject() || !target->gameObject()->activeInHierarchy()) continue;
      std::any arg = c.argument;
      if constexpr (sizeof...(Args) == 1) {
        if (!arg.has_value()) arg = std::any(args...);
      }
      if (!target->CallMethod(c.method, arg))
        Debug::LogWarning("UI event: '" + target->name() + "' has no operation '" + c.method + "' to call.");
    }
  }

private:
  struct Entry {
    int id;
    Listener fn;
  };
  struct Call {
    Ref<Behaviour> target;
    std::string method;
    std::any argument;
  };
  std::vector<Entry> listeners_;
  std::vector<Call> calls_;
  int nextId_ = 1;
};

}  // namespace sf
