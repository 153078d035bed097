#pragma once
// Builds a promotion card into a menu: a small framed panel whose icon (with the Play button on
// it) and close button stay hidden until the card has something to show. The descriptor address
// is the deployment's setting for the card's class.
#include "platform/ui/DesignRect.h"
#include "promo/PromoCardKind.h"

namespace sf {
class GameObject;
}
namespace promo {
class PromoCardBase;
}

namespace content {

/// A card of `kind`'s class under `parent`, at `rect` (design pixels, relative to the parent).
promo::PromoCardBase* BuildPromoCard(sf::GameObject* parent, const promo::PromoCardKind& kind,
                                     const sf::DesignRect& rect);

}  // namespace content
