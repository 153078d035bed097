#pragma once
// The reward code and the reward dispatcher: the one place where every ad network's "reward
// earned" report turns into a payout.
//
// A screen stores its code in `value` just before it asks for a rewarded video; whichever network
// later reports an earned reward calls RewardedAdWatched(), which pays the reward that belongs to
// the code stored last (the code is not cleared: two reports pay twice).
//
// Codes and the screens that pay them: 1 player selection (free coins), 2 level selection (open
// a level), 4 game type (free mode), 5/6/7 store packs 1/2/3, 8 store free coins. Each screen
// plugs its handler in with SetRewardHandler(code, ...) when it starts, calling itself through
// its class-wide Instance, and takes it out again when it goes. A handler may name the screen it
// pays into: once that screen is gone (its scene unloaded), the reward is dropped with a log line
// instead of being paid into nothing. Any other code (0 before the first request of a run, 3,
// above 8) pays nothing.
//
// The object it sits on survives scene loads; the code and the dispatcher are class-wide and
// work without it. Main thread only: a report from another thread is passed to the main thread
// first.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Data : public sf::BehaviourOf<Data> {
public:
  /// The reward code of the last request; 0 until the first one.
  static inline int value = 0;

  /// Pays the reward of `value` through its screen's handler.
  static void RewardedAdWatched();

  /// Sets (or, with an empty function, removes) the handler that pays reward `code`. False, and
  /// nothing set, for a number that is not a reward code.
  static bool SetRewardHandler(int code, std::function<void()> handler);
  /// The same, for a handler that pays into `screen`: a report that comes after `screen` is gone
  /// is dropped with a log line, and the handler is forgotten.
  static bool SetRewardHandler(int code, const sf::Object* screen, std::function<void()> handler);
  /// True while a handler is set for `code` (a screen that went has none).
  static bool HasRewardHandler(int code);
  /// True for the codes of the table above.
  static bool IsRewardCode(int code);
  /// Removes every handler (tests).
  static void ClearRewardHandlers();

  void Start() override;
};
