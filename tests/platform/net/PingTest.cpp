/*
 * Checks when a ping counts as done and how its round trip is worked out. The loopback test sends
 * a real echo where the system permits it and otherwise expects a logged refusal; the fake peer
 * answers on the game's clock without a network. A ping that was refused, had a bad address or got
 * no answer is never done and keeps a time of -1, so whoever polls needs a time limit of their
 * own.
 */
#include "platform/net/Ping.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

#include "support/IcmpPermission.h"

namespace sf {
namespace {

using test::IcmpDatagramAllowed;

class PingTest : public ::testing::Test {
protected:
  PingTest() {
    Debug::SetEcho(false);
    Debug::ClearRecord();
    Time::Reset();
    Ping::ForgetRefusalLogged();
  }
  ~PingTest() override {
    Ping::SetFakePeer({});
    Time::Reset();
  }
  // Polls like a timed sequence would, once per "frame", for up to `ms` of wall time.
  static bool PollFor(Ping& p, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      if (p.isDone()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, for a reply that came during the final sleep.
    return p.isDone();
  }
};

TEST_F(PingTest, EchoToLoopbackOrNeverDoneWhenTheSystemRefuses) {
  Ping ping("127.0.0.1");
  if (IcmpDatagramAllowed()) {
    ASSERT_TRUE(ping.sent());
    ASSERT_TRUE(PollFor(ping, 2000));
    EXPECT_GE(ping.time(), 0);
    EXPECT_LT(ping.time(), 1000);
  } else {
    // This machine's net.ipv4.ping_group_range leaves our group out: the ping is never sent,
    // the reason is logged, and it must not pretend to be done.
    EXPECT_FALSE(ping.sent());
    EXPECT_TRUE(Debug::Contains("ping_group_range"));
    EXPECT_FALSE(PollFor(ping, 200));
    EXPECT_EQ(ping.time(), -1);
  }
}

TEST(PingRoundTripTest, WallClockStepsMoveTheRoundTripByOnePollAtMost) {
  constexpr long long ms = 1000000;
  struct Case {
    const char* name;
    long long lastEmptyPoll, now, queued;
    int expected;
  } cases[] = {
      {"reply stamped 8 ms before it was read", 90 * ms, 106 * ms, 8 * ms, 98},
      {"no stamp", 90 * ms, 106 * ms, -1, 106},
      {"clock stepped back an hour after the reply", 90 * ms, 106 * ms, -3600000 * ms, 106},
      {"clock stepped forward an hour after the reply", 90 * ms, 106 * ms, 3600000 * ms, 90},
      {"late reply of 900 ms, clock stepped back", 890 * ms, 906 * ms, -3600000 * ms, 906},
      {"read on the first poll", 0, 12 * ms, 3 * ms, 9},
  };
  // The send time is 0. The result is `now` less the time the reply lay queued, held between the
  // last empty poll and `now`: 106 - 8 = 98 ms. An hour's clock step would put it far outside, so
  // it is cut to 106 or to 90, one 16 ms poll apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ping::RoundTripMs(0, c.lastEmptyPoll, c.now, c.queued), c.expected);
  }
}

TEST_F(PingTest, AddressesThatAreNotIpv4AreNeverDone) {
  // "::1" is a valid address, but of IPv6, and is refused like the rest.
  for (const char* bad : {"not.an.address", "256.1.1.1", "::1", "", "127.0.0.1; rm -rf /"}) {
    SCOPED_TRACE(bad);
    Debug::ClearRecord();
    Ping ping(bad);
    EXPECT_FALSE(ping.sent());
    EXPECT_FALSE(PollFor(ping, 20));
    EXPECT_EQ(ping.time(), -1);
    EXPECT_TRUE(Debug::Contains("is not an IPv4 address"));
  }
}

TEST_F(PingTest, FakePeerAnswersAfterItsDelayInUnscaledTime) {
  Ping::SetFakePeer([](const std::string& ip) -> std::optional<int> {
    if (ip == "10.0.0.50") return 50;
    if (ip == "10.0.0.150") return 150;
    return std::nullopt;
  });
  Ping fast("10.0.0.50"), slow("10.0.0.150"), silent("10.0.0.1");
  // Unscaled time runs on while the game is paused.
  Time::setTimeScale(0.f);
  int fastDoneAt = -1, slowDoneAt = -1;
  for (int frame = 1; frame <= 60; ++frame) {
    Time::BeginFrame(1.f / 64.f);  // exact in binary: 15.625 ms a frame
    if (fastDoneAt < 0 && fast.isDone()) fastDoneAt = frame;
    if (slowDoneAt < 0 && slow.isDone()) slowDoneAt = frame;
    EXPECT_FALSE(silent.isDone());
  }
  // Three frames make 46.875 ms, still short of 50, so the fourth is the first to see the answer.
  // time() gives the peer's 50 ms and not the 62.5 ms at which it was noticed.
  EXPECT_EQ(fastDoneAt, 4);  // 62.5 ms
  EXPECT_EQ(fast.time(), 50);
  EXPECT_EQ(slowDoneAt, 10);  // 156.25 ms
  EXPECT_EQ(slow.time(), 150);
  EXPECT_EQ(silent.time(), -1);
}

}  // namespace
}  // namespace sf
