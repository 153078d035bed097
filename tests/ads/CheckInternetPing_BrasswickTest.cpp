/*
 * Drives the connectivity check with a fake network that answers after a chosen number of
 * milliseconds or never, and pins down when it says online, when offline and when nothing at all.
 * The fixture puts one check component in the world, and the callback made by Into copies what it
 * is told into an Answer record while the test runs frames. The scenarios cover reply times,
 * overlapping requests, paused time, a side ping, deactivation and scene loads. The last one
 * removes the fake and sends a real echo to loopback, where either outcome is accepted depending
 * on what the system permits.
 */
#include "ads/CheckInternetPing_Brasswick.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "ads/AdsTestSupport.h"

#include "support/IcmpPermission.h"

namespace sf {
namespace {

using test::IcmpDatagramAllowed;

class CheckInternetPing_BrasswickTest : public test::AdsTest {
protected:
  CheckInternetPing_BrasswickTest() {
    UseSettings(R"({"pingTarget": "192.0.2.1"})");
    check = world->Create("PingCheck")->AddComponent<CheckInternetPing_Brasswick>();
  }
  /// The fake network answers every ping after `ms` milliseconds, or never.
  static void PeerAnswersAfter(std::optional<int> ms) {
    // The delay is captured by value because the peer stays installed after this function has
    // returned.
    Ping::SetFakePeer([ms](const std::string&) { return ms; });
  }
  // The starting values are ones that a finished check must overwrite: a timed-out ping reports
  // -1, so -2 still means that no callback ran, and busyInCallback starts as true so that only a
  // callback that found the check idle can clear it.
  struct Answer {
    int calls = 0;
    bool success = false;
    int replyMs = -2;
    int64_t frame = 0;
    bool busyInCallback = true;
  };
  // The callback keeps a reference to the record, so the Answer must outlive the check it is
  // passed to. The ping's time is copied inside the callback, so the ping is not needed
  // afterwards.
  CheckInternetPing_Brasswick::Callback Into(Answer& a) {
    return [this, &a](bool ok, Ping& p) {
      ++a.calls;
      a.success = ok;
      a.replyMs = p.time();
      a.frame = Time::frameCount();
      a.busyInCallback = check->isBusy();
    };
  }
  CheckInternetPing_Brasswick* check = nullptr;
};

// The limit lies between 119 and 120 ms. A reply after 120 or 150 ms still ends the check early,
// but with the answer offline; only the silent peer makes it wait for the time-out.
TEST_F(CheckInternetPing_BrasswickTest, ReplyTimeDecides) {
  struct Case {
    std::optional<int> replyMs;
    bool online;
  } cases[] = {{50, true}, {119, true}, {120, false}, {150, false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replyMs ? *c.replyMs : -1);
    PeerAnswersAfter(c.replyMs);
    Answer a;
    const int64_t start = Time::frameCount();
    check->CheckInternetConnection(Into(a));
    EXPECT_TRUE(check->isBusy());
    RunSeconds(1.2);
    ASSERT_EQ(a.calls, 1);
    EXPECT_EQ(a.success, c.online);
    EXPECT_FALSE(a.busyInCallback) << "idle again before the answer";
    EXPECT_FALSE(check->isBusy());
    // The clock has to be back at zero, or the next check would start with part of its second
    // already used.
    EXPECT_EQ(check->waitedSeconds(), 0.f);
    if (c.replyMs) {
      EXPECT_GE(a.replyMs, *c.replyMs);
      EXPECT_LT(a.frame - start, 60) << "a reply ends the check at once";
    } else {
      EXPECT_EQ(a.replyMs, -1);
      // The tolerance admits 60 to 62 frames, so a time-out cannot be confused with a reply, which
      // has to end the check in fewer than 60.
      EXPECT_NEAR(static_cast<double>(a.frame - start), 61, 1) << "about one second of frames";
    }
  }
}

TEST_F(CheckInternetPing_BrasswickTest, ASecondRequestWhileBusyIsDroppedWithoutAnswer) {
  PeerAnswersAfter(50);
  Answer first, second;
  check->CheckInternetConnection(Into(first));
  check->CheckInternetConnection(Into(second));
  // This is longer than the one-second time-out, so a second request that had been queued instead
  // of dropped would have had time to start and answer.
  RunSeconds(1.5);
  EXPECT_EQ(first.calls, 1);
  EXPECT_TRUE(first.success);
  EXPECT_EQ(second.calls, 0);
}

TEST_F(CheckInternetPing_BrasswickTest, TheAnswerMayStartTheNextCheck) {
  PeerAnswersAfter(std::nullopt);
  Answer second;
  int firstCalls = 0;
  // Starting a check from inside the callback works only because the component goes idle before it
  // calls back; otherwise this request would be dropped like any other made while busy. The peer
  // is switched first so that the new ping gets a reply.
  check->CheckInternetConnection([&](bool, Ping&) {
    ++firstCalls;
    PeerAnswersAfter(30);
    check->CheckInternetConnection(Into(second));
  });
  RunSeconds(2.5);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.success);
}

TEST_F(CheckInternetPing_BrasswickTest, PausedTimeHoldsTheCheckUntilPlayResumes) {
  PeerAnswersAfter(std::nullopt);
  Time::setTimeScale(0.f);
  Answer a, dropped;
  check->CheckInternetConnection(Into(a));
  // The time-out counts scaled time, so five seconds of frames at scale 0 do not bring it any
  // nearer.
  RunSeconds(5);
  EXPECT_EQ(a.calls, 0);
  EXPECT_TRUE(check->isBusy());
  check->CheckInternetConnection(Into(dropped));
  Time::setTimeScale(1.f);
  RunSeconds(1.2);
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.success);
  EXPECT_EQ(dropped.calls, 0);

  // A ping that answers still ends a check while paused.
  Time::setTimeScale(0.f);
  PeerAnswersAfter(40);
  Answer quick;
  check->CheckInternetConnection(Into(quick));
  RunSeconds(0.2);
  EXPECT_EQ(quick.calls, 1);
  EXPECT_TRUE(quick.success);
  Time::setTimeScale(1.f);
}

TEST_F(CheckInternetPing_BrasswickTest, CheckPingRunsBesideWithItsOwnClock) {
  // Only the side address answers. The configured target stays silent, which keeps the main check
  // running until its time-out.
  Ping::SetFakePeer([](const std::string& ip) -> std::optional<int> {
    if (ip == "198.51.100.7") return 40;
    return std::nullopt;
  });
  Answer main, side;
  check->CheckInternetConnection(Into(main));
  RunSeconds(0.5);
  check->CheckPing("198.51.100.7", Into(side));
  RunSeconds(0.2);
  EXPECT_EQ(side.calls, 1);
  EXPECT_TRUE(side.success);
  EXPECT_TRUE(side.busyInCallback) << "CheckPing leaves the running check alone";
  EXPECT_TRUE(check->isBusy());
  // The main check has run for 0.5 + 0.2 = 0.7 s by now. A clock restarted by CheckPing would read
  // about 0.2 s.
  EXPECT_GT(check->waitedSeconds(), 0.6f) << "the running check's clock was neither reset nor sped up";
  EXPECT_LT(check->waitedSeconds(), 0.75f);
  RunSeconds(0.5);
  EXPECT_EQ(main.calls, 1);
  EXPECT_FALSE(main.success);
}

TEST_F(CheckInternetPing_BrasswickTest, AStoppedCheckDoesNotStayBusy) {
  PeerAnswersAfter(std::nullopt);
  Answer a;
  check->CheckInternetConnection(Into(a));
  Run(5);
  // Deactivating the object abandons the check without an answer. Both checks report into the same
  // record, so the single call expected at the end must come from the second one.
  check->gameObject()->SetActive(false);
  EXPECT_FALSE(check->isBusy());
  check->gameObject()->SetActive(true);
  PeerAnswersAfter(20);
  check->CheckInternetConnection(Into(a));
  RunSeconds(0.2);
  EXPECT_EQ(a.calls, 1);
  EXPECT_TRUE(a.success);
}

TEST_F(CheckInternetPing_BrasswickTest, TheFirstInstanceIsPublishedAndSurvivesSceneLoads) {
  EXPECT_EQ(CheckInternetPing_Brasswick::_instance.get(), check);
  auto* second = world->Create("PingCheck2")->AddComponent<CheckInternetPing_Brasswick>();
  EXPECT_EQ(CheckInternetPing_Brasswick::_instance.get(), check);
  // The next scene builds nothing, so an object found after the load can only have been carried
  // over.
  World::RegisterScene(951, "PingCheckTestNextScene", [](World&) {});
  world->LoadSceneNow("PingCheckTestNextScene");
  EXPECT_NE(world->Find("PingCheck"), nullptr);
  EXPECT_NE(world->Find("PingCheck2"), nullptr) << "a later instance survives too";
  (void)second;
}

TEST_F(CheckInternetPing_BrasswickTest, ARealEchoToLoopbackOrAFailureWhenTheSystemRefuses) {
  // An empty function takes the fake peer away, so the pings below go to the system. Forgetting
  // the logged refusal makes the count of one hold whatever ran earlier in the process.
  Ping::SetFakePeer({});
  Ping::ForgetRefusalLogged();
  // Two rounds show that a refusal is logged once per run and not once per ping. The loop variable
  // hides the fixture's member, hence this->check in the body.
  for (int check = 0; check < 2; ++check) {
    SCOPED_TRACE(check);
    Answer a;
    this->check->CheckPing("127.0.0.1", Into(a));
    // Real replies arrive in wall time: give each frame a little of it.
    int frames = 0;
    for (; frames < 90 && a.calls == 0; ++frames) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Run(1);
    }
    ASSERT_EQ(a.calls, 1);
    if (IcmpDatagramAllowed()) {
      EXPECT_TRUE(a.success) << "loopback answers well within 119 ms";
      EXPECT_GE(a.replyMs, 0);
    } else {
      // net.ipv4.ping_group_range leaves this process out: no ping can be sent, so the check
      // answers at once instead of waiting out its time-out, and says why once per run.
      EXPECT_FALSE(a.success);
      EXPECT_EQ(a.replyMs, -1);
      EXPECT_LE(frames, 2);
      EXPECT_EQ(Debug::Count("ping_group_range"), 1);
    }
  }
}

}  // namespace
}  // namespace sf
