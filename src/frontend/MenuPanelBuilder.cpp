/*
 * Assembles menu screens, pop-ups and their buttons as object trees laid out in a 1280 x 720
 * design frame. Full-frame panels start as an inactive Container, and Dress turns one into a
 * screen. Pop-ups are a full-frame image with a child named "Card", which CardOf later finds by
 * that name. Column, Row, BackButton and YesNo all make their buttons through ButtonAt, so naming
 * and click wiring happen in one place. The builder keeps no state but the canvas pointer; callers
 * hold on to the returned objects.
 */
#include "frontend/MenuPanelBuilder.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiNavigator.h"

using namespace sf;

namespace {

constexpr float kFrameW = 1280.f;
constexpr float kFrameH = 720.f;

// The rectangle is set before the active flag, so an object that starts active already has its
// place.
GameObject* Container(GameObject* parent, const std::string& name, const DesignRect& r, bool active) {
  GameObject* o = parent->world()->Create(name, parent);
  o->setLayer(5);
  o->AddComponent<RectTransform>()->SetRect(r.x, r.y, r.width, r.height);
  o->SetActive(active);
  return o;
}

}  // namespace

Vec4 MenuPanelBuilder::BackdropColour() { return {0.06f, 0.08f, 0.13f, 1.f}; }
Vec4 MenuPanelBuilder::CardColour() { return {0.11f, 0.14f, 0.21f, 1.f}; }
Vec4 MenuPanelBuilder::DimColour() { return {0.f, 0.f, 0.f, 0.62f}; }
Vec4 MenuPanelBuilder::TitleColour() { return {1.f, 0.8f, 0.25f, 1.f}; }
Vec4 MenuPanelBuilder::TextColour() { return {0.82f, 0.86f, 0.93f, 1.f}; }

Vec4 MenuPanelBuilder::ButtonColour(MenuButtonStyle style) {
  switch (style) {
    case MenuButtonStyle::Primary: return {0.14f, 0.62f, 0.3f, 1.f};
    case MenuButtonStyle::Danger: return {0.78f, 0.22f, 0.18f, 1.f};
    case MenuButtonStyle::Quiet: return {0.25f, 0.29f, 0.36f, 1.f};
    // Normal leaves the switch for the final return, which also gives a value outside the enum a
    // colour.
    case MenuButtonStyle::Normal: break;
  }
  return {0.17f, 0.43f, 0.86f, 1.f};
}

MenuPanelBuilder::MenuPanelBuilder(GameObject* canvas) : canvas_(canvas) {}

GameObject* MenuPanelBuilder::Canvas(World& world, const std::string& name) {
  GameObject* canvas = UiFactory::CreateCanvas(world, name);
  canvas->AddComponent<UiNavigator>();
  return canvas;
}

GameObject* MenuPanelBuilder::Screen(const std::string& name, const std::string& title, bool active) {
  // EmptyPanel returns the panel inactive, so the backdrop and title are in place before the
  // requested state is applied.
  GameObject* screen = EmptyPanel(canvas_, name);
  Dress(screen, title);
  screen->SetActive(active);
  return screen;
}

void MenuPanelBuilder::Dress(GameObject* panel, const std::string& title) {
  // The backdrop takes clicks, so nothing of a screen below it can be pressed.
  panel->AddComponent<Image>()->color = BackdropColour();
  // Without a title there is neither band nor text, only the backdrop added above.
  if (title.empty()) return;
  Image* band = UiFactory::CreatePanel(panel, "TitleBand", {0.f, 0.f, kFrameW, kTitleHeight}, CardColour());
  // The band is decoration; as a raycast target it could take clicks meant for controls placed
  // over it.
  band->raycastTarget = false;
  UiFactory::CreateText(panel, "Title", {0.f, 10.f, kFrameW, kTitleHeight - 20.f}, title, 48.f, TitleColour());
}

GameObject* MenuPanelBuilder::Group(GameObject* parent, const std::string& name, const DesignRect& rect, bool active) {
  return Container(parent, name, rect, active);
}

Text* MenuPanelBuilder::CoinBadge(GameObject* screen, const std::string& textName) {
  // The badge spans x 1030 to 1260, leaving 20 pixels at the right edge. Its y of 18 centres the
  // 54-pixel height in the 90-pixel title band: 18 + 54 + 18 = 90.
  Image* badge = UiFactory::CreatePanel(screen, "CoinBadge", {kFrameW - 250.f, 18.f, 230.f, 54.f},
                                        {0.f, 0.f, 0.f, 0.45f});
  // Half the height of 54, so the ends are fully round; the coin below does the same with 18 of
  // 36.
  badge->cornerRadius = 27.f;
  badge->raycastTarget = false;
  Image* coin = UiFactory::CreatePanel(badge->gameObject(), "Coin", {12.f, 9.f, 36.f, 36.f}, TitleColour());
  coin->cornerRadius = 18.f;
  coin->raycastTarget = false;
  // The text starts at 58, ten pixels past the coin (12 + 36 = 48). "0" stands until the caller
  // writes a balance into the returned Text.
  return UiFactory::CreateText(badge->gameObject(), textName, {58.f, 0.f, 160.f, 54.f}, "0", 30.f, TitleColour(),
                               TextAlign::MiddleLeft);
}

Text* MenuPanelBuilder::Label(GameObject* parent, const std::string& name, const DesignRect& rect,
                              const std::string& text, float size) {
  return UiFactory::CreateText(parent, name, rect, text, size, TextColour());
}

Button* MenuPanelBuilder::ButtonAt(GameObject* parent, const DesignRect& rect, const MenuButtonSpec& spec,
                                   Behaviour* target, MenuButtonStyle style) {
  // The operation serves as object name and as the name of the call, so renaming one renames the
  // other, along with any path that leads to the button.
  Button* b = UiFactory::CreateButton(parent, spec.operation, rect, spec.label, ButtonColour(style));
  if (target) b->onClick.AddCall(target, spec.operation);
  return b;
}

std::vector<Button*> MenuPanelBuilder::Column(GameObject* parent, float x, float y,
                                              const std::vector<MenuButtonSpec>& specs, Behaviour* target,
                                              MenuButtonStyle style) {
  std::vector<Button*> out;
  for (const MenuButtonSpec& s : specs) {
    out.push_back(ButtonAt(parent, {x, y, kButtonWidth, kButtonHeight}, s, target, style));
    // Each step is 64 + 16 = 80 pixels: a column started at y 200 puts its buttons at 200, 280 and
    // 360.
    y += kButtonHeight + kButtonGap;
  }
  return out;
}

std::vector<Button*> MenuPanelBuilder::Row(GameObject* parent, const DesignRect& area,
                                           const std::vector<MenuButtonSpec>& specs, Behaviour* target,
                                           MenuButtonStyle style) {
  std::vector<Button*> out;
  // An empty list must leave here, because the width below divides by the number of buttons.
  if (specs.empty()) return out;
  const float n = static_cast<float>(specs.size());
  // Buttons shrink to share the area but never grow past kButtonWidth. Two in an area 540 wide get
  // (540 - 16) / 2 = 262 each; a single one would get 540 and is held to 340.
  const float w = std::min(kButtonWidth, (area.width - kButtonGap * (n - 1.f)) / n);
  // Half of the unused width goes to the left. Two buttons of 262 fill 540 exactly, so the offset
  // is 0; one button of 340 is moved in by 100.
  float x = area.x + (area.width - (w * n + kButtonGap * (n - 1.f))) * 0.5f;
  for (const MenuButtonSpec& s : specs) {
    out.push_back(ButtonAt(parent, {x, area.y, w, area.height}, s, target, style));
    x += w + kButtonGap;
  }
  return out;
}

Button* MenuPanelBuilder::BackButton(GameObject* screen, Behaviour* target, const std::string& operation,
                                     const std::string& label) {
  // The top edge is 720 - 30 - 64 = 626, which leaves 30 pixels below the button, the same as at
  // its left.
  Button* b = ButtonAt(screen, {30.f, kFrameH - 30.f - kButtonHeight, 200.f, kButtonHeight}, {operation, label},
                       target, MenuButtonStyle::Quiet);
  b->isCancelButton = true;
  return b;
}

GameObject* MenuPanelBuilder::Popup(GameObject* parent, const std::string& name, const std::string& title,
                                    const std::string& message, float height) {
  // The blocker covers the whole frame: what lies below takes neither clicks nor the focus.
  Image* dim = UiFactory::CreatePanel(parent, name, DesignRect::Frame(), DimColour());
  GameObject* popup = dim->gameObject();
  // The card is centred: with the default height of 300 it sits at x 330, y 210. Its name must
  // stay "Card", since CardOf looks it up.
  Image* card = UiFactory::CreatePanel(popup, "Card",
                                       {(kFrameW - kPopupWidth) * 0.5f, (kFrameH - height) * 0.5f, kPopupWidth, height},
                                       CardColour());
  card->cornerRadius = 16.f;
  UiFactory::CreateText(card->gameObject(), "Title", {20.f, 18.f, kPopupWidth - 40.f, 50.f}, title, 34.f,
                        TitleColour());
  // The message box ends at 76 + 110 = 186 within the card. YesNo puts its buttons at height - 94,
  // so a card with buttons needs a height of at least 280 to keep them clear of this box.
  UiFactory::CreateText(card->gameObject(), "Message", {30.f, 76.f, kPopupWidth - 60.f, 110.f}, message, 24.f,
                        TextColour());
  // Hidden only after everything is built; the caller shows it by activating the returned blocker.
  popup->SetActive(false);
  return popup;
}

// Returns null for a null pop-up and for one without a child named "Card", so callers must test
// the result.
GameObject* MenuPanelBuilder::CardOf(GameObject* popup) {
  if (!popup) return nullptr;
  Transform* t = popup->transform()->Find("Card");
  return t ? t->gameObject() : nullptr;
}

std::vector<Button*> MenuPanelBuilder::YesNo(GameObject* popup, Behaviour* target, const std::string& yesOperation,
                                             const std::string& noOperation, const std::string& yesLabel,
                                             const std::string& noLabel) {
  GameObject* card = CardOf(popup);
  // A panel without a card takes the buttons itself, so it needs a RectTransform of its own for
  // the height read next.
  if (!card) card = popup;
  const float height = card->GetComponent<RectTransform>()->sizeDelta.y;
  // The position is measured from the card's bottom: a height of 300 gives y 206, a height of 400
  // gives 306. Row gets exactly two specs, which is what makes out[0] and out[1] valid below.
  std::vector<Button*> out = Row(card, {40.f, height - 30.f - kButtonHeight, kPopupWidth - 80.f, kButtonHeight},
                                 {{yesOperation, yesLabel}, {noOperation, noLabel}}, target);
  Restyle(out[0], MenuButtonStyle::Primary);
  Restyle(out[1], MenuButtonStyle::Quiet);
  out[1]->isCancelButton = true;
  return out;
}

GameObject* MenuPanelBuilder::Notice(GameObject* parent, const std::string& name, const std::string& message) {
  // Reuses the pop-up's structure with an empty title, then changes colour, click handling and
  // layout. It comes back inactive, and nothing here times how long it is shown.
  GameObject* popup = Popup(parent, name, "", message);
  // A notice is a short word over the screen, not a wall: it lets clicks through.
  popup->GetComponent<Image>()->color = {0.f, 0.f, 0.f, 0.25f};
  popup->GetComponent<Image>()->raycastTarget = false;
  if (GameObject* card = CardOf(popup)) {
    // The card moves to the lower part of the frame, from y 470 to 600.
    card->GetComponent<RectTransform>()->SetRect((kFrameW - kPopupWidth) * 0.5f, kFrameH - 250.f, kPopupWidth, 130.f);
    card->GetComponent<Image>()->raycastTarget = false;
    // Popup placed the message at y 76 to leave room for a title. In a card 130 high it moves to
    // 10, leaving 10 pixels above and below its 110.
    if (Transform* m = card->transform()->Find("Message"))
      m->gameObject()->GetComponent<RectTransform>()->SetRect(30.f, 10.f, kPopupWidth - 60.f, 110.f);
  }
  return popup;
}

GameObject* MenuPanelBuilder::EmptyPanel(GameObject* parent, const std::string& name) {
  return Container(parent, name, DesignRect::Frame(), false);
}

void MenuPanelBuilder::Restyle(Button* button, MenuButtonStyle style) {
  // A button object without an Image is left as it is.
  if (auto* img = button->gameObject()->GetComponent<Image>()) img->color = ButtonColour(style);
}

void MenuPanelBuilder::Opens(Button* button, GameObject* panel) {
  // The listener holds a Ref and looks the panel up at each press, so a press after the panel is
  // gone does nothing. It is added beside any call ButtonAt has wired, not in place of it.
  button->onClick.AddListener([p = Ref<GameObject>(panel)] {
    if (GameObject* o = p.get()) o->SetActive(true);
  });
}

void MenuPanelBuilder::Closes(Button* button, GameObject* panel) {
  button->onClick.AddListener([p = Ref<GameObject>(panel)] {
    if (GameObject* o = p.get()) o->SetActive(false);
  });
}
