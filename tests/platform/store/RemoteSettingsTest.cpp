/*
 * Drives RemoteSettings through its static calls: a source, either a file path or a server URL,
 * goes to Start, the typed getters answer, and the cache file on disk is compared byte for byte.
 * The settings, reachability and data folder are shared by the whole process, so the fixture
 * redirects them before each test and puts them back afterwards. A server fetch is finished by
 * pumping the main thread queue, so those tests must wait through PumpUntil before they look at
 * its result.
 */
#include "platform/store/RemoteSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/net/Reachability.h"
#include "platform/store/DataFolders.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/ScratchDir.h"

namespace sf {
namespace {

// Big is 2^32, which does not fit a 32-bit int. AdPriority2 and CB_promotion are absent, so
// reading them has to give the caller's default.
const char* kGood = R"({"AdPriority0": 3, "AdPriority1": 2, "BannerView": true, "AdsOn": false,
  "Big": 4294967296, "Neg": -7, "Half": 2.5, "Text": "1", "Flag01": 1, "Nothing": null})";

class RemoteSettingsTest : public ::testing::Test {
protected:
  RemoteSettingsTest() {
    Debug::SetEcho(false);
    Debug::ClearRecord();
    MainThreadQueue::Clear();
    MainThreadQueue::BindToCurrentThread();
    // Read before Init replaces the folder, since the destructor needs the earlier value.
    oldData = DataFolders::Data();
    DataFolders::Init(dir.File("userdata"));
    Reachability::SetTestOverride(1);
  }
  // Members are destroyed after this body, so the data folder already points back to its old place
  // by the time the scratch folder is deleted.
  ~RemoteSettingsTest() override {
    RemoteSettings::Reset();
    Reachability::SetTestOverride(0);
    Reachability::SetForcedOffline(false);
    MainThreadQueue::Clear();
    DataFolders::Init(oldData);
  }
  // Gives "" when no cache file has been written.
  std::string Cache() const { return test::ScratchDir::Read(DataFolders::DataFile(RemoteSettings::kCacheFile)); }
  // Runs queued main-thread work on the calling thread until `done` holds. It returns false once
  // the time is up, so a fetch that never ends fails the test instead of hanging it.
  template <typename F>
  static bool PumpUntil(F done, int timeoutMs = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      MainThreadQueue::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  test::ScratchDir dir;
  std::string oldData;
};

TEST_F(RemoteSettingsTest, ValuesOfTheRightKindOrTheCallersDefault) {
  RemoteSettings::Start(dir.Write("remote.json", kGood));
  EXPECT_TRUE(RemoteSettings::IsFetched());
  struct IntCase {
    const char* key;
    int def;
    int expected;
  };
  // AdPriority1 is stored as 2 and asked with default 1, so a 2 proves the stored value won. Big
  // cut to 32 bits would read 0 and Half cut to a whole number would read 2; the 9 shows that
  // neither is converted.
  for (IntCase c : {IntCase{"AdPriority0", 0, 3}, IntCase{"AdPriority1", 1, 2}, IntCase{"AdPriority2", 2, 2},
                    IntCase{"Neg", 0, -7}, IntCase{"Big", 9, 9}, IntCase{"Half", 9, 9}, IntCase{"Text", 9, 9},
                    IntCase{"BannerView", 9, 9}, IntCase{"Nothing", 9, 9}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(RemoteSettings::GetInt(c.key, c.def), c.expected);
  }
  EXPECT_TRUE(RemoteSettings::GetBool("BannerView", false));
  EXPECT_FALSE(RemoteSettings::GetBool("AdsOn", true));
  EXPECT_TRUE(RemoteSettings::GetBool("CB_promotion", true));
  EXPECT_FALSE(RemoteSettings::GetBool("Flag01", false)) << "1 is not true/false";
  EXPECT_TRUE(Debug::Contains("Remote setting \"Half\""));
  EXPECT_TRUE(Debug::Contains("Remote setting \"Flag01\""));
}

TEST_F(RemoteSettingsTest, BrokenSourceKeepsTheCachedValues) {
  // This good start fills the cache that every bad source below falls back on.
  RemoteSettings::Start(dir.Write("remote.json", kGood));
  ASSERT_NE(Cache(), "");

  struct Case {
    const char* name;
    const char* text;  // nullptr: the file does not exist
  };
  // A cut-off object, valid JSON that is not an object, and a missing file. Had the first been
  // accepted in part, AdPriority0 would read 1 instead of the cached 3.
  for (Case c : {Case{"broken.json", R"({"AdPriority0": 1,)"}, Case{"list.json", "[1]"}, Case{"gone.json", nullptr}}) {
    SCOPED_TRACE(c.name);
    Debug::ClearRecord();
    std::string path = c.text ? dir.Write(c.name, c.text) : dir.File(c.name);
    RemoteSettings::Start(path);
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 3) << "the cached value stays";
    EXPECT_FALSE(RemoteSettings::IsFetched());
    EXPECT_TRUE(Debug::Contains(path));
    EXPECT_EQ(Cache(), kGood) << "a bad source must not replace the cache";
  }

  // A broken cache with no source: logged, defaults answer.
  dir.Write("userdata/remote_settings.json", "{oops");
  Debug::ClearRecord();
  RemoteSettings::Start("");
  EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 0);
  EXPECT_TRUE(Debug::Contains("remote_settings.json"));
}

TEST_F(RemoteSettingsTest, SourceFileLargerThanAFetchedBodyIsRefused) {
  RemoteSettings::Start(dir.Write("remote.json", kGood));
  // The padding alone is 307200 bytes, above the limit of 262144. The text is valid JSON, so its
  // size is the only ground for refusing it.
  const std::string padded = R"({"AdPriority0": 1, "pad": ")" + std::string(300 * 1024, 'x') + "\"}";
  // /dev/zero never ends and reports a size of 0, so the limit has to hold while reading, not just
  // against the reported file size.
  for (const std::string& path : {dir.Write("padded.json", padded), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    Debug::ClearRecord();
    RemoteSettings::Start(path);
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 3) << "the cached value stays";
    EXPECT_EQ(Debug::Count("Remote settings file " + path + " is larger than the limit of 262144 bytes"), 1);
    EXPECT_EQ(Cache(), kGood);
  }
}

TEST_F(RemoteSettingsTest, FetchedFromAnAddressCachedAndUsedOffline) {
  // The handler captures body and status by reference, so changing them alters the next reply.
  // They are changed only after the previous fetch has ended.
  std::string body = R"({"AdPriority0": 3, "BannerView": true})";
  int status = 200;
  test::LocalHttpServer server([&](const std::string&) {
    test::LocalHttpServer::Response r;
    r.status = status;
    r.body = body;
    return r;
  });

  RemoteSettings::Start(server.Url("/flags.json"));
  EXPECT_TRUE(RemoteSettings::IsFetching());
  EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 0) << "nothing cached yet: defaults until the fetch lands";
  ASSERT_TRUE(PumpUntil([] { return RemoteSettings::IsFetched(); }));
  EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 3);
  EXPECT_EQ(Cache(), body);

  // Offline at the next start: nothing is fetched, the cache answers.
  Reachability::SetForcedOffline(true);
  RemoteSettings::Start(server.Url("/flags.json"));
  EXPECT_FALSE(RemoteSettings::IsFetching());
  EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 3);
  EXPECT_TRUE(RemoteSettings::GetBool("BannerView", false));
  // Still the one request from the first start.
  EXPECT_EQ(server.received(), 1);
  Reachability::SetForcedOffline(false);

  // Online but the server sends rubbish or an error: the cache stays, in memory and on disk.
  for (auto [s, b] : {std::pair{200, std::string("<html>not json</html>")}, std::pair{404, std::string("{}")}}) {
    // The 404 carries a valid empty object, so only its status can get it rejected.
    status = s;
    body = b;
    Debug::ClearRecord();
    RemoteSettings::Start(server.Url("/flags.json"));
    // Waits for the fetch to end, not to succeed: IsFetched stays false here and would use up the
    // whole timeout.
    ASSERT_TRUE(PumpUntil([] { return !RemoteSettings::IsFetching(); }));
    EXPECT_FALSE(RemoteSettings::IsFetched());
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 3);
    // Spelled out because `body` now holds the bad reply.
    EXPECT_EQ(Cache(), R"({"AdPriority0": 3, "BannerView": true})");
    EXPECT_TRUE(Debug::Contains("Remote settings")) << s;
  }
}

TEST_F(RemoteSettingsTest, DeploymentSourceIsUsed) {
  DeploymentSettings d;
  d.remoteSettingsSource = dir.Write("deployed.json", R"({"AdsOn": true})");
  DeploymentSettings::SetCurrent(d);
  RemoteSettings::StartFromDeployment();
  // Cleared before the read so that no later test starts with this source; the value has been
  // loaded by then.
  DeploymentSettings::SetCurrent({});
  EXPECT_TRUE(RemoteSettings::GetBool("AdsOn", false));
}

}  // namespace
}  // namespace sf
