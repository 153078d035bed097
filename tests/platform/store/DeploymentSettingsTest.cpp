/*
 * Checks how deployment settings are read from the shipped file, overlaid with a config file, and
 * kept usable when a file is broken, incomplete or missing. Load finds the shipped file through
 * the game-data lookup and makes the result current, while FromFile parses one file and returns
 * it. The tests judge the outcome by the values and by the recorded log, which must name problems
 * without showing secrets. The environment variable, the working directory, the log record and the
 * current settings are process-wide, so whatever a test changes there affects the next one unless
 * it is put back or cleared.
 */
#include "platform/store/DeploymentSettings.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Debug.h"
#include "platform/store/GameData.h"
#include "platform/store/ScratchDir.h"

namespace sf {
namespace {

// Comes from a compile-time path, so these tests need the source tree on disk and read its data
// folder.
const std::string kSourceData = std::string(SHIFTFORM_SOURCE_DIR) + "/data";

// Points the game-data lookup at a folder for one test, and puts everything back afterwards.
class DeploymentSettingsTest : public ::testing::Test {
protected:
  DeploymentSettingsTest() {
    Debug::SetEcho(false);
    Debug::ClearRecord();
    // The value is copied because a later setenv may invalidate the pointer from getenv. The flag
    // tells a variable that was unset from one set to an empty text, so the destructor can restore
    // either state.
    if (const char* old = std::getenv("SHIFTFORM_DATA_DIR")) oldDataDir = old, hadDataDir = true;
    ::setenv("SHIFTFORM_DATA_DIR", kSourceData.c_str(), 1);
  }
  ~DeploymentSettingsTest() override {
    if (hadDataDir) ::setenv("SHIFTFORM_DATA_DIR", oldDataDir.c_str(), 1);
    else ::unsetenv("SHIFTFORM_DATA_DIR");
    DeploymentSettings::SetCurrent({});
  }
  static bool LogMentions(const std::string& text) { return Debug::Contains(text); }
  // Counts over the whole record, so clear the record first when a count is meant for one case.
  static int Errors() {
    int n = 0;
    for (const auto& e : Debug::Record()) n += e.level == LogLevel::Error;
    return n;
  }

  test::ScratchDir dir;
  std::string oldDataDir;
  bool hadDataDir = false;
};

TEST_F(DeploymentSettingsTest, ShippedFileIsCompleteAndKeepsItsSecretOutOfTheLog) {
  DeploymentSettings::Load();
  const DeploymentSettings& s = DeploymentSettings::Current();
  EXPECT_EQ(Errors(), 0);
  for (const auto& e : Debug::Record()) EXPECT_NE(e.level, LogLevel::Warning) << e.text;
  ASSERT_EQ(s.sources.size(), 1u);
  EXPECT_EQ(s.packageId, "com.shiftform.game");

  // inet_pton returns 1 for a numeric IPv4 address and 0 for a host name, so the ping target needs
  // no name lookup.
  in_addr addr{};
  EXPECT_EQ(inet_pton(AF_INET, s.pingTarget.c_str(), &addr), 1) << s.pingTarget;
  // rfind with position 0 can match at the very start alone, which makes this a prefix test.
  EXPECT_EQ(s.webProbeUrl.rfind("http://", 0), 0u) << "the probe page is reached without encryption";
  for (const std::string* url : {&s.storeAppDetailsUrl, &s.developerPageUrl, &s.privacyPolicyUrl})
    EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
  for (const char* card : {"SelfCrossPromo", "GameLink2", "GameLink3", "IconLink"})
    EXPECT_NE(s.PromoDescriptorUrl(card), "") << card;
  EXPECT_TRUE(std::filesystem::is_regular_file(s.remoteSettingsSource)) << s.remoteSettingsSource;

  const AdNetworkSettings& admob = s.Network("admob");
  for (const char* kind : {"app", "banner", "interstitial", "rewarded", "native"}) EXPECT_NE(admob.Id(kind), "") << kind;
  std::string device = admob.Id("testDevice");
  EXPECT_EQ(device.size(), 15u);
  EXPECT_EQ(device.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_NE(s.Network("videonet").Id("game"), "");
  // The key is taken from the settings, so the log is searched for exactly what the file holds and
  // the test needs no copy of it.
  const std::string key = s.Network("applovin").sdkKey;
  ASSERT_NE(key, "");
  EXPECT_EQ(s.Network("applovin").Behaviour("interstitial").callbacks, AdCallbackThread::Other);
  EXPECT_EQ(s.Network("videonet").Behaviour("rewardedVideo").fill, AdFill::Probability);
  EXPECT_FALSE(LogMentions(key));
}

TEST_F(DeploymentSettingsTest, ConfigFileIsLaidOverTheShippedOne) {
  dir.Write("flags.json", R"({"AdsOn": true})");
  // Names just a few keys, some of them deep inside "ads", to show that the overlay merges value
  // by value and does not replace whole objects.
  std::string config = dir.Write("test.json", R"({
    "pingTarget": "127.0.0.1",
    "remoteSettingsSource": "flags.json",
    "forceOffline": true,
    "ads": {"admob": {"behaviour": {
      "interstitial": {"fill": "never", "callbacks": "other"},
      "rewarded": {"rewardedOutcome": "skipped", "loadDelay": 0}}}}
  })");
  DeploymentSettings::Load(config);
  const DeploymentSettings& s = DeploymentSettings::Current();
  EXPECT_EQ(Errors(), 0);
  // The shipped file comes first and the config second, which is also the order in which they are
  // applied.
  ASSERT_EQ(s.sources.size(), 2u);
  EXPECT_EQ(s.sources[1], config);
  EXPECT_EQ(s.pingTarget, "127.0.0.1");
  EXPECT_TRUE(s.forceOffline);
  EXPECT_EQ(s.packageId, "com.shiftform.game") << "keys the config does not name come from the shipped file";
  EXPECT_EQ(s.remoteSettingsSource, dir.File("flags.json")) << "relative to the file that names it";

  const AdNetworkSettings& admob = s.Network("admob");
  EXPECT_NE(admob.Id("banner"), "");
  AdKindBehaviour inter = admob.Behaviour("interstitial");
  EXPECT_EQ(inter.fill, AdFill::Never);
  EXPECT_EQ(inter.callbacks, AdCallbackThread::Other);
  // The config gives this kind a fill and a callback thread but no delay, so the shipped 0.8 shows
  // through.
  EXPECT_DOUBLE_EQ(inter.loadDelaySeconds, 0.8) << "the shipped values of the same kind stay";
  AdKindBehaviour rewarded = admob.Behaviour("rewarded");
  EXPECT_EQ(rewarded.rewardedOutcome, AdOutcome::Skipped);
  EXPECT_DOUBLE_EQ(rewarded.loadDelaySeconds, 0.0);
  EXPECT_DOUBLE_EQ(admob.Behaviour("no-such-kind").showSeconds, 3.0) << "the network's default entry";
  // An unknown network gives empty settings, so callers can look up an identifier without checking
  // first.
  EXPECT_EQ(s.Network("no-such-network").Id("banner"), "");
}

TEST_F(DeploymentSettingsTest, BrokenFilesAreLoggedAndDefaultsUsed) {
  const std::string secret = "sk-live-0123456789abcdef";
  struct Case {
    const char* name;
    std::string text;
    const char* reason;  // in the error line
  };
  // The first text stops inside the key's string. The second closes that string but leaves three
  // objects open. The third is valid JSON of the wrong shape, and the last holds nothing at all.
  const Case cases[] = {
      {"unterminated.json", R"({"ads": {"applovin": {"sdkKey": ")" + secret, "is not valid JSON"},
      {"truncated.json", R"({"packageId": "com.x", "ads": {"applovin": {"sdkKey": ")" + secret + "\"", "is not valid JSON"},
      {"list.json", "[1, 2, 3]", "should hold a JSON object"},
      {"empty.json", "", "is not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Debug::ClearRecord();
    std::string path = dir.Write(c.name, c.text);
    DeploymentSettings s = DeploymentSettings::FromFile(path);
    // In truncated.json the package name stands before the break, yet it is dropped too: a file
    // that does not parse contributes nothing.
    EXPECT_EQ(s.packageId, "");
    EXPECT_EQ(s.Network("applovin").sdkKey, "");
    ASSERT_EQ(Errors(), 1);
    EXPECT_TRUE(LogMentions(path));
    EXPECT_TRUE(LogMentions(c.reason));
    EXPECT_FALSE(LogMentions(secret)) << "a parse error must not quote the file";
    // Catches a message that quotes just the beginning of the key, which the check for the whole
    // key would let through.
    EXPECT_FALSE(LogMentions("sk-live"));
  }

  Debug::ClearRecord();
  DeploymentSettings missing = DeploymentSettings::FromFile(dir.File("nope.json"));
  EXPECT_TRUE(LogMentions("nope.json"));
  EXPECT_TRUE(LogMentions("No such file"));

  // A broken --config leaves the shipped values in use.
  Debug::ClearRecord();
  // The file is still in the scratch folder from the loop above. One error in total means that the
  // shipped file added none.
  DeploymentSettings::Load(dir.File("unterminated.json"));
  EXPECT_EQ(DeploymentSettings::Current().packageId, "com.shiftform.game");
  EXPECT_EQ(Errors(), 1);
  EXPECT_FALSE(LogMentions(secret));
}

TEST_F(DeploymentSettingsTest, ValuesOfTheWrongKindKeepTheirDefaultsOneByOne) {
  // Mixes bad values with good neighbours in the same objects. In "banner", the fill, the delay
  // and the callback thread are refused while showSeconds is kept.
  std::string path = dir.Write("kinds.json", R"({
    "packageId": 5,
    "pingTarget": "10.1.2.3",
    "forceOffline": "yes",
    "promoDescriptorUrls": {"SelfCrossPromo": "https://p.example.com/a.json", "GameLink2": 7},
    "ads": {
      "applovin": {"sdkKey": 12345},
      "admob": {"ids": {"banner": "b-1"}, "behaviour": {
        "banner": {"fill": "sometimes", "loadDelay": -1, "showSeconds": 2, "callbacks": "worker"},
        "native": {"fill": 1.5, "rewardedOutcome": "won"},
        "rewarded": {"fill": 0.25}}},
      "videonet": "not an object"
    }
  })");
  DeploymentSettings s = DeploymentSettings::FromFile(path);
  EXPECT_EQ(s.packageId, "");
  EXPECT_EQ(s.pingTarget, "10.1.2.3");
  EXPECT_FALSE(s.forceOffline);
  EXPECT_EQ(s.PromoDescriptorUrl("SelfCrossPromo"), "https://p.example.com/a.json");
  EXPECT_EQ(s.PromoDescriptorUrl("GameLink2"), "");
  EXPECT_EQ(s.Network("applovin").sdkKey, "");
  EXPECT_EQ(s.Network("admob").Id("banner"), "b-1");
  AdKindBehaviour banner = s.Network("admob").Behaviour("banner");
  EXPECT_EQ(banner.fill, AdFill::Always);
  // Compared with a default-constructed value, so the test stays right if the default changes.
  EXPECT_DOUBLE_EQ(banner.loadDelaySeconds, AdKindBehaviour{}.loadDelaySeconds);
  EXPECT_DOUBLE_EQ(banner.showSeconds, 2.0);
  EXPECT_EQ(banner.callbacks, AdCallbackThread::Main);
  // 1.5 is a number but no probability, so it is refused like a wrong word, while 0.25 below is
  // accepted and switches the fill to Probability.
  EXPECT_EQ(s.Network("admob").Behaviour("native").fill, AdFill::Always);
  EXPECT_EQ(s.Network("admob").Behaviour("native").rewardedOutcome, AdOutcome::Finished);
  EXPECT_EQ(s.Network("admob").Behaviour("rewarded").fill, AdFill::Probability);
  EXPECT_DOUBLE_EQ(s.Network("admob").Behaviour("rewarded").fillProbability, 0.25);

  // Each refused value is logged under its full dotted path. The quotes are part of the search, so
  // "ads.videonet" cannot be satisfied by a longer path that merely begins with it.
  for (const char* key : {"\"packageId\"", "\"forceOffline\"", "\"promoDescriptorUrls.GameLink2\"",
                          "\"ads.applovin.sdkKey\"", "\"ads.admob.behaviour.banner.fill\"",
                          "\"ads.admob.behaviour.banner.loadDelay\"", "\"ads.admob.behaviour.banner.callbacks\"",
                          "\"ads.admob.behaviour.native.fill\"", "\"ads.admob.behaviour.native.rewardedOutcome\"",
                          "\"ads.videonet\""})
    EXPECT_TRUE(Debug::Contains(key)) << key;
  EXPECT_FALSE(Debug::Contains("12345")) << "a wrong-kind secret is named by its key, not shown";
}

TEST_F(DeploymentSettingsTest, MissingShippedFileIsLoggedAndTheGameGoesOn) {
  std::error_code ec;
  auto cwd = std::filesystem::current_path();
  // The folder named by the variable exists but is empty, so the lookup has a place to search and
  // finds nothing there.
  std::filesystem::create_directory(dir.File("empty"));
  std::filesystem::current_path(dir.path());  // so ./data does not find the source tree's
  ::setenv("SHIFTFORM_DATA_DIR", dir.File("empty").c_str(), 1);
  DeploymentSettings::Load();
  // Restored before the checks, so that the process does not stay in the scratch folder, whatever
  // they find.
  std::filesystem::current_path(cwd);

  EXPECT_TRUE(DeploymentSettings::Current().sources.empty());
  EXPECT_EQ(DeploymentSettings::Current().pingTarget, "");
  EXPECT_TRUE(Debug::Contains("deployment.json was not found"));
  EXPECT_TRUE(Debug::Contains("SHIFTFORM_DATA_DIR"));
}

TEST_F(DeploymentSettingsTest, GameDataIsFoundInTheSearchOrder) {
  auto cwd = std::filesystem::current_path();
  // both.json goes into two folders with different contents, which shows which folder wins;
  // only-cwd.json shows that the search goes on when the first folder lacks the file.
  std::filesystem::create_directories(dir.File("env"));
  std::filesystem::create_directories(dir.File("work/data"));
  dir.Write("env/both.json", "env");
  dir.Write("work/data/both.json", "cwd");
  dir.Write("work/data/only-cwd.json", "cwd");
  ::setenv("SHIFTFORM_DATA_DIR", dir.File("env").c_str(), 1);
  std::filesystem::current_path(dir.File("work"));
  std::string both = GameDataPath("both.json");
  std::string onlyCwd = GameDataPath("only-cwd.json");
  std::string none = GameDataPath("none.json");
  std::vector<std::string> folders = GameDataFolders();
  // The results are collected first and the directory is put back here, because a failing ASSERT
  // below would leave the test early.
  std::filesystem::current_path(cwd);

  EXPECT_EQ(both, dir.File("env/both.json"));
  // Compares the contents instead of the path, so it does not matter how the path to the working
  // folder is spelled.
  EXPECT_EQ(test::ScratchDir::Read(onlyCwd), "cwd");
  EXPECT_EQ(none, "");
  // At least two, because the list may hold further places; the check also makes front() valid.
  ASSERT_GE(folders.size(), 2u);
  EXPECT_EQ(folders.front(), dir.File("env"));
}

}  // namespace
}  // namespace sf
