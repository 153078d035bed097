/*
 * Builds a card as a transparent panel holding a hidden icon, with its Play button as a child, and
 * a hidden close button. The behaviour matching the card's kind is then added to the panel and
 * given these parts and its descriptor address.
 */
#include "content/PromoCardBuilder.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "promo/PromoCards.h"

using namespace sf;

namespace content {

namespace {

// Kinds are compared by address, so callers must pass the shared constants; a copy, like any kind
// not listed, ends up as an IconLinkHandler.
promo::PromoCardBase* AddCard(GameObject* obj, const promo::PromoCardKind& kind) {
  if (&kind == &promo::kSelfCrossPromoCard) return obj->AddComponent<promo::SelfCrossPromotionHandler>();
  if (&kind == &promo::kGameLink2Card) return obj->AddComponent<promo::GameLink2Handler>();
  if (&kind == &promo::kGameLink3Card) return obj->AddComponent<promo::GameLink3Handler>();
  return obj->AddComponent<promo::IconLinkHandler>();
}

}  // namespace

promo::PromoCardBase* BuildPromoCard(GameObject* parent, const promo::PromoCardKind& kind, const DesignRect& rect) {
  // The frame is see-through so an empty card (nothing fetched yet) leaves no box on the menu.
  Image* frame = UiFactory::CreatePanel(parent, kind.className, rect, {0.f, 0.f, 0.f, 0.f});
  GameObject* card = frame->gameObject();

  const float pad = 6.f;
  // Reserves 30 below the icon for Play. A 150 by 190 card gives min(150, 160) - 12 = 138, so the
  // icon sits at x 6 and Play ends at 6 + 142 + 24 = 172, inside the card.
  const float side = std::min(rect.width, rect.height - 30.f) - 2 * pad;
  Image* icon = UiFactory::CreateImage(card, "PromoImage", {(rect.width - side) / 2.f, pad, side, side}, "");
  // Play sits under the icon and hides with it.
  Button* play = UiFactory::CreateButton(icon->gameObject(), "PlayBtn", {0.f, side + 4.f, side, 24.f}, "PLAY",
                                         {0.15f, 0.6f, 0.3f, 1.f});
  Button* close = UiFactory::CreateButton(card, kind.closeButtonField, {rect.width - 26.f, 0.f, 26.f, 26.f}, "X",
                                          {0.55f, 0.15f, 0.15f, 1.f});
  icon->gameObject()->SetActive(false);
  close->gameObject()->SetActive(false);

  promo::PromoCardBase* behaviour = AddCard(card, kind);
  behaviour->configFileUrl = DeploymentSettings::Current().PromoDescriptorUrl(kind.deploymentKey);
  behaviour->PromoImage = icon;
  behaviour->PlayBtn = play;
  behaviour->closeButton = close->gameObject();
  close->onClick.AddCall(behaviour, "Close");
  return behaviour;
}

}  // namespace content
