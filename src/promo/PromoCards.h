#pragma once
// The game's four promotion card classes: one implementation (PromoCardBase), each class with the
// names of its own cache files and log prefix (PromoCardKind) and its own once-per-run flag, so
// that several cards can run side by side in one scene without sharing a cache.
#include "promo/PromoCardBase.h"

namespace promo {

template <const PromoCardKind& Kind>
class PromoCard final : public sf::BehaviourOf<PromoCard<Kind>, PromoCardBase> {
public:
  /// True once this class has started a descriptor fetch in this run of the game.
  static inline bool _updatesChecked = false;

  const PromoCardKind& kind() const override { return Kind; }

  /// The update rule runs under the class's own name ("updateMoreAppsPage" or "updateNativeAds").
  static void RegisterMethods(sf::Methods<PromoCard>& m) {
    m.Add(Kind.updateSequence, static_cast<sf::Co<void> (PromoCard::*)(std::string)>(&PromoCardBase::updateDescriptor));
  }

protected:
  bool& updatesChecked() const override { return _updatesChecked; }
};

using SelfCrossPromotionHandler = PromoCard<kSelfCrossPromoCard>;
using GameLink2Handler = PromoCard<kGameLink2Card>;
using GameLink3Handler = PromoCard<kGameLink3Card>;
using IconLinkHandler = PromoCard<kIconLinkCard>;

}  // namespace promo
