// The two connectivity members of the profile class: the device's reachability state and the
// blocking web probe, against a real HTTP server on this machine.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Debug.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/net/Reachability.h"
#include "platform/store/DeploymentSettings.h"
#include "profile/Preferences.h"

namespace sf {
namespace {

class PreferencesConnectivityTest : public ::testing::Test {
protected:
  PreferencesConnectivityTest() { Debug::SetEcho(false); }
  // Reachability and DeploymentSettings hold static state shared by the whole process, so whatever
  // a test changed is put back here; otherwise a forced offline flag or a dead probe address would
  // carry over into the next test.
  ~PreferencesConnectivityTest() override {
    Reachability::SetTestOverride(0);
    Reachability::SetForcedOffline(false);
    DeploymentSettings::SetCurrent({});
  }
  static void ProbeAt(const std::string& url) {
    DeploymentSettings s;
    s.webProbeUrl = url;
    DeploymentSettings::SetCurrent(s);
  }
};

TEST_F(PreferencesConnectivityTest, ReachabilityOnlyAndOfflineWins) {
  Reachability::SetTestOverride(1);
  EXPECT_TRUE(Preferences::CheckInternetConnectivity());
  Reachability::SetTestOverride(-1);
  EXPECT_FALSE(Preferences::CheckInternetConnectivity());
  // With the override back at 1, the forced offline flag is the only thing left that can turn the
  // answer to false.
  Reachability::SetTestOverride(1);
  Reachability::SetForcedOffline(true);
  EXPECT_FALSE(Preferences::CheckInternetConnectivity()) << "--offline beats an interface that is up";
}

TEST_F(PreferencesConnectivityTest, WebProbeTrueFor200To298) {
  // The handler captures this by reference, so one server on one port can answer each row with its
  // own status.
  int status = 200;
  test::LocalHttpServer server([&](const std::string&) {
    test::LocalHttpServer::Response r;
    r.status = status;
    r.body = status == 204 ? "" : "ok";
    return r;
  });
  ProbeAt("http://127.0.0.1:" + std::to_string(server.port()) + "/generate_204");
  // The pair 298 and 299 pins the upper edge: a plain check for any 2xx status would fail the 299
  // row.
  for (auto [s, expected] : std::initializer_list<std::pair<int, bool>>{
           {200, true}, {204, true}, {298, true}, {299, false}, {301, false}, {404, false}, {500, false}}) {
    SCOPED_TRACE(s);
    status = s;
    EXPECT_EQ(Preferences::IsInternetAvailable(), expected);
  }
}

TEST_F(PreferencesConnectivityTest, NoResponseIsRaisedNotTurnedIntoFalse) {
  int port;
  {
    // The server is destroyed at the end of this block and only its port number is kept, so the
    // probe meets an address where it no longer listens.
    test::LocalHttpServer gone([](const std::string&) { return test::LocalHttpServer::Response{}; });
    port = gone.port();
  }
  ProbeAt("http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_THROW(Preferences::IsInternetAvailable(), std::runtime_error);
  ProbeAt("file:///etc/passwd");
  EXPECT_THROW(Preferences::IsInternetAvailable(), std::runtime_error);
  ProbeAt("");
  EXPECT_THROW(Preferences::IsInternetAvailable(), std::runtime_error);
}

}  // namespace
}  // namespace sf
