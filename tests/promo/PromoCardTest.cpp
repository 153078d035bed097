// Promotion cards against a real HTTP server on the loopback address: the descriptor and icons
// are fetched, cached under their fixed names in the data folder, and replaced only by a newer
// version; every broken answer is logged and the card goes on.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "content/PromoCardBuilder.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/net/OpenAddress.h"
#include "platform/net/WebFetch.h"
#include "platform/render/ImageDecoder.h"
#include "platform/store/DataFolders.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/ScratchDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "promo/PromoCards.h"
#include "support/TestWorld.h"

using namespace sf;
using namespace promo;
namespace fs = std::filesystem;

namespace {

// Gives the raw bytes of a file in the source tree, so that a test can serve them and later
// compare the cached copy byte for byte.
std::string ShippedFile(const std::string& rel) { return test::ScratchDir::Read(std::string(SHIFTFORM_SOURCE_DIR) + "/data/promo/" + rel); }

// What the test server answers, by path, and what it was asked, in order.
class PromoServer {
public:
  PromoServer()
      : server_([this](const std::string& path) {
          // The lock covers both containers, because a request can arrive while the test changes a
          // route or reads the list. The path is noted before the lookup, so requests that end in
          // 404 are counted too.
          std::lock_guard lock(m_);
          asked_.push_back(path);
          auto it = routes_.find(path);
          if (it == routes_.end()) return test::LocalHttpServer::Response{404, "no such file", {}};
          return it->second;
        }) {}
  void Route(const std::string& path, test::LocalHttpServer::Response r) {
    std::lock_guard lock(m_);
    routes_[path] = std::move(r);
  }
  void Serve(const std::string& path, const std::string& body) { Route(path, {200, body, {}}); }
  std::string Url(const std::string& path) const { return server_.Url(path); }
  // Returns a copy made under the lock, so the caller can walk it while further requests are being
  // recorded.
  std::vector<std::string> Asked() {
    std::lock_guard lock(m_);
    return asked_;
  }
  // Takes no lock of its own: Asked() locks m_, and a std::mutex must not be locked twice by one
  // thread.
  int Count(const std::string& path) {
    int n = 0;
    for (const auto& p : Asked()) n += p == path;
    return n;
  }
  /// A descriptor of `version` listing apps with the given icon paths (ids "app.0", "app.1", ...).
  std::string Descriptor(int version, const std::vector<std::string>& icons, const std::string& ownIdAt = "") const {
    // `ownIdAt` is an index written as text, and the empty default matches none. With four icons
    // and "1" the ids are app.0, com.shiftform.game, app.2 and app.3: the numbers follow the
    // position in the list, so the game's own entry leaves a gap.
    std::string list;
    for (size_t i = 0; i < icons.size(); ++i) {
      if (!list.empty()) list += ",";
      const std::string id = ownIdAt == std::to_string(i) ? "com.shiftform.game" : "app." + std::to_string(i);
      list += R"({"AppTitle": "App )" + std::to_string(i) + R"(", "IconUrl": ")" + Url(icons[i]) + R"(", "Id": ")" + id + R"("})";
    }
    return R"({"Version": )" + std::to_string(version) + R"(, "AppsList-Android": [)" + list + "]}";
  }

private:
  std::mutex m_;
  std::map<std::string, test::LocalHttpServer::Response> routes_;
  std::vector<std::string> asked_;
  // Declared last on purpose of order: members are built top to bottom and destroyed in reverse,
  // so the lock, routes and list used by the handler exist before the server does and outlive it.
  test::LocalHttpServer server_;
};

class PromoCardTest : public test::WorldTest {
protected:
  PromoCardTest() {
    // The old folder has to be read before Init replaces it, since the destructor restores it for
    // the tests that follow.
    oldData_ = DataFolders::Data();
    DataFolders::Init(dir.File("data"));
    // The package id is what marks the game's own entry in a descriptor, and the store address is
    // the base of the link that Play opens.
    DeploymentSettings d = DeploymentSettings::FromText(
        R"({"packageId": "com.shiftform.game", "storeAppDetailsUrl": "https://store.example.com/apps/details"})",
        "test");
    DeploymentSettings::SetCurrent(d);
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the variable changes.
    const char* old = std::getenv("SHIFTFORM_OPENER");
    oldOpener_ = old ? old : "";
    ::setenv("SHIFTFORM_OPENER", "true", 1);
    OpenAddress::ClearOpened();
    NewRun();
  }
  ~PromoCardTest() override {
    // The world goes first, so no card is left when the fetching is shut down. The environment,
    // settings and data folder are restored only after the openers have been waited for.
    world.reset();
    WebFetch::Shutdown();
    OpenAddress::WaitForOpeners(2000);
    // An empty string here stands for a variable that was not set, so it is removed again instead
    // of being set to nothing.
    if (oldOpener_.empty()) ::unsetenv("SHIFTFORM_OPENER");
    else ::setenv("SHIFTFORM_OPENER", oldOpener_.c_str(), 1);
    DeploymentSettings::SetCurrent({});
    DataFolders::Init(oldData_);
  }

  /// A new run of the game in the same data folder: a fresh world and the once-per-run flags down.
  void NewRun() {
    // Without this reset the new world would be built while the old one still existed, since the
    // assignment below destroys the old one last. Pointers to the canvas and to earlier cards are
    // dead from here on.
    world.reset();
    world = std::make_unique<World>();
    // These flags are static and survive the world. Left up, they would make a card of that class
    // skip its fetch, as a second visit within one run does.
    SelfCrossPromotionHandler::_updatesChecked = false;
    GameLink2Handler::_updatesChecked = false;
    GameLink3Handler::_updatesChecked = false;
    IconLinkHandler::_updatesChecked = false;
    canvas = UiFactory::CreateCanvas(*world, "Canvas");
  }
  PromoCardBase* Card(const PromoCardKind& kind, const std::string& url) {
    PromoCardBase* c = content::BuildPromoCard(canvas, kind, {40.f, 40.f, 140.f, 170.f});
    // Address and timeout are set before the test steps another frame. The short timeout lets a
    // stalled download fail within the time that the tests wait.
    c->configFileUrl = url;
    c->fetchTimeoutMs = 700;
    return c;
  }
  /// Steps frames until `done` holds or `seconds` of wall time pass; true when it held.
  template <class F>
  bool RunUntil(F done, double seconds = 5.0) {
    // The limit is in real time and not in frames, because the answers come over a real socket.
    // Each pass steps one frame before asking, and the short sleep keeps the loop from spinning
    // while the server works.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      Run(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  bool RunUntilLogged(const std::string& text, double seconds = 5.0) {
    return RunUntil([&] { return Logged(text) > 0; }, seconds);
  }
  // Counts log entries and not occurrences: an entry that holds the text twice still counts once.
  static int Logged(const std::string& text) {
    int n = 0;
    for (const auto& e : Debug::Record()) n += e.text.find(text) != std::string::npos;
    return n;
  }
  // activeSelf looks at the object's own switch and ignores its parents, so this can stay true for
  // a card whose parent was hidden. The test of the close button therefore asks activeInHierarchy
  // instead.
  static bool Shown(PromoCardBase* c) { return c->PromoImage->gameObject()->activeSelf() && c->closeButton->activeSelf(); }
  std::string Data(const std::string& name) const { return DataFolders::DataFile(name); }
  bool Exists(const std::string& name) const { return fs::exists(Data(name)); }

  test::ScratchDir dir;
  GameObject* canvas = nullptr;

private:
  std::string oldData_;
  std::string oldOpener_;
};

TEST_F(PromoCardTest, WithoutAServerTheErrorIsLoggedNothingIsWrittenAndTheNextRunTriesAgain) {
  std::string url;
  {
    PromoServer gone;  // a port that is closed by the time the card asks
    url = gone.Url("/promo.json");
  }
  PromoCardBase* card = Card(kSelfCrossPromoCard, url);
  ASSERT_TRUE(RunUntilLogged("SelfCrossPromo: WWW error: "));
  // Ten more frames give a repeated attempt the chance to log again; the count of one then shows
  // that the card did not retry within the run.
  Run(10);
  EXPECT_EQ(Logged("SelfCrossPromo: WWW error: "), 1);
  EXPECT_FALSE(Shown(card));
  EXPECT_TRUE(fs::is_empty(DataFolders::Data()));

  PromoServer server;
  server.Serve("/promo.json", server.Descriptor(1, {"/a.png"}));
  server.Serve("/a.png", ShippedFile("icons/skyrun.png"));
  NewRun();
  // The first card was destroyed with its world in NewRun, so the pointer has to be replaced
  // before it is used again.
  card = Card(kSelfCrossPromoCard, server.Url("/promo.json"));
  EXPECT_TRUE(RunUntil([&] { return Shown(card); }));
}

TEST_F(PromoCardTest, AFirstRunCachesUnderTheFixedNamesDropsTheGameItselfAndPlayOpensTheChosenApp) {
  PromoServer server;
  // The game's own entry sits at index 1: the apps after it move up without a gap.
  const std::string desc = server.Descriptor(4, {"/i0.png", "/own.png", "/i2.png", "/i3.png"}, "1");
  server.Serve("/promo.json", desc);
  server.Serve("/i0.png", ShippedFile("icons/skyrun.png"));
  server.Serve("/i2.png", ShippedFile("icons/magma.png"));
  server.Serve("/i3.png", ShippedFile("icons/orbit.png"));  // a JPEG under a .png name
  PromoCardBase* card = Card(kSelfCrossPromoCard, server.Url("/promo.json"));
  card->logOn = true;
  ASSERT_TRUE(RunUntil([&] { return Shown(card); }));

  // The descriptor is cached exactly as served, own entry included, while the icons are numbered
  // after that entry is dropped. So /i2.png lands in SelfCrossPromo_1.png, /i3.png in
  // SelfCrossPromo_2.png, and there is no file number 3.
  EXPECT_EQ(test::ScratchDir::Read(Data("Quindle_SelfCrossPromo.json")), desc);
  EXPECT_TRUE(test::ScratchDir::Read(Data("SelfCrossPromo_0.png")) == ShippedFile("icons/skyrun.png")) << "SelfCrossPromo_0.png";
  EXPECT_TRUE(test::ScratchDir::Read(Data("SelfCrossPromo_1.png")) == ShippedFile("icons/magma.png")) << "SelfCrossPromo_1.png";
  EXPECT_TRUE(test::ScratchDir::Read(Data("SelfCrossPromo_2.png")) == ShippedFile("icons/orbit.png")) << "SelfCrossPromo_2.png";
  EXPECT_FALSE(Exists("SelfCrossPromo_3.png"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SelfCrossPromoUtils::GetSprite(i).has_value()) << i;  // the JPEG too
  // The exact list shows that the icons are requested one after another in descriptor order, and
  // that the own entry's icon is not requested at all.
  EXPECT_EQ(server.Asked(), (std::vector<std::string>{"/promo.json", "/i0.png", "/i2.png", "/i3.png"}));
  EXPECT_EQ(server.Count("/own.png"), 0);
  EXPECT_EQ(Logged("SelfCrossPromo: First time file load"), 1);
  EXPECT_EQ(Logged("SelfCrossPromo: Descriptor downloaded"), 1);

  // The test does not fix which app the card picks, so it looks up the id by the shown index. The
  // table is the filtered list: index 1 means app.2, not app.1.
  const std::vector<std::string> ids = {"app.0", "app.2", "app.3"};
  ASSERT_GE(card->shownIndex(), 0);
  EXPECT_EQ(card->shownId(), ids[static_cast<size_t>(card->shownIndex())]);
  EXPECT_EQ(card->PromoImage->texture, Data("SelfCrossPromo_" + std::to_string(card->shownIndex()) + ".png"));
  card->PlayBtn->OnPointerClick();
  ASSERT_EQ(OpenAddress::Opened().size(), 1u);
  EXPECT_EQ(OpenAddress::Opened()[0], "https://store.example.com/apps/details?id=" + card->shownId());
}

TEST_F(PromoCardTest, ALaterRunShowsTheCacheAtOnceAndASameVersionChangesNothingOnDisk) {
  PromoServer server;
  const std::string desc = server.Descriptor(2, {"/a.png", "/b.png"});
  server.Serve("/promo.json", desc);
  server.Serve("/a.png", ShippedFile("icons/skyrun.png"));
  server.Serve("/b.png", ShippedFile("icons/magma.png"));
  PromoCardBase* card = Card(kGameLink2Card, server.Url("/promo.json"));
  ASSERT_TRUE(RunUntil([&] { return Shown(card); }));
  // Taken once the first run has cached everything, so that a rewrite in the second run would show
  // as a changed time even if the bytes were the same.
  const auto stamp = fs::last_write_time(Data("GameLink2_NativeAds.json"));

  // The next run: the descriptor answers slowly, but the card comes from the cache first.
  server.Route("/promo.json", {200, desc, {}, true, 400});
  NewRun();
  card = Card(kGameLink2Card, server.Url("/promo.json"));
  card->logOn = true;
  // The new answer is still being held back after these three frames, so a card that is visible
  // now can only have been filled from disk.
  Run(3);
  EXPECT_TRUE(Shown(card));
  ASSERT_TRUE(RunUntilLogged("NativeAds: Downloaded version is not new."));
  Run(30);
  // Two requests are one from each run. The icon counts stay at one, because a version equal to
  // the cached 2 does not lead to new downloads.
  EXPECT_EQ(server.Count("/promo.json"), 2);  // once per run
  EXPECT_EQ(server.Count("/a.png"), 1);
  EXPECT_EQ(server.Count("/b.png"), 1);
  EXPECT_EQ(fs::last_write_time(Data("GameLink2_NativeAds.json")), stamp);

  // The same scene entered again in that run fetches nothing.
  Card(kGameLink2Card, server.Url("/promo.json"));
  // No NewRun came before this card, so the flag of its class is still up and the descriptor count
  // has to stay at 2.
  Run(30);
  EXPECT_EQ(server.Count("/promo.json"), 2);
}

TEST_F(PromoCardTest, AHigherVersionWithFewerAppsDeletesTheSurplusIconsAndFetchesTheRestAgain) {
  PromoServer server;
  server.Serve("/promo.json", server.Descriptor(1, {"/0.png", "/1.png", "/2.png", "/3.png", "/4.png"}));
  for (const char* p : {"/0.png", "/1.png", "/2.png", "/3.png", "/4.png"}) server.Serve(p, ShippedFile("icons/blocks.png"));
  PromoCardBase* card = Card(kIconLinkCard, server.Url("/promo.json"));
  ASSERT_TRUE(RunUntil([&] { return Shown(card); }));
  ASSERT_TRUE(Exists("IconAds_4.png"));

  const std::string v2 = server.Descriptor(2, {"/0.png", "/1.png", "/2.png"});
  server.Serve("/promo.json", v2);
  for (const char* p : {"/0.png", "/1.png", "/2.png"}) server.Serve(p, ShippedFile("icons/magma.png"));
  NewRun();
  card = Card(kIconLinkCard, server.Url("/promo.json"));
  const std::string magma = ShippedFile("icons/magma.png");
  // Compares content, because the files 0 to 2 already exist from the first version under the same
  // names. A check for existence alone would hold at once and prove nothing about the new
  // download.
  auto fresh = [&](int i) { return test::ScratchDir::Read(Data("IconAds_" + std::to_string(i) + ".png")) == magma; };
  ASSERT_TRUE(RunUntil([&] { return fresh(0) && fresh(1) && fresh(2); }));
  // The last icon being on disk ends the wait, and a few more frames let the card finish its own
  // work before its state is checked.
  Run(5);
  EXPECT_TRUE(test::ScratchDir::Read(Data("icon_Ads.json")) == v2);
  EXPECT_TRUE(Shown(card));
  EXPECT_FALSE(Exists("IconAds_3.png"));
  EXPECT_FALSE(Exists("IconAds_4.png"));
  // The one request dates from the first run: the new list has no such app, so its icon is deleted
  // and not fetched again.
  EXPECT_EQ(server.Count("/3.png"), 1);
  // The first version had five apps, so an index kept from it could be 3 or 4. It has to fall
  // inside the new list of three.
  EXPECT_LT(card->shownIndex(), 3);
}

TEST_F(PromoCardTest, BrokenIconsAreLoggedTwiceEachAndTheRestStillArrive) {
  PromoServer server;
  server.Serve("/promo.json", server.Descriptor(1, {"/missing.png", "/stalled.png", "/cut.png", "/good.png"}));
  // This path accepts the request but gives no usable answer, so the fetch ends through the card's
  // timeout of 700. That is why the wait below is allowed 8 seconds instead of the usual 5.
  server.Route("/stalled.png", {200, "", {}, true, 0, true});
  // Announces more bytes than it sends, then closes.
  server.Route("/cut.png", {200, ShippedFile("icons/skyrun.png").substr(0, 300), {{"Content-Length", "9137"}}, false});
  server.Serve("/good.png", ShippedFile("icons/skyrun.png"));
  PromoCardBase* card = Card(kSelfCrossPromoCard, server.Url("/promo.json"));
  // The good icon is last in the list and icons are fetched in order, so once it is on disk the
  // three failures before it are over and their log entries can be counted.
  ASSERT_TRUE(RunUntil([&] { return server.Count("/good.png") == 1 && Exists("SelfCrossPromo_3.png"); }, 8.0));
  Run(5);
  EXPECT_EQ(Logged("SelfCrossPromo: WWW error: "), 3);
  EXPECT_EQ(Logged("SelfCrossPromo: Failded to load image"), 3);
  // A failed icon keeps its number. The good one is stored as 3, its place in the descriptor, and
  // does not move up to 0 as it would if failed entries were dropped like the game's own.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Exists("SelfCrossPromo_" + std::to_string(i) + ".png")) << i;
  // Each path appears once, so a failed icon is neither retried nor does it stop those after it.
  EXPECT_EQ(server.Asked(),
            (std::vector<std::string>{"/promo.json", "/missing.png", "/stalled.png", "/cut.png", "/good.png"}));
  // Only the app whose icon arrived can be shown.
  EXPECT_EQ(Shown(card), card->shownIndex() == 3);
}

TEST_F(PromoCardTest, ADescriptorThatDoesNotParseIsLoggedAndDropped) {
  PromoServer server;
  // The text stops inside the array, so it is not valid JSON although its version could already be
  // read.
  server.Serve("/promo.json", R"({"Version": 1, "AppsList-Android": [)");
  PromoCardBase* card = Card(kGameLink3Card, server.Url("/promo.json"));
  // One broken descriptor gives two entries, one for the JSON error and one for the descriptor
  // being given up. Nothing is cached, so the next run does not start from a broken file.
  ASSERT_TRUE(RunUntilLogged("NativeAds: Error parsing downloaded descriptor file"));
  EXPECT_EQ(Logged("NativeAds: Json parse error"), 1);
  EXPECT_FALSE(Exists("GameLink3_NativeAds.json"));
  EXPECT_FALSE(Shown(card));
}

TEST_F(PromoCardTest, TwoCardClassesInOneSceneKeepTheirOwnCachesAndFlags) {
  PromoServer server;
  server.Serve("/self.json", server.Descriptor(1, {"/s.png"}));
  server.Serve("/link.json", server.Descriptor(7, {"/l0.png", "/l1.png"}));
  server.Serve("/s.png", ShippedFile("icons/skyrun.png"));
  server.Serve("/l0.png", ShippedFile("icons/blocks.png"));
  server.Serve("/l1.png", ShippedFile("icons/magma.png"));
  PromoCardBase* self = Card(kSelfCrossPromoCard, server.Url("/self.json"));
  PromoCardBase* link = Card(kGameLink2Card, server.Url("/link.json"));
  ASSERT_TRUE(RunUntil([&] { return Shown(self) && Shown(link); }));
  EXPECT_TRUE(test::ScratchDir::Read(Data("SelfCrossPromo_0.png")) == ShippedFile("icons/skyrun.png")) << "SelfCrossPromo_0.png";
  EXPECT_TRUE(test::ScratchDir::Read(Data("Gamelink2NativeAds_0.png")) == ShippedFile("icons/blocks.png")) << "Gamelink2NativeAds_0.png";
  EXPECT_TRUE(test::ScratchDir::Read(Data("Gamelink2NativeAds_1.png")) == ShippedFile("icons/magma.png")) << "Gamelink2NativeAds_1.png";
  EXPECT_FALSE(Exists("SelfCrossPromo_1.png"));
  // The versions 1 and 7 differ so that a descriptor landing in the wrong card would be noticed.
  EXPECT_EQ(self->currentDescriptor()->Version, 1);
  EXPECT_EQ(link->currentDescriptor()->Version, 7);
  // Each class raises only its own flag. The two classes without a card in this scene keep theirs
  // down and could still fetch later in the run.
  EXPECT_TRUE(SelfCrossPromotionHandler::_updatesChecked);
  EXPECT_TRUE(GameLink2Handler::_updatesChecked);
  EXPECT_FALSE(GameLink3Handler::_updatesChecked);
  EXPECT_FALSE(IconLinkHandler::_updatesChecked);
}

TEST_F(PromoCardTest, ACardClosedByItsButtonHides) {
  PromoServer server;
  server.Serve("/p.json", server.Descriptor(1, {"/a.png"}));
  server.Serve("/a.png", ShippedFile("icons/skyrun.png"));
  PromoCardBase* card = Card(kSelfCrossPromoCard, server.Url("/p.json"));
  ASSERT_TRUE(RunUntil([&] { return Shown(card); }));
  // The click goes through the Button component, so the test covers the wiring made by the builder
  // and not just a hide method.
  card->closeButton->GetComponent<Button>()->OnPointerClick();
  Run(1);
  EXPECT_FALSE(card->gameObject()->activeInHierarchy());
}

TEST(CrossPromoDescriptorTest, ParseRules) {
  struct Case {
    const char* json;
    bool parses;
    std::vector<std::string> ids;
  };
  // The Android list decides alone: it must be present, though it may be empty, and an iOS list
  // cannot replace it. Version must be a whole JSON number, so 1.5 and "3" are refused. A missing
  // Id is read as an empty string, but an Id of the wrong type, or an entry that is no object,
  // rejects the whole descriptor. The game's own id is removed without disturbing the order of the
  // others.
  const Case cases[] = {
      {R"({"Version": 3, "AppsList-Android": [{"Id": "a"}, {"Id": "com.shiftform.game"}, {"Id": "b"}]})", true, {"a", "b"}},
      {R"({"Version": 3, "AppsList-Android": [], "AppsList-iOS": [{"Id": "x"}]})", true, {}},
      {R"({"Version": 3, "AppsList-Android": [{"AppTitle": "no id"}]})", true, {""}},
      {R"({"Version": 3, "AppsList-iOS": [{"Id": "x"}]})", false, {}},
      {R"({"AppsList-Android": []})", false, {}},
      {R"({"Version": 1.5, "AppsList-Android": []})", false, {}},
      {R"({"Version": "3", "AppsList-Android": []})", false, {}},
      {R"({"Version": 3, "AppsList-Android": {}})", false, {}},
      {R"({"Version": 3, "AppsList-Android": [7]})", false, {}},
      {R"({"Version": 3, "AppsList-Android": [{"Id": 7}]})", false, {}},
      {R"([1, 2])", false, {}},
      {"not json", false, {}},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that the last entry checked below was logged by this row and not by
    // an earlier one.
    Debug::ClearRecord();
    auto d = CrossPromoDescriptor::parseResponse(c.json, "com.shiftform.game", "SelfCrossPromo: ");
    ASSERT_EQ(d.has_value(), c.parses) << c.json;
    if (!d) {
      // This has to stop the test on failure, because back() on an empty record is undefined.
      ASSERT_FALSE(Debug::Record().empty()) << c.json;
      EXPECT_EQ(Debug::Record().back().text, "SelfCrossPromo: Json parse error") << c.json;
      continue;
    }
    std::vector<std::string> ids;
    for (const auto& item : d->Items) ids.push_back(item.Id);
    EXPECT_EQ(ids, c.ids) << c.json;
  }
}

TEST(ImageDecoderTest, RefusesWhatIsNoPictureOrTooLarge) {
  DecodedImage img;
  std::string why;
  const std::string png = test::ScratchDir::Read(std::string(SHIFTFORM_SOURCE_DIR) + "/data/promo/icons/skyrun.png");
  const std::string jpeg = test::ScratchDir::Read(std::string(SHIFTFORM_SOURCE_DIR) + "/data/promo/icons/orbit.png");
  // The span only points into the string. Passing a temporary such as the shortened PNG works
  // because it lives until the end of the full expression, which includes the Decode call.
  auto bytes = [](const std::string& s) { return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()); };
  ASSERT_TRUE(ImageDecoder::Decode(bytes(png), 1024, img, why)) << why;
  EXPECT_EQ(img.width, 128);
  // Four bytes for each pixel: 128 * 128 * 4 = 65536.
  EXPECT_EQ(img.rgba.size(), 128u * 128u * 4u);
  EXPECT_TRUE(ImageDecoder::Decode(bytes(jpeg), 1024, img, why)) << why;
  // The same bytes decoded under a limit of 1024, so the refusal comes from the size alone: 128 is
  // over 64.
  EXPECT_FALSE(ImageDecoder::Decode(bytes(png), 64, img, why));
  EXPECT_NE(why.find("larger"), std::string::npos) << why;
  // The first 400 bytes still begin like a PNG, so the decoder has to notice that the picture data
  // ends early and not judge by the signature alone.
  EXPECT_FALSE(ImageDecoder::Decode(bytes(png.substr(0, 400)), 1024, img, why));
  EXPECT_FALSE(ImageDecoder::Decode(bytes(std::string("<html>not found</html>")), 1024, img, why));
  EXPECT_FALSE(ImageDecoder::Decode({}, 1024, img, why));
  // `img` is reused and held real pixels after the successful calls, so a refusal must leave it
  // empty; otherwise a caller could go on to show the previous picture.
  EXPECT_TRUE(img.rgba.empty());
}

}  // namespace
