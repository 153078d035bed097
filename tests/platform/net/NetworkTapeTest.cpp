// What the network answered a session, recorded as lines and given back in a replay: the same
// results at the same frames, without a server.
#include "platform/net/NetworkTape.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/net/Base64.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/net/Ping.h"
#include "platform/net/WebFetch.h"
#include "platform/store/ScratchDir.h"

namespace sf {
namespace {

using test::LocalHttpServer;

// Holds each byte value once, zero and the values above 127 included, so the Base64 round trip and
// the picture download both carry data that is not text.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

TEST(NetworkTapeBase64, BytesComeBackAsTheyWentAndBrokenTextIsRefused) {
  // Lengths 0 to 3 cover the padding: one byte encodes with two '=' signs, two bytes with one,
  // three with none. AllBytes() has 256 bytes, 85 groups of three and one left over, so a long
  // input ends in "==" as well.
  for (const std::string& bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"), AllBytes()})
    EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes);
  EXPECT_EQ(Base64::Encode("foob"), "Zm9vYg==");
  // Broken in turn by a length that is no multiple of four, a character outside the alphabet,
  // padding before the end, three padding signs, and a space.
  for (const char* broken : {"Zm9", "Zm9v*mFy", "Zg==Zg==", "Z===", "Zm 9v"}) EXPECT_FALSE(Base64::Decode(broken)) << broken;
}

// One world, stepped at 60 frames a second; each request's frame of completion is noted.
class NetworkTapeTest : public ::testing::Test {
protected:
  NetworkTapeTest() {
    Debug::SetEcho(false);
    Debug::ClearRecord();
    NetworkTape::Reset();
    Time::Reset();
  }
  ~NetworkTapeTest() override {
    // The world goes first, while the services its objects may use are still up. Clearing the
    // queue after the shutdown also drops whatever was posted up to then.
    world_.reset();
    WebFetch::Shutdown();
    MainThreadQueue::Clear();
    NetworkTape::Reset();
    Ping::SetFakePeer({});
    Time::Reset();
  }

  // The defaulted comparison covers the frame too, so two equal maps mean equal timing as well as
  // equal content. For the ping, `status` carries the round trip in milliseconds.
  struct Outcome {
    int64_t frame = -1;
    long status = 0;
    std::string error, body;
    bool operator==(const Outcome&) const = default;
  };

  // Asks for what a session asks for (a text, a picture into a file, a missing page, and a
  // ping), and steps frames until everything has come or `frames` have run.
  std::map<std::string, Outcome> Session(const std::string& base, const std::string& picture, int frames, bool sleep) {
    // Both sessions count frames from the same start, otherwise their frame numbers could not be
    // compared.
    Time::Reset();
    world_ = std::make_unique<World>();
    std::map<std::string, Outcome> got;
    // Keeps the requests alive until the session ends: a request whose last pointer is dropped is
    // abandoned and never calls back.
    std::vector<std::shared_ptr<WebRequest>> requests;
    auto note = [&](const std::string& name) {
      // The callback runs inside Step, when the count already includes the current frame, so one
      // is taken off: a result in the first Step is noted as frame 0. `name` is copied because the
      // callback outlives the argument of `note`.
      return [&got, name](WebRequest& r) { got[name] = {Time::frameCount() - 1, r.status(), r.error(), r.text()}; };
    };
    requests.push_back(WebFetch::Get(base + "/late", note("late")));
    requests.push_back(WebFetch::DownloadToFile(base + "/picture", picture, note("picture")));
    requests.push_back(WebFetch::Get(base + "/missing", note("missing")));
    Ping ping("192.0.2.7");
    auto all = [&] { return got.count("late") && got.count("picture") && got.count("missing") && got.count("ping"); };
    // Running out of frames is no error here. The missing names are just absent from the map,
    // which the caller sees from its size.
    for (int i = 0; i < frames && !all(); ++i) {
      world_->Step(1.f / 60.f);
      // A ping has no callback, so it is polled after each Step; the count() check keeps the first
      // frame at which it was done.
      if (ping.isDone() && !got.count("ping")) got["ping"] = {Time::frameCount() - 1, ping.time(), "", ""};
      // The recorded session needs real time to pass for the server's answers. A replay goes by
      // frame numbers and can run without pauses.
      if (sleep) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
  }

  // A member and not a local of Session, so that a test can go on stepping the same world
  // afterwards.
  std::unique_ptr<World> world_;
  std::vector<std::pair<int64_t, std::string>> lines_;
};

TEST_F(NetworkTapeTest, AReplayGivesEachResultAtItsRecordedFrameWithoutTheServer) {
  test::ScratchDir dir;
  const std::string picture = AllBytes();
  // Held by pointer so that it can be destroyed before the replay. It serves one connection at a
  // time, so requests that queue behind /late wait out its 120 ms too.
  auto server = std::make_unique<LocalHttpServer>([&](const std::string& path) {
    LocalHttpServer::Response r;
    if (path == "/late") {
      r.body = "late text";
      r.delayMs = 120;
    } else if (path == "/picture") {
      r.body = picture;
    } else {
      r.status = 404;
      r.body = "no such page";
    }
    return r;
  });
  const std::string base = "http://127.0.0.1:" + std::to_string(server->port());
  Ping::SetFakePeer([](const std::string&) { return std::optional<int>(250); });  // 250 ms of game time

  NetworkTape::StartRecording();
  NetworkTape::SetSink([&](int64_t frame, const std::string& line) { lines_.emplace_back(frame, line); });
  // With a 2 ms sleep each, 2000 frames last at least 4 seconds, ample for the 120 ms reply.
  const auto recorded = Session(base, dir.File("recorded.png"), 2000, true);
  ASSERT_EQ(recorded.size(), 4u) << "the server and the ping answered";
  EXPECT_GT(recorded.at("late").frame, 0) << "the slow reply came frames later";
  EXPECT_EQ(recorded.at("missing").status, 404);
  // Must be read before the server is destroyed on the next line.
  const int asked = server->received();
  server.reset();  // the server is gone for the replay

  NetworkTape::Reset();
  MainThreadQueue::Clear();
  // With a peer that never answers, the replayed ping can get its 250 ms from nowhere but the
  // recorded lines.
  Ping::SetFakePeer([](const std::string&) { return std::nullopt; });  // the network would never answer
  for (const auto& [frame, line] : lines_) {
    std::istringstream in(line);
    std::string kind, rest;
    in >> kind;
    std::getline(in, rest);
    std::string why;
    EXPECT_TRUE(NetworkTape::AddReplayLine(frame, kind, rest, why)) << line << ": " << why;
  }
  NetworkTape::StartReplay();
  const auto replayed = Session(base, dir.File("replayed.png"), 2000, false);
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(test::ScratchDir::Read(dir.File("replayed.png")), picture) << "the download became its file again";
  // One request each for the text, the picture and the missing page; the ping does not go through
  // the server.
  EXPECT_EQ(asked, 3);

  // The replay goes on past what the recording has: a request it never made fails, once logged.
  std::string error = "not called";
  auto extra = WebFetch::Get(base + "/other", [&](WebRequest& r) { error = r.error(); });
  world_->Step(1.f / 60.f);
  EXPECT_EQ(error, "the recording has no result for this request");
  EXPECT_EQ(Debug::Count("is not in the recording"), 1);
}

TEST_F(NetworkTapeTest, LinesThatCannotBeUsedSayWhy) {
  struct Case {
    const char* kind;
    const char* rest;
    const char* why;
  };
  // `why` is a fragment that the message must contain. As each of these lines is refused, no
  // request 9 or ping 4 has been recorded when their replies are given.
  const Case cases[] = {
      {"net", "x get http://a", "expected 'net N get|file|probe URL'"},
      {"net", "1 fetch http://a", "unknown request kind 'fetch'"},
      {"net", "1 get", "percent-encoded address"},
      {"net", "9 reply 200", "never asked for"},
      {"net", "1 get http://a/%2", "percent-encoded address"},
      {"ping", "4 reply 10", "never sent"},
      {"ping", "1 192.0.2.1 lost", "expected 'ping N IP [refused [WHY]]'"},
      {"reach", "1 maybe", "expected 'reach N on|off'"},
      {"file", "../prefs.db Zm9v", "with a file name (no folder)"},
      {"file", "remote_settings.json Zm9v*", "is not valid base64"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(NetworkTape::AddReplayLine(0, c.kind, c.rest, why)) << c.rest;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.rest << ": " << why;
  }

  // A reply whose body is broken still ends its request where the session's ended, as a failure.
  std::string why;
  ASSERT_TRUE(NetworkTape::AddReplayLine(0, "net", "1 get http://127.0.0.1:9/x", why)) << why;
  // The line is reported as bad, yet it still sets the frame at which request 1 ends, as the steps
  // below show.
  EXPECT_FALSE(NetworkTape::AddReplayLine(3, "net", "1 reply 200 body Zm9v*mFy", why));
  EXPECT_NE(why.find("not valid base64"), std::string::npos) << why;
  NetworkTape::StartReplay();
  world_ = std::make_unique<World>();
  auto req = WebFetch::Get("http://127.0.0.1:9/x");
  // These three steps are frames 0, 1 and 2; the one after the check is frame 3, where the broken
  // reply was recorded.
  for (int i = 0; i < 3; ++i) world_->Step(1.f / 60.f);
  EXPECT_FALSE(req->isDone()) << "not before its frame";
  world_->Step(1.f / 60.f);
  ASSERT_TRUE(req->isDone());
  EXPECT_EQ(req->error(), "the recording's copy of this reply is broken");
}

}  // namespace
}  // namespace sf
