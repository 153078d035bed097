/*
 * Walks the UI tree to emit draw commands and, in the same pass, records hits in drawing order,
 * each with its rectangle and clip. HitTest, ProcessPointer and ReachableControls answer from that
 * record, so a BuildDrawList must come before the pointer can find anything. ReachableControls
 * does a walk of its own into a list it throws away, which renews the hits too. Hover, press, drag
 * and focus targets are kept as Ref across frames and checked before use.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Toasts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"

namespace sf {
namespace {

// Rectangles that don't overlap give a size of zero, not a negative one: spans 0 to 100 and 150 to
// 200 give x 150 and width max(100 - 150, 0) = 0.
DesignRect Intersect(const DesignRect& a, const DesignRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
  return {x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
}

// Gives null for a null, disabled or inactive behaviour as well as for one that handles no
// pointer, so ProcessPointer can skip targets that were switched off since they were stored.
PointerHandler* AsHandler(Behaviour* b) {
  return b && b->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(b) : nullptr;
}

}  // namespace

void UiSystem::MarkUiPaths() {
  // The scan casts the behaviours of all objects, so it is repeated only when the stamp moves. The
  // list holds plain pointers and depends on the stamp changing whenever such an object leaves the
  // world.
  if (uiObjectsStamp_ != world_.behavioursStamp()) {  // a behaviour joined or left the world
    uiObjects_.clear();
    for (GameObject* o : world_.AllObjects()) {
      for (const auto& b : o->behaviours()) {
        if (dynamic_cast<const Graphic*>(b.get()) || dynamic_cast<const ScrollView*>(b.get())) {
          uiObjects_.push_back(o);
          break;
        }
      }
    }
    uiObjectsStamp_ = world_.behavioursStamp();
  }
  // Parents change without behaviours joining or leaving, so the paths are marked every frame;
  // a path ends where it meets one already marked.
  onUiPath_.clear();
  auto mark = [&](const GameObject* o) {
    // The insert fails on an object marked earlier, whose parents were marked at that time, so ten
    // buttons under one panel climb above that panel once.
    for (const Transform* t = o->transform(); t && onUiPath_.insert(t->gameObject()).second; t = t->parent()) {
    }
  };
  for (const GameObject* o : uiObjects_) mark(o);
  // A focused control may have no Graphic of its own; without this mark Walk would skip it and
  // draw no outline.
  if (const Behaviour* f = focused_.get(); f && f->gameObject()) mark(f->gameObject());
}

void UiSystem::BuildDrawList(UiDrawList& out) {
  hits_.clear();
  MarkUiPaths();
  std::vector<std::pair<int, GameObject*>> roots;
  for (GameObject* root : world_.RootObjects()) {
    if (!root->activeInHierarchy() || !onUiPath_.count(root)) continue;
    const Canvas* canvas = root->GetComponent<Canvas>();
    // A root without an enabled Canvas sorts as order 0, and the stable sort below keeps roots of
    // equal order in the world's order.
    roots.emplace_back(canvas && canvas->enabled() ? canvas->sortingOrder : 0, root);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, root] : roots) Walk(root, DesignRect::Frame(), DesignRect::Frame(), out);
  AddToasts(out);
}

void UiSystem::Walk(GameObject* obj, const DesignRect& parentRect, const DesignRect& clip, UiDrawList& out) {
  if (!obj->activeInHierarchy() || !onUiPath_.count(obj)) return;
  const RectTransform* rt = obj->GetComponent<RectTransform>();
  // An object without a RectTransform passes its parent's rectangle on, so plain grouping objects
  // don't disturb the layout.
  const DesignRect rect = rt ? rt->RectIn(parentRect) : parentRect;
  for (const Graphic* g : obj->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    g->Emit(out, rect);
    // Recorded before the children are walked, so later hits lie on top. The clip is the one
    // around this object: a scroll view's own window limits its children, not itself.
    if (g->raycastTarget) hits_.push_back({Ref<GameObject>(obj), rect, clip});
  }
  if (focusVisible_ && focused_ && focused_->gameObject() == obj) {
    // The outline lies wholly outside the control: one of 100 by 40 gets strips 108 wide above and
    // below and strips 40 high at the sides. It is drawn before the children, which can cover it.
    const float w = kFocusOutline;
    const glm::vec4 c{1.f, 0.86f, 0.3f, 1.f};
    out.AddRect({rect.x - w, rect.y - w, rect.width + 2.f * w, w}, c);
    out.AddRect({rect.x - w, rect.Bottom(), rect.width + 2.f * w, w}, c);
    out.AddRect({rect.x - w, rect.y, w, rect.height}, c);
    out.AddRect({rect.Right(), rect.y, w, rect.height}, c);
  }
  const ScrollView* sv = obj->GetComponent<ScrollView>();
  const bool clips = sv && sv->enabled() && !obj->transform()->children().empty();
  // Hits inside nested lists count only where all the windows around them overlap.
  const DesignRect inner = clips ? Intersect(clip, rect) : clip;
  if (clips) out.PushClip(rect);
  // Copy: a Graphic's Emit never changes the tree, but behaviours elsewhere may during a frame.
  const std::vector<Transform*> children = obj->transform()->children();
  for (Transform* c : children) Walk(c->gameObject(), rect, inner, out);
  if (clips) out.PopClip();
}

void UiSystem::AddToasts(UiDrawList& out) const {
  // Fade in over 0.15 s and out over the last 0.3 s.
  for (const ActiveToast& t : Toasts::Active()) {
    const double shown = Toasts::kDurationSeconds - t.remainingSeconds;
    // The smaller ramp decides: 0.06 s after appearing gives 0.4, and 0.15 s before the end gives
    // 0.5.
    const float alpha = static_cast<float>(std::clamp(std::min(shown / 0.15, t.remainingSeconds / 0.3), 0.0, 1.0));
    out.AddToast(t.text, alpha);
  }
}

// Searches from the last hit drawn to the first. Hits may be older than the tree, so objects
// destroyed or deactivated since the walk are skipped.
GameObject* UiSystem::HitTest(Vec2 p) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    GameObject* o = it->object.get();
    if (!o || !o->activeInHierarchy()) continue;
    if (it->rect.Contains(p.x, p.y) && it->clip.Contains(p.x, p.y)) return o;
  }
  return nullptr;
}

// Climbs from the object to the root and returns the first active handler that passes, so a hit on
// a button's label resolves to the button.
template <class Pred>
Behaviour* UiSystem::FindHandler(GameObject* obj, Pred want) const {
  for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
    for (const auto& b : t->gameObject()->behaviours()) {
      if (PointerHandler* h = AsHandler(b.get()); h && want(*h)) return b.get();
    }
  }
  return nullptr;
}

void UiSystem::ProcessPointer(const PointerInput& p) {
  GameObject* under = p.present ? HitTest(p.position) : nullptr;
  Behaviour* hoverNow = FindHandler(under, [](const PointerHandler& h) { return h.TakesPress(); });
  PointerEvent e;
  e.position = p.position;
  e.delta = p.position - lastPosition_;
  e.pressPosition = pressPosition_;
  lastPosition_ = p.position;

  if (hoverNow != hovered_.get()) {
    if (PointerHandler* old = AsHandler(hovered_.get())) old->OnPointerExit();
    hovered_ = hoverNow;
    if (PointerHandler* h = AsHandler(hoverNow)) h->OnPointerEnter();
  }

  if (p.down) {
    pressPosition_ = e.pressPosition = p.position;
    // On the press frame the delta would span the distance from the previous pointer position,
    // which for a new touch can be anywhere, so it is cleared.
    e.delta = Vec2(0.f);
    dragging_ = false;
    pressed_ = hoverNow;
    // Looked up apart from the press: on a button inside a list, the button takes the press while
    // the list may take the drag.
    dragCandidate_ = FindHandler(under, [](const PointerHandler& h) { return h.TakesDrag(); });
    if (PointerHandler* h = AsHandler(pressed_.get())) h->OnPointerDown(e);
  }

  if ((p.held || p.up) && !p.down && dragCandidate_) {
    const bool sameAsPress = dragCandidate_.get() == pressed_.get();
    // An element that takes both press and drag follows from the first movement. Otherwise the
    // pointer must travel more than 8 pixels from the press: (6, 6) is about 8.5 and starts a
    // drag, (5, 6) is about 7.8 and does not.
    if (!dragging_ && (sameAsPress ? e.delta != Vec2(0.f)
                                   : glm::length(p.position - pressPosition_) > kDragThreshold)) {
      dragging_ = true;
      // The press turns into a drag of something around it (a list): no click any more.
      if (!sameAsPress) {
        if (PointerHandler* h = AsHandler(pressed_.get())) h->OnPointerUp(e);
        pressed_ = nullptr;
      }
    }
    if (dragging_) {
      if (PointerHandler* d = AsHandler(dragCandidate_.get())) d->OnDrag(e);
    }
  }

  if (p.up) {
    if (dragging_) {
      if (PointerHandler* d = AsHandler(dragCandidate_.get())) d->OnEndDrag(e);
    }
    Behaviour* pressed = pressed_.get();
    if (PointerHandler* h = AsHandler(pressed)) {
      h->OnPointerUp(e);
      // A click needs the release over the same element that took the press, and not at the end of
      // its own drag. A press and release within one frame still click, as the down step above has
      // already set pressed_.
      if (pressed == hoverNow && !(dragging_ && dragCandidate_.get() == pressed)) h->OnPointerClick();
    }
    pressed_ = nullptr;
    dragCandidate_ = nullptr;
    dragging_ = false;
  }

  if (p.wheel != 0.f) {
    // The search doubles as delivery: a handler returning false from OnScroll lets the wheel go on
    // to the next one further up.
    FindHandler(under, [&](PointerHandler& h) { return h.OnScroll(p.wheel); });
  }
}

Selectable* UiSystem::focused() const { return dynamic_cast<Selectable*>(focused_.get()); }

void UiSystem::SetFocus(Selectable* control) { focused_ = control; }

std::vector<ReachableControl> UiSystem::ReachableControls() {
  UiDrawList scratch;
  BuildDrawList(scratch);
  std::vector<ReachableControl> out;
  for (const Hit& h : hits_) {
    GameObject* o = h.object.get();
    if (!o) continue;
    // The control must sit on the object that was hit; hits on its label or other children are
    // passed over here. An object with several hit graphics is listed once.
    auto* control = o->GetComponent<Selectable>();
    if (!control || !control->IsInteractable()) continue;
    if (std::any_of(out.begin(), out.end(), [&](const ReachableControl& r) { return r.control == control; })) continue;
    ScrollView* list = nullptr;
    for (Transform* t = o->transform()->parent(); t && !list; t = t->parent())
      if (auto* sv = t->gameObject()->GetComponent<ScrollView>(); sv && sv->enabled()) list = sv;
    const float cx = h.rect.x + h.rect.width * 0.5f, cy = h.rect.y + h.rect.height * 0.5f;
    if (h.clip.Contains(cx, cy)) {
      // Climbing from whatever lies on top at the centre lets a control's own children count as
      // the control, while a foreign panel there leads elsewhere and rules it out.
      Behaviour* top = FindHandler(HitTest({cx, cy}), [](const PointerHandler& p) { return p.TakesPress(); });
      if (top != control) continue;
    } else {
      // Out of sight in a list: reachable when the list itself is (no pop-up lies over it).
      const RectTransform* view = list ? list->gameObject()->GetComponent<RectTransform>() : nullptr;
      if (!view) continue;
      const DesignRect v = view->Rect();
      GameObject* under = HitTest({v.x + v.width * 0.5f, v.y + v.height * 0.5f});
      // The middle of the list must hit the list or something inside it. For an item laid out at y
      // 900 in a view from y 100 to 400, the test is made at y 250.
      if (!under || (under != list->gameObject() && !under->transform()->IsChildOf(list->transform()))) continue;
    }
    out.push_back({control, h.rect, list});
  }
  return out;
}

// Forgets the targets without sending them a closing exit, up or end of drag.
void UiSystem::OnSceneUnloading() {
  hits_.clear();
  focused_ = nullptr;
  focusVisible_ = false;
  hovered_ = pressed_ = dragCandidate_ = nullptr;
  dragging_ = false;
}

}  // namespace sf
