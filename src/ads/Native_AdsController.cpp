/*
 * Carries a native ad from request to panel in steps that all end on the main thread. OnEnable
 * hides the panel and starts a request, the loader's callbacks post their reports to the
 * main-thread queue, and the handlers there only record the result. The next Update sees
 * unifiedNativeAdLoaded and lets Display fill and show the panel.
 */
#include "ads/Native_AdsController.h"

#include <exception>

#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/AdMobAdLoader.h"
#include "platform/services/AdMobNativeAd.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

void Put(sf::Image* target, const sf::AdMobImage& picture) {
  if (!target) return;
  target->texture = picture.file;
  // The colour is packed with red in the highest byte and alpha in the lowest: 0xFF8000FF gives
  // red 1, green 128/255 (about 0.5), blue 0 and alpha 1.
  const uint32_t c = picture.rgba;
  target->color = {((c >> 24) & 0xFF) / 255.f, ((c >> 16) & 0xFF) / 255.f, ((c >> 8) & 0xFF) / 255.f, (c & 0xFF) / 255.f};
}

}  // namespace

void Native_AdsController::Awake() { adStatus = AdStatus::FirstCall; }

void Native_AdsController::OnEnable() {
  try {
    if (nativePanel) nativePanel->SetActive(false);
    if (adStatus != AdStatus::Progress) RequestNativeAd();
  } catch (const std::exception& e) {
    sf::Debug::LogError(std::string("Native_AdsController: ") + e.what());
  }
}

void Native_AdsController::RequestNativeAd() {
  // Once an ad has been displayed, nativeAd and newNativeAd point to the same object, so this also
  // releases the ad last put on the panel.
  if (nativeAd) nativeAd->Destroy();
  // An ad that arrived while the panel was away is released here: it must never be shown.
  unifiedNativeAdLoaded = false;
  adStatus = AdStatus::Progress;
  const std::string unit =
      nativeAdsID.empty() ? sf::DeploymentSettings::Current().Network("admob").Id("native") : nativeAdsID;
  loader = sf::AdMobAdLoader::Create(unit);
  loader->ForUnifiedNativeAd();
  // Both callbacks carry this number, so a late report can be told apart: if request 2 starts
  // while 1 is running, an ad from 1 no longer matches and is destroyed. The Ref covers a
  // controller that is gone by then.
  const unsigned number = ++requestNumber;
  sf::Ref<Native_AdsController> self(this);
  loader->OnUnifiedNativeAdLoaded.Add([self, number](std::shared_ptr<sf::AdMobNativeAd> ad) {
    sf::MainThreadQueue::Post([self, number, ad] {
      Native_AdsController* c = self.get();
      if (c && c->requestNumber == number) c->HandleUnifiedNativeAdLoaded(ad);
      else ad->Destroy();  // nobody will show it
    });
  });
  loader->OnAdFailedToLoad.Add([self, number](const std::string& message) {
    sf::MainThreadQueue::Post([self, number, message] {
      Native_AdsController* c = self.get();
      if (c && c->requestNumber == number) c->HandleNativeAdFailedToLoad(message);
    });
  });
  loader->LoadAd({});
}

void Native_AdsController::HandleUnifiedNativeAdLoaded(std::shared_ptr<sf::AdMobNativeAd> ad) {
  adStatus = AdStatus::Loaded;
  nativeAd = std::move(ad);
  unifiedNativeAdLoaded = true;
}

void Native_AdsController::HandleNativeAdFailedToLoad(const std::string&) { adStatus = AdStatus::Failed; }

void Native_AdsController::Update() {
  if (!unifiedNativeAdLoaded) return;
  try {
    Display();
  } catch (const std::exception& e) {
    sf::Debug::LogError(std::string("Native_AdsController: ") + e.what());
  }
}

void Native_AdsController::Display() {
  // Cleared before anything can throw, so an ad that fails to display is logged once and not
  // retried every frame.
  unifiedNativeAdLoaded = false;
  if (!nativeAd || nativeAd->isDestroyed()) return;  // released before it could be shown
  if (newNativeAd && newNativeAd != nativeAd) newNativeAd->Destroy();
  newNativeAd = nativeAd;
  const std::vector<sf::AdMobImage> pictures = newNativeAd->GetTextureList();
  if (!pictures.empty()) Put(mainImage.get(), pictures.front());
  if (headline) headline->text = newNativeAd->GetHeadlineText();
  if (text_btn) {
    text_btn->text = newNativeAd->GetCallToActionText();
    if (sf::Transform* parent = text_btn->transform()->parent())
      newNativeAd->RegisterCallToActionGameObject(parent->gameObject());
  }
  Put(adChoice.get(), newNativeAd->GetAdChoicesLogoTexture());
  if (mainBodyText) mainBodyText->text = newNativeAd->GetBodyText();
  // Comes last, so an error while filling leaves the panel as it was, hidden by OnEnable, and not
  // half filled on screen.
  if (nativePanel) nativePanel->SetActive(true);
}
