// A session that waited on the network: the promotion card's descriptor and icons and the remote
// settings come from a local server that answers late, frames into the run. Recorded with
// --record, the session replays headless with the server gone to the same end state, because
// the recording carries what the server answered and at which frame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/net/LocalHttpServer.h"
#include "support/GameProcess.h"
#include "support/RunFolderTest.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sf::test::LocalHttpServer;
using sf::test::ReadFile;

constexpr const char* kCard = "MenuCanvas/MainMenu/SelfCrossPromotionHandler/PromoImage";

class NetworkReplayRunTest : public ::testing::Test {
protected:
  // One recorded session for the suite: it takes a few seconds of serving.
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/shiftform-netreplay-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The server answers late, some frames into the run: it waits for the run's stats lines.
    std::atomic<long long> frame{0};
    std::atomic<bool> ended{false};
    auto after = [&](long long f) {
      for (auto until = std::chrono::steady_clock::now() + 60s; frame < f && !ended && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(1ms);
    };
    const std::string icon = ReadFile(SHIFTFORM_SOURCE_DIR "/data/promo/icons/skyrun.png");
    auto server = std::make_unique<LocalHttpServer>([&](const std::string& path) {
      LocalHttpServer::Response r;
      if (path == "/remote.json") {
        after(600);
        r.body = R"({"BannerView": true, "CB_promotion": true})";
      } else if (path == "/self.json") {
        after(1200);
        r.body = R"({"Version": 3, "AppsList-Android": [
                      {"AppTitle": "Sky Run", "IconUrl": ")" + url_ + R"(/sky.png", "Id": "com.example.skyrun"},
                      {"AppTitle": "Sky Run 2", "IconUrl": ")" + url_ + R"(/sky2.png", "Id": "com.example.skyrun2"}]})";
      } else if (path == "/sky.png" || path == "/sky2.png") {
        r.body = icon;
      } else {
        r.status = 404;
        r.body = "no such file";
      }
      return r;
    });
    url_ = "http://127.0.0.1:" + std::to_string(server->port());
    std::ofstream(dir_ + "/config.json") << R"({"remoteSettingsSource": ")" << url_ << R"(/remote.json", "pingTarget": "127.0.0.1",
      "promoDescriptorUrls": {"SelfCrossPromo": ")" << url_ << R"(/self.json", "GameLink2": ")" << url_
                                         << R"(/none.json", "GameLink3": ")" << url_ << R"(/none.json", "IconLink": ")" << url_
                                         << R"(/none.json"}})";
    // The player accepts the privacy notice and moves the mouse now and then (the title's demo
    // would start after a minute without input).
    std::ofstream input(dir_ + "/player.input");
    input << "300 click MenuCanvas/Privacy_Panel/Card/PrivacyAccept\n";
    for (int f = 1000; f < kFrames; f += 3000) input << f << " axis Mouse X 0.5\n" << f + 1 << " axis Mouse X 0\n";
    input << kFrames - 1000 << " click " << kCard << "/PlayBtn\n";  // the promoted app's store page
    input.close();
    // The browser: a program that notes the address it was asked to open.
    std::ofstream(dir_ + "/opener.sh") << "#!/bin/sh\necho \"$1\" >> \"$OPENED_FILE\"\n";
    fs::permissions(dir_ + "/opener.sh", fs::perms::owner_all);
    const std::string args = " --headless --data-dir " + dir_ + "/data --config " + dir_ + "/config.json --input " + dir_ +
                             "/player.input --frames " + std::to_string(kFrames) + " --stats-every 10 --record " + dir_ +
                             "/session.input --dump " + dir_ + "/recorded.json 2>&1";
    FILE* out = popen((Opener("session") + SHIFTFORM_BINARY + args).c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[2048];
    while (std::fgets(line, sizeof line, out)) {
      recorded_.out += line;
      if (long long f = 0; std::sscanf(line, "Stats: frame %lld", &f) == 1) frame = f;
    }
    const int st = pclose(out);
    recorded_.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    ended = true;
    served_ = server->received();
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The environment that makes `run`'s browser note what it opens in dir_/RUN.opened.
  static std::string Opener(const std::string& run) {
    return "SHIFTFORM_OPENER=" + dir_ + "/opener.sh OPENED_FILE=" + dir_ + "/" + run + ".opened ";
  }
  static nlohmann::json Dump(const std::string& path) { return nlohmann::json::parse(ReadFile(path), nullptr, false); }
  // The end state: objects, texts, profile, frame. The log differs (the session logs its
  // fetches, the replay that it replays them).
  static nlohmann::json State(nlohmann::json j) {
    if (j.is_object()) j.erase("log");
    return j;
  }
  static int Count(const nlohmann::json& dump, const std::string& text) {
    int n = 0;
    for (const auto& e : dump["log"]) n += e.value("text", "").find(text) != std::string::npos;
    return n;
  }
  static bool Logged(const nlohmann::json& dump, const std::string& text) { return Count(dump, text) > 0; }
  // Names the first object, text or preference in which the replay's end state differs.
  static void ExpectSameState(const nlohmann::json& session, const nlohmann::json& replay) {
    const nlohmann::json expected = State(session);
    for (const auto& [key, value] : expected.items()) {
      if (replay[key] == value) continue;
      std::string first;
      for (size_t i = 0; value.is_array() && i < value.size() && first.empty(); ++i)
        if (i >= replay[key].size() || value[i] != replay[key][i])
          first = ": " + value[i].dump() + " vs " + (i < replay[key].size() ? replay[key][i].dump() : "none");
      ADD_FAILURE() << "the replay's " << key << " differ from the session's" << first.substr(0, 600);
    }
  }
  static bool Shown(const nlohmann::json& dump) {
    for (const auto& o : dump["objects"])
      if (o.value("path", "") == kCard) return o.value("active", false);
    return false;
  }
  // Replays `script` (the recording, perhaps edited) headless; its dump.
  nlohmann::json Replay(const std::string& script, const std::string& name) {
    const std::string path = dir_ + "/" + name + ".input";
    std::ofstream(path) << script;
    const auto run =
        sf::test::RunGameBinary("--headless --temp-data --input " + path + " --dump " + dir_ + "/" + name + ".json", Opener(name));
    EXPECT_EQ(run.status, 0) << run.out;
    offline_ = run.out.find("nothing is asked of the network") != std::string::npos;
    return Dump(dir_ + "/" + name + ".json");
  }

  static constexpr int kFrames = 100000;
  bool offline_ = false;  // the last replay said it asks the network for nothing
  static inline std::string dir_, url_;
  static inline sf::test::GameRun recorded_;
  static inline int served_ = 0;
};

TEST_F(NetworkReplayRunTest, ASessionThatWaitedOnTheServerReplaysWithTheServerGoneToTheSameDump) {
  ASSERT_EQ(recorded_.status, 0) << recorded_.out;
  const nlohmann::json a = Dump(dir_ + "/recorded.json");
  ASSERT_TRUE(a.is_object());
  EXPECT_TRUE(Shown(a)) << "the card shows a fetched icon by the end of the session";
  EXPECT_GE(served_, 3) << "the remote settings, the descriptor and an icon were served";

  // Each answer at the frame the game got it, frames after it was asked for.
  const std::string script = ReadFile(dir_ + "/session.input");
  for (const char* what : {"/remote.json", "/self.json"}) {
    std::smatch m;
    const std::regex asked("(\\d+) net (\\d+) get " + url_ + what + "\n");
    ASSERT_TRUE(std::regex_search(script, m, asked)) << what << " in:\n" << script.substr(0, 2000);
    std::smatch r;
    ASSERT_TRUE(std::regex_search(script, r, std::regex("(\\d+) net " + m[2].str() + " reply 200 body ")))
        << what << " was answered within the session";
    EXPECT_GT(std::stoll(r[1]), std::stoll(m[1])) << what << " came frames after it was asked for";
  }
  EXPECT_TRUE(std::regex_search(script, std::regex("\\d+ net (\\d+) file " + url_ + "/sky2?\\.png\n")));
  EXPECT_TRUE(std::regex_search(script, std::regex("\\d+ reach 1 (on|off)\n")));
  EXPECT_TRUE(std::regex_search(script, std::regex("\\d+ ping 1 127\\.0\\.0\\.1")));

  // The server is gone: the replay has only the recording to go on.
  const nlohmann::json b = Replay(script, "replay");
  EXPECT_EQ(b["frame"], kFrames);
  EXPECT_TRUE(offline_);
  EXPECT_EQ(Count(b, "WWW error"), Count(a, "WWW error")) << "the same fetches failed (the missing pages), no more";
  EXPECT_TRUE(Shown(b));
  ExpectSameState(a, b);
  EXPECT_NE(ReadFile(dir_ + "/session.opened").find("id=com.example.skyrun"), std::string::npos) << "the session opened the store";
  EXPECT_FALSE(fs::exists(dir_ + "/replay.opened")) << "the replay opened nothing on this machine";
}

// Damaged or old recordings: one log line for each line that cannot be used, and the replay
// still runs to its end.
TEST_F(NetworkReplayRunTest, OldDamagedAndIncompleteRecordingsStillReplayAndSayWhatIsMissing) {
  ASSERT_EQ(recorded_.status, 0) << recorded_.out;
  const std::string script = ReadFile(dir_ + "/session.input");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(script, m, std::regex("\\d+ net (\\d+) get " + url_ + "/self.json\n")));
  const std::string descriptor = m[1];
  struct Case {
    const char* name;
    std::regex cut;          // what is taken out of, or changed in, the recording
    const char* with;
    const char* logged;      // "" : nothing of the replay's own
    bool shown;
  };
  const Case cases[] = {
      // Made before sessions kept the network's answers: it replays as it always has, asking the
      // network (which is gone).
      {"old", std::regex("\\d+ (net|ping|reach) [^\n]*\n"), "", "", false},
      {"broken-body", std::regex("(\\d+ net " + descriptor + " reply 200 body )[A-Za-z0-9+/]{8}"), "$1*!*!*!*!",
       "is not valid base64", false},
      {"unknown-request", std::regex("\\d+ net " + descriptor + " get [^\n]*\n"), "", "is not in the recording", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string edited = std::regex_replace(script, c.cut, c.with, std::regex_constants::format_first_only);
    ASSERT_NE(edited, script);
    const std::string all = c.name == std::string("old") ? std::regex_replace(script, c.cut, c.with) : edited;
    const nlohmann::json d = Replay(all, c.name);
    EXPECT_EQ(d["frame"], kFrames) << "the replay ran to its end";
    EXPECT_EQ(Shown(d), c.shown);
    if (*c.logged) {
      EXPECT_TRUE(Logged(d, c.logged)) << d["log"].dump(1).substr(0, 3000);
      EXPECT_TRUE(offline_);
    } else {
      EXPECT_FALSE(offline_);
      EXPECT_FALSE(Logged(d, "Replay:"));
      EXPECT_TRUE(Logged(d, "WWW error")) << "an old recording fetches again, as it always did";
    }
  }
}

}  // namespace

// The next session on the same data folder (the profile reset, the caches kept), with the server
// gone: the card shows its cached icon at once and then checks for a newer descriptor. The replay, on a fresh folder, starts from
// the caches the recording kept and shows the same card.
TEST_F(NetworkReplayRunTest, ASessionThatStartedFromCachedPromotionsReplaysFromThem) {
  ASSERT_EQ(recorded_.status, 0) << recorded_.out;
  const std::string rec = dir_ + "/cached.input";
  const auto run = sf::test::RunGame("--headless --data-dir " + dir_ + "/data --reset-profile --config " + dir_ + "/config.json --frames 600 --record " +
                                     rec + " --dump " + dir_ + "/cached.json");
  ASSERT_EQ(run.status, 0) << run.out;
  const nlohmann::json a = Dump(dir_ + "/cached.json");
  EXPECT_TRUE(Shown(a)) << "the cached card shows";
  const std::string script = ReadFile(rec);
  EXPECT_NE(script.find(" get " + url_ + "/self.json\n"), std::string::npos) << "the card checked for a newer descriptor";
  for (const char* file : {"0 file remote_settings.json ", "0 file Quindle_SelfCrossPromo.json ", "0 file SelfCrossPromo_0.png "})
    EXPECT_NE(script.find(file), std::string::npos) << file;
  EXPECT_EQ(script.find(" file prefs.db"), std::string::npos) << "the profile is in the header, not a file line";

  const nlohmann::json b = Replay(script, "cached-replay");
  EXPECT_TRUE(Shown(b));
  ExpectSameState(a, b);
}
