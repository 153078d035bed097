#pragma once
// Where a promotion card keeps its cache: the descriptor file and one icon file per promoted app,
// all directly in the data folder, named by the card's kind (PromoCardKind). File names come
// from the kind and the icon's index alone - never from the descriptor's text.
//
// PromoUtils<kind> gives each card class its own set of these as static functions
// (SelfCrossPromoUtils, GameLink2Utils, GameLink3Utils, IconLinkUtils).
#include <optional>
#include <string>

#include "promo/PromoCardKind.h"

namespace promo {

class PromoCacheFiles {
public:
  /// Icons larger than this many pixels on a side are not shown.
  static constexpr int kMaxIconSide = 1024;

  explicit PromoCacheFiles(const PromoCardKind& kind) : kind_(kind) {}

  /// The data folder joined with the kind's descriptor file name.
  std::string GetSettingsFilePath() const;
  /// Whether the descriptor file exists.
  bool ConfigFileExists() const;
  /// The data folder joined with the icon file name of `index`.
  std::string GetImagePath(int index) const;
  /// The icon file of `index` when it holds a picture the card can show (PNG or JPEG, whatever
  /// the name says, at most kMaxIconSide a side); none when the file does not exist, and none with
  /// one error line when it is no usable picture.
  std::optional<std::string> GetSprite(int index) const;

private:
  const PromoCardKind& kind_;
};

template <const PromoCardKind& Kind>
struct PromoUtils {
  static std::string GetSettingsFilePath() { return PromoCacheFiles(Kind).GetSettingsFilePath(); }
  static bool ConfigFileExists() { return PromoCacheFiles(Kind).ConfigFileExists(); }
  static std::string GetImagePath(int index) { return PromoCacheFiles(Kind).GetImagePath(index); }
  static std::optional<std::string> GetSprite(int index) { return PromoCacheFiles(Kind).GetSprite(index); }
};

using SelfCrossPromoUtils = PromoUtils<kSelfCrossPromoCard>;
using GameLink2Utils = PromoUtils<kGameLink2Card>;
using GameLink3Utils = PromoUtils<kGameLink3Card>;
using IconLinkUtils = PromoUtils<kIconLinkCard>;

}  // namespace promo
