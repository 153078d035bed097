#pragma once
// Runs a timed sequence that produces a value on a behaviour, and keeps that value for whoever
// waits for it:
//
//   SequenceWithData<bool> fetch(this, downloadImage(i));
//   co_await fetch.Wait();
//   if (!fetch.result.value_or(false)) ...
//
// The run belongs to `owner`: deactivating or removing it stops the run (and the sequence that
// waits, which runs on the same owner). Copies share one run.
#include <memory>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"

namespace promo {

template <class T>
class SequenceWithData {
public:
  SequenceWithData(sf::Behaviour* owner, sf::Co<T> target) : state_(std::make_shared<State>()) {
    sequence = owner->StartCoroutine(Run(state_, std::move(target)));
  }

  /// The wrapper's own run, for StopCoroutine.
  sf::CoroutineHandle sequence;
  /// The value the wrapped sequence produced; none until it has ended.
  const std::optional<T>& result() const { return state_->result; }
  /// True once the wrapped sequence has ended.
  bool done() const { return state_->done; }
  /// Waits until the wrapped sequence has ended.
  sf::detail::WaitAwaiter Wait() const {
    auto state = state_;
    return sf::WaitUntil([state] { return state->done; });
  }

private:
  struct State {
    std::optional<T> result;
    bool done = false;
  };
  static sf::Co<void> Run(std::shared_ptr<State> state, sf::Co<T> target) {
    state->result = co_await std::move(target);
    state->done = true;
  }
  std::shared_ptr<State> state_;
};

}  // namespace promo
