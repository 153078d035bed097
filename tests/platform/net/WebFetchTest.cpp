/*
 * Checks web fetches against a local HTTP server, from plain replies to redirects, size limits,
 * time-outs, dropped requests and downloads. A worker does the transfer and posts the result to
 * the main-thread queue; the request shows nothing until this thread runs that queue. Tests
 * therefore either pump the queue until a request is done, or wait for the worker alone to look at
 * the moment in between. A probe differs in that it blocks and returns its result directly. The
 * last test steps a World, which runs the queue within the frame and lets a waiting coroutine go
 * on.
 */
#include "platform/net/WebFetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/store/ScratchDir.h"

namespace sf {
namespace {

using test::LocalHttpServer;
using Response = LocalHttpServer::Response;
using Clock = std::chrono::steady_clock;

Response Reply(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

// Runs on the server's thread and keeps no state. An unknown path gets a 500, so a mistyped path
// in a test shows as a wrong status instead of a hang.
Response Route(const std::string& path) {
  if (path == "/hello") return Reply(200, "hello from the test server");
  if (path == "/missing") return Reply(404, "no such page");
  if (path == "/empty") return Reply(204, "");
  if (path == "/odd") return Reply(299, "odd");
  if (path == "/big") return Reply(200, std::string(5000, 'x'));
  if (path == "/big-unsized") {
    Response r = Reply(200, std::string(5000, 'y'));
    // Without a Content-Length the client cannot know the size in advance, so the cap has to act
    // while the bytes arrive.
    r.sendLength = false;
    return r;
  }
  if (path == "/hang") {
    Response r;
    r.hang = true;
    return r;
  }
  if (path == "/slow") {
    Response r = Reply(200, "slow body");
    r.delayMs = 300;
    return r;
  }
  if (path == "/slow-body") {
    Response r = Reply(200, "it takes a while");
    // The headers go out at once and the body 5 seconds later, unlike /slow, which holds back the
    // whole reply.
    r.bodyDelayMs = 5000;
    return r;
  }
  if (path == "/huge") return Reply(200, std::string(9 * 1024 * 1024, 'z'));
  if (path == "/to-slow-body") return Reply(302, "", {{"Location", "/slow-body"}});
  if (path == "/to-hello") return Reply(302, "", {{"Location", "/hello"}});
  if (path == "/to-file") return Reply(302, "", {{"Location", "file:///etc/passwd"}});
  if (path == "/to-ftp") return Reply(302, "", {{"Location", "ftp://127.0.0.1:9/file"}});
  // Points to itself, so nothing but the redirect limit ends it.
  if (path == "/loop") return Reply(302, "", {{"Location", "/loop"}});
  return Reply(500, "unexpected path " + path);
}

class WebFetchTest : public ::testing::Test {
protected:
  WebFetchTest() : server(Route) {
    Debug::SetEcho(false);
    Debug::ClearRecord();
    // The queue is shared by the process: a result left by an earlier test must not run here.
    // Binding makes the test's thread the main thread.
    MainThreadQueue::Clear();
    MainThreadQueue::BindToCurrentThread();
  }
  ~WebFetchTest() override { MainThreadQueue::Clear(); }

  // Runs the main-thread queue until `done` or the time is up.
  template <typename F>
  static bool PumpUntil(F done, int timeoutMs = 5000) {
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (Clock::now() > until) return false;
      MainThreadQueue::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Waits, without running the queue, until the worker has nothing left.
  static bool WaitWorkerIdle(int timeoutMs = 5000) {
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (WebFetch::ActiveTransfers() > 0) {
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  LocalHttpServer server;
};

TEST_F(WebFetchTest, BodyArrivesOnTheMainThreadOnlyWhenTheQueueRuns) {
  int calls = 0;
  std::thread::id calledOn;
  std::string seen;
  auto req = WebFetch::Get(server.Url("/hello"), [&](WebRequest& r) {
    ++calls;
    calledOn = std::this_thread::get_id();
    seen = r.text();
  });

  // The worker finishes and posts; nothing is visible until the main thread runs its queue.
  ASSERT_TRUE(WaitWorkerIdle());
  EXPECT_EQ(server.answered(), 1);
  EXPECT_FALSE(req->isDone());
  EXPECT_EQ(calls, 0);

  MainThreadQueue::RunPending();
  ASSERT_TRUE(req->isDone());
  EXPECT_EQ(req->error(), "");
  EXPECT_EQ(req->status(), 200);
  EXPECT_EQ(req->text(), "hello from the test server");
  EXPECT_EQ(std::string(req->bytes().begin(), req->bytes().end()), req->text());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(seen, req->text());

  // A callback set after completion runs at once, exactly once.
  int late = 0;
  req->OnDone([&](WebRequest&) { ++late; });
  MainThreadQueue::RunPending();
  EXPECT_EQ(late, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(WebFetchTest, StatusesAndRedirects) {
  struct Case {
    const char* path;
    long status;
    const char* error;  // "" = success
    const char* body;
  };
  // A 404 is an error but keeps its status and body, while 204 and 299 count as success. A
  // followed redirect reports the final reply, not the 302.
  const Case cases[] = {
      {"/missing", 404, "HTTP 404", "no such page"},
      {"/empty", 204, "", ""},
      {"/odd", 299, "", "odd"},
      {"/to-hello", 200, "", "hello from the test server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto req = WebFetch::Get(server.Url(c.path));
    ASSERT_TRUE(PumpUntil([&] { return req->isDone(); }));
    EXPECT_EQ(req->status(), c.status);
    EXPECT_EQ(req->error(), c.error);
    EXPECT_EQ(req->text(), c.body);
  }

  WebFetchOptions noRedirects;
  // Two redirects are allowed, so /loop fails on the third.
  noRedirects.maxRedirects = 2;
  auto loop = WebFetch::Get(server.Url("/loop"), {}, noRedirects);
  ASSERT_TRUE(PumpUntil([&] { return loop->isDone(); }));
  EXPECT_NE(loop->error(), "");
}

TEST_F(WebFetchTest, OtherSchemesAreRefusedAlsoAsRedirectTargets) {
  // The upper-case scheme shows that case is no way past the check. The others include an address
  // without a scheme, an empty one, and one without a host.
  const char* refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/file", "gopher://127.0.0.1/",
                           "FILE:///etc/hostname", "127.0.0.1/hello", "", "http://"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    bool called = false;
    auto req = WebFetch::Get(url, [&](WebRequest&) { called = true; });
    EXPECT_FALSE(req->isDone()) << "results only arrive through the main-thread queue";
    MainThreadQueue::RunPending();
    ASSERT_TRUE(req->isDone());
    EXPECT_TRUE(called);
    EXPECT_NE(req->error().find("only http and https"), std::string::npos) << req->error();
    EXPECT_EQ(req->text(), "");
  }
  // None of the refused addresses led to a request at the server.
  EXPECT_EQ(server.received(), 0);
  EXPECT_GE(Debug::Count("Web fetch refused"), 1);
  EXPECT_FALSE(WebFetch::Probe("file:///etc/passwd").responded());

  // A server may not send the fetch to another protocol either.
  for (const char* path : {"/to-file", "/to-ftp"}) {
    SCOPED_TRACE(path);
    auto req = WebFetch::Get(server.Url(path));
    ASSERT_TRUE(PumpUntil([&] { return req->isDone(); }));
    // The first address passes the check on http and https, so the refusal comes during the
    // transfer and has a different message.
    EXPECT_NE(req->error().find("not supported or disabled"), std::string::npos) << req->error();
    EXPECT_EQ(req->text(), "");
  }
  EXPECT_TRUE(WebFetch::IsAllowedAddress("HTTPS://example.com/x"));
}

TEST_F(WebFetchTest, BodyOverTheCapFailsWithoutAPartialBody) {
  WebFetchOptions small;
  small.maxBytes = 1000;
  // The body has 5000 bytes, five times the cap. One path announces that size and the other does
  // not; both must fail with the same message and leave no text.
  for (const char* path : {"/big", "/big-unsized"}) {
    SCOPED_TRACE(path);
    auto req = WebFetch::Get(server.Url(path), {}, small);
    ASSERT_TRUE(PumpUntil([&] { return req->isDone(); }));
    EXPECT_NE(req->error().find("larger than the limit of 1000 bytes"), std::string::npos) << req->error();
    EXPECT_EQ(req->text(), "");
  }
  // The same body under a cap that fits it arrives whole.
  small.maxBytes = 5000;
  auto fits = WebFetch::Get(server.Url("/big-unsized"), {}, small);
  ASSERT_TRUE(PumpUntil([&] { return fits->isDone(); }));
  EXPECT_EQ(fits->error(), "");
  EXPECT_EQ(fits->text().size(), 5000u);
}

TEST_F(WebFetchTest, ServerThatNeverAnswersTimesOut) {
  WebFetchOptions quick;
  quick.totalTimeoutMs = 300;
  auto start = Clock::now();
  auto req = WebFetch::Get(server.Url("/hang"), {}, quick);
  // The pump's own limit of 10 seconds is far above the request's 300 ms, so the times checked
  // below show which of the two ended the wait.
  ASSERT_TRUE(PumpUntil([&] { return req->isDone(); }, 10000));
  auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_NE(req->error().find("Timeout"), std::string::npos) << req->error();
  // No status line ever came, so the status stays 0.
  EXPECT_EQ(req->status(), 0);
  EXPECT_GE(tookMs, 250);
  EXPECT_LT(tookMs, 5000);

  // Nothing listens on a port just released: the error says so, the game goes on.
  int closedPort;
  { LocalHttpServer gone(Route); closedPort = gone.port(); }
  auto refused = WebFetch::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x");
  ASSERT_TRUE(PumpUntil([&] { return refused->isDone(); }));
  EXPECT_NE(refused->error(), "");
}

TEST_F(WebFetchTest, DroppedRequestIsAbandonedAndNeverCallsBack) {
  // The callback's owner is destroyed together with the request.
  struct Owner {
    int calls = 0;
  };
  auto owner = std::make_unique<Owner>();
  // The callback holds a bare pointer to the owner. A call after owner.reset() below would write
  // to freed memory, which is what dropping the request has to prevent.
  auto inFlight = WebFetch::Get(server.Url("/hang"), [o = owner.get()](WebRequest&) { ++o->calls; });
  // Waits until the server has read the request, so that the drop hits a transfer in progress and
  // not one still to start.
  ASSERT_TRUE(PumpUntil([&] { return server.received() == 1; }));
  inFlight.reset();
  owner.reset();
  ASSERT_TRUE(WaitWorkerIdle(2000)) << "the worker should stop a dropped transfer, not wait for its time-out";

  // Dropped after the worker posted its result but before the main thread ran the queue.
  int calls = 0;
  auto posted = WebFetch::Get(server.Url("/hello"), [&](WebRequest&) { ++calls; });
  // The result is now in the queue but not delivered. Dropping the pointer here must silence the
  // callback even though the posted work still runs.
  ASSERT_TRUE(WaitWorkerIdle());
  posted.reset();
  MainThreadQueue::RunPending();
  EXPECT_EQ(calls, 0);

  // Cancelled while still running: no result, no callback.
  auto cancelled = WebFetch::Get(server.Url("/slow"), [&](WebRequest&) { ++calls; });
  // The pointer is kept this time, yet the request does not become done. Code that waits for
  // isDone() on a request it cancels needs another way out.
  cancelled->Cancel();
  ASSERT_TRUE(WaitWorkerIdle());
  MainThreadQueue::RunPending();
  EXPECT_FALSE(cancelled->isDone());
  EXPECT_EQ(calls, 0);

  // The callback may drop the last pointer to its own request.
  std::shared_ptr<WebRequest> self;
  std::string text;
  // `self` is captured by reference because it is assigned after Get returns. The callback finds
  // it set, since results come through the queue, which this thread runs later.
  self = WebFetch::Get(server.Url("/hello"), [&](WebRequest& r) {
    // The text is taken before the reset, which gives up the test's own hold on the request.
    text = r.text();
    self.reset();
  });
  ASSERT_TRUE(PumpUntil([&] { return self == nullptr; }));
  EXPECT_EQ(text, "hello from the test server");
}

TEST_F(WebFetchTest, DownloadReplacesTheFileOnlyWhenComplete) {
  test::ScratchDir dir;
  // The target starts with other content, so the first check proves that a finished download
  // replaces an existing file.
  std::string target = dir.Write("icon.png", "old icon");

  auto ok = WebFetch::DownloadToFile(server.Url("/hello"), target);
  ASSERT_TRUE(PumpUntil([&] { return ok->isDone(); }));
  EXPECT_EQ(ok->error(), "");
  EXPECT_EQ(ok->filePath(), target);
  EXPECT_EQ(test::ScratchDir::Read(target), "hello from the test server");

  WebFetchOptions small;
  small.maxBytes = 1000;
  auto missing = WebFetch::DownloadToFile(server.Url("/missing"), target);
  // This one fails part way through a body, while /missing fails on its status. Both aim at the
  // good file, which must keep its content.
  auto tooBig = WebFetch::DownloadToFile(server.Url("/big-unsized"), target, {}, small);
  ASSERT_TRUE(PumpUntil([&] { return missing->isDone() && tooBig->isDone(); }));
  // The server answers one connection at a time, so the hanging one goes last.
  auto hung = WebFetch::DownloadToFile(server.Url("/hang"), target);
  // The fourth request after /hello, /missing and /big-unsized is the hanging one, so from here
  // its download is under way.
  ASSERT_TRUE(PumpUntil([&] { return server.received() == 4; }));
  hung.reset();
  ASSERT_TRUE(WaitWorkerIdle(2000));
  EXPECT_EQ(missing->error(), "HTTP 404");
  EXPECT_NE(tooBig->error(), "");
  EXPECT_EQ(test::ScratchDir::Read(target), "hello from the test server");
  // Lists the whole folder, so a leftover from any of the three failed downloads would show.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"icon.png"}) << "no temporary file may be left behind";

  // The temporary file cannot be created in a folder that does not exist, and the download fails
  // instead of creating the folders.
  auto noFolder = WebFetch::DownloadToFile(server.Url("/hello"), dir.File("no/such/folder/x.png"));
  // An empty path is reported through the request's error like other failures, once the queue
  // runs.
  auto noPath = WebFetch::DownloadToFile(server.Url("/hello"), "");
  ASSERT_TRUE(PumpUntil([&] { return noFolder->isDone() && noPath->isDone(); }));
  EXPECT_NE(noFolder->error().find("temporary file"), std::string::npos) << noFolder->error();
  EXPECT_NE(noPath->error(), "");
}

TEST_F(WebFetchTest, ProbeReportsTheStatusOrWhyNoneCame) {
  struct Case {
    const char* path;
    long status;
  };
  // The status answers as soon as the headers are in, however slow or large the body would be.
  WebFetchOptions second;
  // The body of /slow-body comes after 5 seconds, so a 200 within this 1 second shows that the
  // probe does not wait for it. The server notices when the probe hangs up and moves on to the
  // next case.
  second.totalTimeoutMs = 1000;
  for (Case c : {Case{"/hello", 200}, Case{"/empty", 204}, Case{"/odd", 299}, Case{"/missing", 404},
                 Case{"/slow-body", 200}, Case{"/to-slow-body", 200}, Case{"/huge", 200}}) {
    SCOPED_TRACE(c.path);
    // Blocks until the answer is there; no queue has to run, unlike with Get.
    WebProbeResult r = WebFetch::Probe(server.Url(c.path), second);
    EXPECT_TRUE(r.responded()) << r.error;
    EXPECT_EQ(r.status, c.status);
  }
  WebFetchOptions quick;
  quick.totalTimeoutMs = 200;
  WebProbeResult hung = WebFetch::Probe(server.Url("/hang"), quick);
  EXPECT_FALSE(hung.responded());
  // Without headers there is no status to give, and the error tells why.
  EXPECT_EQ(hung.status, 0);
  EXPECT_NE(hung.error.find("Timeout"), std::string::npos) << hung.error;
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

// A behaviour whose timed sequence waits for a fetch, as the promotion cards do.
class FetchWaiter : public BehaviourOf<FetchWaiter> {
public:
  std::string url, body;
  int64_t doneFrame = -1;
  Co<void> Fetch() {
    // A local of the coroutine, so it holds the request across the wait. Without this pointer the
    // request would be abandoned and the sequence would have nothing to wait for.
    auto req = WebFetch::Get(url);
    co_await WaitForRequest(req);
    // Copied without looking at error(); after a failure this text can be empty.
    body = req->text();
    doneFrame = Time::frameCount();
  }
};

}  // namespace

TEST_F(WebFetchTest, TimedSequenceWaitsForTheFetch) {
  World world;
  auto* w = world.Create("card")->AddComponent<FetchWaiter>();
  w->url = server.Url("/hello");
  // Runs the coroutine up to its wait, so the request is sent before the first frame. The worker
  // can then finish while no frame is running.
  w->StartCoroutine(w->Fetch());
  ASSERT_TRUE(WaitWorkerIdle());
  EXPECT_EQ(w->doneFrame, -1) << "nothing arrives outside a frame";
  world.Step(1.f / 60.f);  // the queue runs early in the frame; the sequence step sees it
  EXPECT_EQ(w->body, "hello from the test server");
  EXPECT_EQ(w->doneFrame, 1);
}

}  // namespace sf
