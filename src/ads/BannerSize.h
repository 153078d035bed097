#pragma once
// Which AdMob banner size AdsIds_VNX asks for (values in this order, from 0).
enum class BannerSize { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard, Adaptive };
