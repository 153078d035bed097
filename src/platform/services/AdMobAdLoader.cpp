#include "platform/services/AdMobAdLoader.h"

#include <optional>

#include "platform/services/AdMobNetwork.h"

namespace sf {
namespace {

constexpr const char* kKind = "native";

struct State {
  std::optional<AdMobNativeAdContent> content;
  int served = 0;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

std::shared_ptr<AdMobAdLoader> AdMobAdLoader::Create(std::string adUnitId) {
  return std::make_shared<AdMobAdLoader>(Key{}, std::move(adUnitId));
}

AdMobAdLoader::AdMobAdLoader(Key, std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

AdMobNativeAdContent AdMobAdLoader::SampleContent() {
  AdMobNativeAdContent c;
  c.images = {{1200, 628, 0x3A6EA5FFu, "Sample native ad"}};
  c.headline = "Sample native ad";
  c.body = "This is where an advertiser's text goes.";
  c.callToAction = "Install";
  c.adChoicesLogo = {20, 20, 0xFFFFFFFFu, "i"};
  return c;
}

void AdMobAdLoader::SetContent(AdMobNativeAdContent content) { S().content = std::move(content); }

void AdMobAdLoader::ResetContent() { S() = State{}; }

void AdMobAdLoader::LoadAd(const AdMobAdRequest&) {
  if (!AdMobNetwork::Sim().OnMainThread("AdLoader.LoadAd")) return;
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  const AdKindBehaviour b = sim.Behaviour(kKind);
  std::string failure = AdMobNetwork::CheckLoad(kKind, adUnitId_);
  if (failure.empty() && !unified_) failure = "The loader was not asked for any native ad format.";
  if (failure.empty() && !sim.DecideFill(b)) failure = "No fill.";
  sim.Log("native ad " + adUnitId_ + " loading");
  std::weak_ptr<AdMobAdLoader> weak = weak_from_this();
  sim.After(b.loadDelaySeconds, [weak, failure, b] {
    auto self = weak.lock();
    if (!self) return;
    SimulatedAdNetwork& sim = AdMobNetwork::Sim();
    if (!failure.empty()) {
      sim.Log("native ad " + self->adUnitId_ + " failed to load: " + failure);
      sim.Deliver(b, [&] { self->OnAdFailedToLoad.Raise(failure); });
      return;
    }
    AdMobNativeAdContent c = S().content ? *S().content : SampleContent();
    c.headline += " #" + std::to_string(++S().served);
    auto ad = std::make_shared<AdMobNativeAd>(std::move(c));
    sim.Log("native ad " + self->adUnitId_ + " loaded: \"" + ad->GetHeadlineText() + "\"");
    sim.Deliver(b, [&] { self->OnUnifiedNativeAdLoaded.Raise(ad); });
  });
}

}  // namespace sf
