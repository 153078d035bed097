#pragma once
// The ad places of the scenes: the interstitial caller on a panel whose activation marks a place,
// and the native ad card of the main menu and the pause panel. The card is a holder object
// carrying Native_AdsController (each activation of the holder asks for an ad) and, under it, the
// card the controller fills and shows once an ad has arrived: the picture, the "AD" mark with the
// ad-choices logo, the headline, the body text and the call-to-action button.
#include "ads/Adscaller_VNX.h"
#include "platform/ui/DesignRect.h"

namespace sf {
class GameObject;
}
class Native_AdsController;

namespace content {

/// Puts the interstitial caller of `place` on `panel` (nothing, with an error line, for none).
void PlaceAdCaller(sf::GameObject* panel, Adscaller_VNX::AdLocation place);

/// Builds the holder "NativeAd" under `parent` with its card "NativeAdPanel" in `rect` (design
/// pixels; 360 x 360 lays out best). The card starts hidden.
Native_AdsController* BuildNativeAdPanel(sf::GameObject* parent, const sf::DesignRect& rect);

}  // namespace content
