#pragma once
// The four promotion cards are one design. What tells them apart is this table: the names of
// their cache files in the data folder (kept exactly, so that caches written by an earlier
// installation are found), their log prefix, and which deployment setting holds their descriptor
// address. Everything else - fields, steps, texts after the prefix - is shared (PromoCardBase).
namespace promo {

struct PromoCardKind {
  const char* className;         ///< the card's behaviour class, for log lines and scene names
  const char* deploymentKey;     ///< key under the deployment's "promoDescriptorUrls"
  const char* descriptorFile;    ///< cached descriptor, directly in the data folder
  const char* iconFilePrefix;    ///< icon i is iconFilePrefix + i + ".png" (whatever the bytes are)
  const char* logPrefix;         ///< starts every log line of the card
  const char* updateSequence;    ///< name of the card's descriptor update sequence
  const char* closeButtonField;  ///< name of the card's close button object in the scene
};

inline constexpr PromoCardKind kSelfCrossPromoCard{
    "SelfCrossPromotionHandler", "SelfCrossPromo", "Quindle_SelfCrossPromo.json", "SelfCrossPromo_",
    "SelfCrossPromo: ", "updateMoreAppsPage", "closeBtn"};
inline constexpr PromoCardKind kGameLink2Card{
    "GameLink2Handler", "GameLink2", "GameLink2_NativeAds.json", "Gamelink2NativeAds_",
    "NativeAds: ", "updateNativeAds", "closeButton"};
inline constexpr PromoCardKind kGameLink3Card{
    "GameLink3Handler", "GameLink3", "GameLink3_NativeAds.json", "Gamelink3NativeAds_",
    "NativeAds: ", "updateNativeAds", "closeButton"};
inline constexpr PromoCardKind kIconLinkCard{
    "IconLinkHandler", "IconLink", "icon_Ads.json", "IconAds_",
    "NativeAds: ", "updateNativeAds", "closeButton"};

}  // namespace promo
