/*
 * Puts ad components into a scene's object tree. PlaceAdCaller adds one component to an existing
 * panel, while BuildNativeAdPanel makes a holder with the controller, lays out the card under it
 * and hands the controller pointers to the parts it fills. The picture's height follows from the
 * card's width, and the body text takes what is left above the button.
 */
#include "content/AdPlaces.h"

#include "platform/core/Debug.h"

#include "ads/Native_AdsController.h"
#include "content/SceneParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

void PlaceAdCaller(GameObject* panel, Adscaller_VNX::AdLocation place) {
  if (!panel) {
    Debug::LogError("An ad place has no panel to sit on; no interstitial is shown there.");
    return;
  }
  panel->AddComponent<Adscaller_VNX>()->adLocation = place;
}

Native_AdsController* BuildNativeAdPanel(GameObject* parent, const DesignRect& rect) {
  GameObject* holder = parent->world()->Create("NativeAd", parent);
  holder->setLayer(5);
  holder->AddComponent<RectTransform>()->SetRect(rect.x, rect.y, rect.width, rect.height);
  auto* ads = holder->AddComponent<Native_AdsController>();

  const float w = rect.width;
  const float h = rect.height;
  Image* card = UiFactory::CreatePanel(holder, "NativeAdPanel", {0.f, 0.f, w, h}, Rgb(0.96f, 0.96f, 0.97f, 0.97f));
  card->cornerRadius = 12.f;
  GameObject* c = card->gameObject();
  const float pad = 12.f;
  // For a card 360 wide: (360 - 24) * 628 / 1200 is about 176, so the headline starts near y =
  // 196.
  const float pictureH = (w - 2 * pad) * 628.f / 1200.f;  // the networks' 1.91:1 main picture
  ads->mainImage = UiFactory::CreateImage(c, "MainImage", {pad, pad, w - 2 * pad, pictureH}, "");
  ads->adChoice = UiFactory::CreateImage(c, "AdChoices", {w - pad - 22.f, pad + 2.f, 20.f, 20.f}, "");
  Image* mark = UiFactory::CreatePanel(c, "AdMark", {pad + 4.f, pad + 4.f, 34.f, 20.f}, Rgb(0.98f, 0.75f, 0.15f));
  mark->cornerRadius = 4.f;
  UiFactory::CreateText(mark->gameObject(), "Text", {0.f, 0.f, 34.f, 20.f}, "AD", 15.f, Rgb(0.1f, 0.1f, 0.1f));
  const float y = pad + pictureH + 8.f;
  ads->headline = UiFactory::CreateText(c, "Headline", {pad, y, w - 2 * pad, 30.f}, "", 24.f, Rgb(0.08f, 0.1f, 0.14f),
                                        TextAlign::MiddleLeft);
  // The height makes the text end at h - 60 whatever the picture took; the button starts at h -
  // 58.
  ads->mainBodyText = UiFactory::CreateText(c, "Body", {pad, y + 32.f, w - 2 * pad, h - y - 32.f - 60.f}, "", 17.f,
                                            Rgb(0.25f, 0.28f, 0.33f), TextAlign::UpperLeft);
  Button* cta = UiFactory::CreateButton(c, "CallToAction", {pad, h - pad - 46.f, w - 2 * pad, 46.f}, "",
                                        Rgb(0.16f, 0.55f, 0.3f));
  // Relies on the button's label being a child named "Text"; the result of Find is used unchecked.
  ads->text_btn = cta->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  ads->installButton = cta->gameObject();
  ads->nativePanel = c;
  // Only the card is switched off. The holder stays as it was, so the controller on it can still
  // switch the card on.
  c->SetActive(false);
  return ads;
}

}  // namespace content
