#pragma once
// Where the AdMob banner is anchored (values in this order, from 0).
enum class BannerPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
