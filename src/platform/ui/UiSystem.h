#pragma once
// The UI of one world: draws every active UI element into a UiDrawList (with the toasts on top)
// and routes the pointer to them. What the last drawn list showed is what the pointer hits: the
// top-most element that takes clicks gets the press, and a panel over a button keeps the button
// from being pressed.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/DesignRect.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiDrawList.h"

namespace sf {

class GameObject;
class Behaviour;
class ScrollView;
class Selectable;

/// A control the player can reach now: active, interactable and not covered at its centre, or
/// scrolled out of sight in a list that is not covered.
struct ReachableControl {
  Selectable* control = nullptr;
  DesignRect rect;                 ///< where it is laid out, design pixels (maybe out of sight)
  ScrollView* scroller = nullptr;  ///< the list it sits in, if any (scroll it into sight to show it)
};

/// The pointer (mouse, or the first finger) for one frame, in design-frame pixels.
struct PointerInput {
  bool present = true;    ///< false when there is no pointer (mouse outside the window)
  Vec2 position{0.f};
  bool down = false;      ///< went down this frame
  bool held = false;      ///< is down now
  bool up = false;        ///< went up this frame
  float wheel = 0.f;      ///< notches this frame, + away from the user
};

class UiSystem : public WorldModule {
public:
  /// Distance (design pixels) a press must travel before it becomes a drag of a scroll view.
  static constexpr float kDragThreshold = 8.f;

  explicit UiSystem(World& world) : world_(world) {}
  static UiSystem& Of(World& world) { return *world.GetOrCreateModule<UiSystem>(); }

  /// Draws the UI as it is now and remembers what lies where for the pointer.
  void BuildDrawList(UiDrawList& out);
  /// Sends this frame's pointer to the elements (hover, press, drag, click, wheel).
  void ProcessPointer(const PointerInput& pointer);

  /// The top-most object under a design-frame point that takes clicks, from the last drawn list.
  GameObject* HitTest(Vec2 point) const;

  void OnSceneUnloading() override;

  // --- keyboard and gamepad focus (moved by UiNavigator) ---
  /// Width of the outline drawn around the focused control, design pixels.
  static constexpr float kFocusOutline = 4.f;
  /// The focused control, or none. Drawn with an outline while the focus is visible.
  Selectable* focused() const;
  void SetFocus(Selectable* control);
  bool focusVisible() const { return focusVisible_; }
  void SetFocusVisible(bool visible) { focusVisible_ = visible; }
  /// Every control the pointer could press right now, in drawing order (back to front): its
  /// centre lies inside its clip and hit-tests to the control itself, so a pop-up's blocker hides
  /// what lies below it. A control scrolled out of sight counts when the middle of its list can
  /// be pressed. Lays the UI out afresh to find them.
  std::vector<ReachableControl> ReachableControls();

private:
  struct Hit {
    Ref<GameObject> object;
    DesignRect rect;
    DesignRect clip;
  };
  void Walk(GameObject* obj, const DesignRect& parentRect, const DesignRect& clip, UiDrawList& out);
  /// Marks the objects the walk visits: those carrying a Graphic or a ScrollView, the focused
  /// control's, and every object above them. The rest of a city's thousands of objects adds
  /// nothing to the list and is not walked.
  void MarkUiPaths();
  /// The nearest handler on `obj` or its parents that passes `want`; nullptr if none.
  template <class Pred>
  Behaviour* FindHandler(GameObject* obj, Pred want) const;
  void AddToasts(UiDrawList& out) const;

  World& world_;
  std::vector<Hit> hits_;
  std::vector<GameObject*> uiObjects_;  ///< objects carrying a Graphic or a ScrollView
  uint64_t uiObjectsStamp_ = 0;         ///< the world's behavioursStamp() when they were found
  std::unordered_set<const GameObject*> onUiPath_;  ///< this frame's marks
  Ref<Behaviour> hovered_;
  Ref<Behaviour> pressed_;
  Ref<Behaviour> dragCandidate_;
  Ref<Behaviour> focused_;
  bool focusVisible_ = false;
  bool dragging_ = false;
  Vec2 pressPosition_{0.f};
  Vec2 lastPosition_{0.f};
};

}  // namespace sf
