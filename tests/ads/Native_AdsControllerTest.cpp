/*
 * Follows a native ad from request to card: opening the menu panel requests an ad, the ad arrives
 * later from another thread, and the card fills its texts and pictures from it if the menu is
 * still open. Start sets up the network and builds the card in a closed menu, and Show and Hide
 * then play the part of the user opening and closing it. The tests watch the status, the number of
 * loads and the ad on display to see that one request runs at a time and that replaced ads are
 * released.
 */
#include "ads/Native_AdsController.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/AdsTestSupport.h"
#include "content/AdPlaces.h"
#include "platform/net/OpenAddress.h"
#include "platform/services/AdMobAdLoader.h"
#include "platform/services/AdMobNativeAd.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace sf {
namespace {

class Native_AdsControllerTest : public test::AdsTest {
protected:
  Native_AdsControllerTest() {
    ::setenv("SHIFTFORM_DATA_DIR", SHIFTFORM_SOURCE_DIR "/data", 1);
    ::setenv("SHIFTFORM_OPENER", "/bin/true", 1);
    OpenAddress::ClearOpened();
  }
  ~Native_AdsControllerTest() override {
    // Openers launched by a click are waited for before the variable that names the opener program
    // is removed.
    OpenAddress::WaitForOpeners(2000);
    ::unsetenv("SHIFTFORM_OPENER");
    ::unsetenv("SHIFTFORM_DATA_DIR");
  }
  /// Ad services whose native ads arrive after `delay` s ("fill" as given), and a menu panel,
  /// inactive, carrying the native ad card.
  void Start(const char* fill = "always", double delay = 0.2, const std::string& nativeUnit = "") {
    StartAdServices(std::string(R"({"default": {"loadDelay": 0.1}, "native": {"fill": ")") + fill +
                    R"(", "loadDelay": )" + std::to_string(delay) + R"(, "callbacks": "other"}})");
    // The unit is replaced after the services have started and before the menu is first shown,
    // since the activation is what sends the request.
    if (!nativeUnit.empty()) Native_AdsController::nativeAdsID = nativeUnit;
    GameObject* canvas = UiFactory::CreateCanvas(*world, "Canvas");
    menu = world->Create("Menu", canvas);
    // The menu is switched off before the card is built into it, so nothing is requested until
    // Show.
    menu->SetActive(false);
    ads = content::BuildNativeAdPanel(menu, {40.f, 40.f, 360.f, 360.f});
  }
  void Show() { menu->SetActive(true); }
  void Hide() { menu->SetActive(false); }
  // This also depends on the menu being open: a filled card in a closed menu counts as not shown.
  bool PanelShown() const { return ads->nativePanel->activeInHierarchy(); }
  static int Loads() { return AdMobNetwork::LoadsRequested("native"); }

  GameObject* menu = nullptr;
  Native_AdsController* ads = nullptr;
};

TEST_F(Native_AdsControllerTest, OneRequestWhileBusyThenTheCardShowsTheAdsFirstPictureAndOpensItsPage) {
  Start();
  Show();
  Run(3);
  Hide();
  // Opening the menu again normally asks for a new ad. Here the first request is still in
  // progress, so the load count must stay at 1.
  Show();  // still on its way: no second request
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(ads->status(), Native_AdsController::AdStatus::Progress);
  EXPECT_FALSE(PanelShown());
  RunSeconds(0.3);
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(ads->status(), Native_AdsController::AdStatus::Loaded);
  EXPECT_EQ(ads->headline->text, "Road Rush #1");
  EXPECT_EQ(ads->mainBodyText->text, "Race the city at night. Free to play, no sign-up.");
  EXPECT_EQ(ads->text_btn->text, "Install");
  EXPECT_EQ(ads->mainImage->texture, SHIFTFORM_SOURCE_DIR "/data/ads/native-main.png") << "the first of two pictures";
  EXPECT_EQ(ads->adChoice->texture, SHIFTFORM_SOURCE_DIR "/data/ads/native-adchoices.png");
  // The ad is given the whole button, the parent of the label, as its click area.
  EXPECT_EQ(ads->adOnDisplay()->callToActionObject(), ads->text_btn->transform()->parent()->gameObject());

  ASSERT_TRUE(world->Click("Canvas/Menu/NativeAd/NativeAdPanel/CallToAction"));
  EXPECT_EQ(OpenAddress::Opened(), std::vector<std::string>{"https://ads.example.com/road-rush"});
}

TEST_F(Native_AdsControllerTest, AFailedRequestIsRetriedAtTheNextActivation) {
  Start("never");
  Show();
  RunSeconds(0.3);
  EXPECT_EQ(ads->status(), Native_AdsController::AdStatus::Failed);
  EXPECT_FALSE(PanelShown());
  // A failure is not retried on its own; only closing and reopening the menu sends the second
  // request.
  Hide();
  Show();
  EXPECT_EQ(Loads(), 2);
  EXPECT_EQ(ads->status(), Native_AdsController::AdStatus::Progress);
}

TEST_F(Native_AdsControllerTest, AnAdThatArrivedWhileAwayIsReleasedAndNeverShown) {
  Start();
  Show();
  Run(2);
  Hide();
  RunSeconds(0.3);  // the first ad arrives while the card's menu is closed
  Show();           // a new request releases it
  // Two frames are far less than the 0.2 s load delay, so a card visible here could only be
  // showing the first ad.
  Run(2);
  EXPECT_FALSE(PanelShown()) << "the released ad is not put on the card";
  RunSeconds(0.3);
  ASSERT_TRUE(PanelShown());
  // The number in the headline counts the ads delivered, so #2 proves that the first was skipped.
  EXPECT_EQ(ads->headline->text, "Road Rush #2");
  EXPECT_FALSE(ads->adOnDisplay()->isDestroyed());

  Hide();
  Show();  // the ad on display is released by the next request, and the next one replaces it
  // The old ad is picked up after the new request was sent but before its answer arrives. Holding
  // on to it lets the test click it once #3 has taken its place.
  auto shown = ads->adOnDisplay();
  EXPECT_TRUE(shown->isDestroyed());
  RunSeconds(0.3);
  EXPECT_EQ(ads->headline->text, "Road Rush #3");
  OpenAddress::ClearOpened();
  shown->PerformClick();
  EXPECT_TRUE(OpenAddress::Opened().empty()) << "a released ad opens nothing";
}

TEST_F(Native_AdsControllerTest, TheUnitHandedOverByTheConfigurationIsTheOneRequested) {
  Start("always", 0.1, "unit-of-another-app");
  Show();
  RunSeconds(0.2);
  EXPECT_EQ(ads->status(), Native_AdsController::AdStatus::Failed) << "the network refuses a unit that is not this app's";
  EXPECT_TRUE(Debug::Contains("native ad unit-of-another-app loading"));
}

}  // namespace
}  // namespace sf
