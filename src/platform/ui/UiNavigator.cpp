/*
 * Turns keys and gamepad axes into focus changes and clicks on a menu. Update carries out at most
 * one command per frame through MoveFocus, Submit or Cancel; without a command it checks that a
 * visible focus still rests on a reachable control. The focus itself is kept in the world's
 * UiSystem, while this behaviour remembers the previous axis values to detect a push. Decisions
 * are made on a fresh ReachableControls list, and controls get the focus through FocusOn so that
 * their list scrolls along.
 */
#include "platform/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"

namespace sf {
namespace {

Vec2 Centre(const DesignRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// Reading order: rows top to bottom (controls whose centres lie within a few pixels share a row),
// then left to right.
bool ReadsBefore(const ReachableControl& a, const ReachableControl& b) {
  const Vec2 ca = Centre(a.rect), cb = Centre(b.rect);
  if (std::fabs(ca.y - cb.y) > 8.f) return ca.y < cb.y;
  return ca.x < cb.x;
}

}  // namespace

void UiNavigator::Update() {
  // A full-screen ad covers the menu: its keys are not the menu's.
  if (AdOverlay::IsShowing()) return;
  World* world = gameObject()->world();
  UiSystem& ui = UiSystem::Of(*world);
  // Called before the command is chosen, even on a frame with a submit or cancel key, because it
  // also records the axis values that the next frame compares with.
  const Move move = ReadMove();
  const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetButtonDown("Submit");
  const bool cancel = Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown("Cancel");
  if (move != Move::None) MoveFocus(move);
  else if (submit) Submit();
  else if (cancel) Cancel();
  else if (ui.focusVisible()) {
    // The focused control went away (its screen closed): the focus follows to the new screen.
    Selectable* f = ui.focused();
    const auto reach = ui.ReachableControls();
    if (!f || std::none_of(reach.begin(), reach.end(), [&](const ReachableControl& r) { return r.control == f; })) {
      auto first = std::min_element(reach.begin(), reach.end(), ReadsBefore);
      // Dropping the focus leaves it visible, so this branch runs again next frame and picks up a
      // control as soon as one becomes reachable.
      if (first == reach.end()) ui.SetFocus(nullptr);
      else FocusOn(*first);
    }
  }
}

// A push is the frame on which an axis crosses the threshold. With 0.6, the readings 0.2, 0.7,
// 0.9, 0.5, 0.65 give a push at 0.7 and another at 0.65, since 0.5 released the axis in between.
UiNavigator::Move UiNavigator::ReadMove() {
  const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  const bool pushRight = h >= axisThreshold && lastH_ < axisThreshold;
  const bool pushLeft = h <= -axisThreshold && lastH_ > -axisThreshold;
  const bool pushUp = v >= axisThreshold && lastV_ < axisThreshold;
  const bool pushDown = v <= -axisThreshold && lastV_ > -axisThreshold;
  // Stored ahead of the returns below; otherwise a stick pushed on the same frame as Tab would
  // count as a new push on the next frame.
  lastH_ = h;
  lastV_ = v;
  // Keys first: on the desktop an arrow key also deflects the axis in the same frame.
  if (Input::GetKeyDown(KeyCode::Tab))
    return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? Move::Previous : Move::Next;
  // Vertical moves are tested first, so a diagonal push that crosses both thresholds at once moves
  // up or down.
  if (Input::GetKeyDown(KeyCode::UpArrow) || pushUp) return Move::Up;
  if (Input::GetKeyDown(KeyCode::DownArrow) || pushDown) return Move::Down;
  if (Input::GetKeyDown(KeyCode::LeftArrow) || pushLeft) return Move::Left;
  if (Input::GetKeyDown(KeyCode::RightArrow) || pushRight) return Move::Right;
  return Move::None;
}

Selectable* UiNavigator::MoveFocus(Move move) {
  UiSystem& ui = UiSystem::Of(*gameObject()->world());
  std::vector<ReachableControl> reach = ui.ReachableControls();
  std::stable_sort(reach.begin(), reach.end(), ReadsBefore);
  // Read before the next line sets it, as the old value decides whether this key moves the focus
  // or merely reveals it.
  const bool wasVisible = ui.focusVisible();
  ui.SetFocusVisible(true);
  if (reach.empty()) {
    ui.SetFocus(nullptr);
    return nullptr;
  }
  auto current = std::find_if(reach.begin(), reach.end(),
                              [&](const ReachableControl& r) { return r.control == ui.focused(); });
  // The first key only shows where the focus is (or puts it on the first control).
  if (current == reach.end() || !wasVisible || move == Move::None) {
    return FocusOn(current != reach.end() ? *current : reach.front());
  }
  // Adding n before taking one away keeps the unsigned index from going below zero: of 5 controls,
  // Previous from index 0 gives (0 + 5 - 1) % 5 = 4, and Next from 4 gives 0.
  const size_t n = reach.size(), at = static_cast<size_t>(current - reach.begin());
  if (move == Move::Next || move == Move::Previous)
    return FocusOn(reach[(move == Move::Next ? at + 1 : at + n - 1) % n]);
  // The nearest control whose centre lies that way. Controls in line with the current one (their
  // rectangles overlap across the move) come before the others; sideways distance counts double.
  const DesignRect& at0 = current->rect;
  const Vec2 from = Centre(at0);
  const bool vertical = move == Move::Up || move == Move::Down;
  const ReachableControl* best = nullptr;
  bool bestInLine = false;
  float bestScore = std::numeric_limits<float>::max();
  for (const ReachableControl& r : reach) {
    if (r.control == current->control) continue;
    const Vec2 d = Centre(r.rect) - from;
    // Distance in the direction of the move; y grows downwards, so Up negates it. Controls behind
    // or level with the current one come out at 1 or less and are passed over.
    const float along = move == Move::Up ? -d.y : move == Move::Down ? d.y : move == Move::Left ? -d.x : d.x;
    if (along <= 1.f) continue;
    const float across = vertical ? d.x : d.y;
    const bool inLine = vertical ? r.rect.x < at0.Right() && at0.x < r.rect.Right()
                                 : r.rect.y < at0.Bottom() && at0.y < r.rect.Bottom();
    const float score = along + 2.f * std::fabs(across);
    // The first in-line control replaces any other regardless of score, and after that only
    // in-line ones compete. Among equals in that respect, one 100 below and 30 aside scores 160
    // and loses to one straight below at 150.
    if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
      best = &r;
      bestInLine = inLine;
      bestScore = score;
    }
  }
  // With nothing that way the focus stays put; only Tab wraps around.
  return best ? FocusOn(*best) : ui.focused();
}

// The shift is how far the control must travel to lie inside the view. For a view from y 100 to
// 400 and a control from 380 to 430 it is 400 - 430 = -30. A control already in sight gives zero
// and the list is left alone.
Selectable* UiNavigator::FocusOn(const ReachableControl& r) {
  UiSystem::Of(*gameObject()->world()).SetFocus(r.control);
  ScrollView* list = r.scroller;
  const RectTransform* view = list ? list->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (view) {
    const DesignRect v = view->Rect();
    Vec2 by{0.f};
    if (r.rect.y < v.y) by.y = v.y - r.rect.y;
    else if (r.rect.Bottom() > v.Bottom()) by.y = v.Bottom() - r.rect.Bottom();
    if (r.rect.x < v.x) by.x = v.x - r.rect.x;
    else if (r.rect.Right() > v.Right()) by.x = v.Right() - r.rect.Right();
    if (by != Vec2(0.f)) list->ScrollBy(by);
  }
  return r.control;
}

// Reachability is tested again here because a pop-up may have covered the focused control since it
// got the focus. When the press is refused, MoveFocus(Move::None) shows the focus, so a first
// Enter reveals it and a second one presses.
bool UiNavigator::Submit() {
  UiSystem& ui = UiSystem::Of(*gameObject()->world());
  Selectable* f = ui.focused();
  const auto reach = ui.ReachableControls();
  const bool reachable =
      f && std::any_of(reach.begin(), reach.end(), [&](const ReachableControl& r) { return r.control == f; });
  if (!reachable || !ui.focusVisible()) {
    MoveFocus(Move::None);
    return false;
  }
  f->OnPointerClick();
  return true;
}

bool UiNavigator::Cancel() {
  UiSystem& ui = UiSystem::Of(*gameObject()->world());
  const auto reach = ui.ReachableControls();
  // The list runs back to front, so walking it in reverse meets the top-most cancel button first.
  // No focus is needed for this.
  for (auto it = reach.rbegin(); it != reach.rend(); ++it) {
    auto* b = dynamic_cast<Button*>(it->control);
    if (b && b->isCancelButton) {
      b->OnPointerClick();
      return true;
    }
  }
  return false;
}

}  // namespace sf
