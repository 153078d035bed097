/*
 * Numbers requests, pings and reachability answers as the game makes them, and uses those numbers
 * to match a replay with a recording. In a recording, the Begin and Record calls build text lines,
 * and Emit passes them to the sink or holds them until one is set. In a replay, AddReplayLine
 * parses such lines into the shared State, and DeliverDue, installed by StartReplay as the arrival
 * feed, pairs waiting requests with their replies. The lines have to be added before the frames
 * that need them, because a request without a recorded counterpart fails at the next delivery.
 */
#include "platform/net/NetworkTape.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/net/Base64.h"

namespace sf {
namespace {

using Kind = NetworkTape::RequestKind;

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Get: return "get";
    case Kind::File: return "file";
    case Kind::Probe: return "probe";
  }
  return "";
}

std::optional<Kind> KindFromName(const std::string& s) {
  // Searches with KindName, so that both directions use one set of words; a new kind has to be
  // added to that switch and to this list.
  for (Kind k : {Kind::Get, Kind::File, Kind::Probe})
    if (s == KindName(k)) return k;
  return std::nullopt;
}

// Blanks, control characters and "%" as %XX, so that a value is one word of its line and comes
// back byte for byte.
std::string Encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    // Bytes from 0x80 up stay as they are, so UTF-8 text passes unchanged; "a b" becomes "a%20b"
    // and "50%" becomes "50%25".
    if (c <= 0x20 || c == 0x7f || c == '%') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<std::string> Decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    unsigned v = 0;
    if (i + 2 >= s.size()) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
    if (ec != std::errc() || p != s.data() + i + 3) return std::nullopt;
    out += static_cast<char>(v);
    i += 2;
  }
  return out;
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Parses the whole of `s` as a decimal number from lo to hi, both included. Trailing text as in
// "12x" fails, as do blanks and a leading plus sign. `out` may already be overwritten when a value
// outside the range gives false.
template <class T>
bool Number(const std::string& s, T lo, T hi, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

struct Asked {
  Kind kind;
  std::string url;
};

struct RecordedReply {
  int id;
  int64_t frame;
  NetworkTape::Reply reply;
  bool used = false;
};

struct RecordedPing {
  std::string ip;
  NetworkTape::PingOutcome outcome;
};

struct Waiting {
  int id;
  Kind kind;
  std::string url;
  NetworkTape::Delivery deliver;
  std::function<bool()> alive;
  bool checked = false;  // its request was found in the recording
};

struct State {
  std::recursive_mutex m;  // a sink may be called while a line is made
  bool recording = false;
  NetworkTape::Sink sink;
  std::vector<std::pair<int64_t, std::string>> held;  // lines made before the sink was set
  // These go on counting in a replay too, since its N-th request is looked up as the recording's
  // N-th.
  int requests = 0, pings = 0, reachAnswers = 0;
  std::optional<bool> lastReach;  // the last answer recorded

  bool replaying = false;
  std::map<int, Asked> asked;
  std::vector<RecordedReply> replies;  // in the recording's order
  std::map<int, RecordedPing> recordedPings;
  std::map<int, bool> reach;  // answer number -> the answer from there on
  bool reachMissingLogged = false;
  std::vector<Waiting> waiting;
  std::vector<std::pair<std::string, std::string>> startFiles;
};

State& S() {
  static State s;
  return s;
}

void Emit(const std::string& line) {
  State& s = S();
  std::lock_guard lock(s.m);
  if (!s.recording) return;
  // The sink runs with the mutex held, which keeps lines from different threads in order; a sink
  // that itself causes a line comes back in here, which the recursive mutex allows.
  if (s.sink) s.sink(NetworkTape::Frame(), line);
  else s.held.emplace_back(NetworkTape::Frame(), line);
}

std::string Describe(Kind kind, const std::string& url) { return std::string(KindName(kind)) + " " + url; }

NetworkTape::Reply Missing(int id, Kind kind, const std::string& url) {
  Debug::LogWarning("Replay: web request " + std::to_string(id) + " (" + Describe(kind, url) +
                    ") is not in the recording; it fails, and the replay may part from the session from here on.");
  return {0, "the recording has no result for this request", ""};
}

// Whether the recording's request `id` asked for the same thing, the same way.
bool Matches(const State& s, int id, Kind kind, const std::string& url) {
  auto it = s.asked.find(id);
  return it != s.asked.end() && it->second.kind == kind && it->second.url == url;
}

// Runs among the frame's arrivals in a replay: hands the due recorded results to their requests.
void DeliverDue() {
  State& s = S();
  std::vector<std::pair<NetworkTape::Delivery, NetworkTape::Reply>> now;
  {
    std::lock_guard lock(s.m);
    const int64_t frame = NetworkTape::Frame();
    // Goes first, so that an abandoned request is neither logged as missing nor given a result.
    std::erase_if(s.waiting, [](const Waiting& w) { return !w.alive(); });
    for (auto it = s.waiting.begin(); it != s.waiting.end();) {
      // Once matched, a request is not compared again. It stays in the list until its reply's
      // frame comes; without a recorded reply it stays until `alive` says no.
      if (it->checked || Matches(s, it->id, it->kind, it->url)) {
        it->checked = true;
        ++it;
        continue;
      }
      now.emplace_back(std::move(it->deliver), Missing(it->id, it->kind, it->url));
      it = s.waiting.erase(it);
    }
    for (RecordedReply& r : s.replies) {
      // A reply whose frame has passed is still due if its request came late. With a reply of
      // frame 40, a request already waiting gets it at 40, and one made during 43 gets it at the
      // next delivery.
      if (r.used || r.frame > frame) continue;
      auto w = std::find_if(s.waiting.begin(), s.waiting.end(), [&](const Waiting& x) { return x.id == r.id; });
      if (w == s.waiting.end()) continue;  // not asked for yet: it gets its result once it is
      r.used = true;
      now.emplace_back(std::move(w->deliver), r.reply);
      s.waiting.erase(w);
    }
  }
  // Outside the lock: a delivery runs game code, which may ask for more (answered in a later frame).
  for (auto& [deliver, reply] : now) deliver(std::move(reply));
}

// Reads the words after "net". `why` has to come in empty, because the result for a reply line is
// read from it at the end.
bool ParseNet(State& s, int64_t frame, const std::vector<std::string>& w, std::string& why) {
  if (w.size() == 1 && w[0] == "recorded") return true;
  int id = 0;
  if (w.size() < 2 || !Number(w[0], 1, 1 << 30, id)) {
    why = "expected 'net N get|file|probe URL' or 'net N reply STATUS ...'";
    return false;
  }
  if (const auto kind = KindFromName(w[1])) {
    const auto url = w.size() == 3 ? Decode(w[2]) : std::nullopt;
    if (!url || url->empty()) {
      why = "expected 'net " + w[0] + " " + w[1] + " URL' with a percent-encoded address";
      return false;
    }
    if (!s.asked.emplace(id, Asked{*kind, *url}).second) {
      why = "request " + w[0] + " is recorded twice; the first one counts";
      return false;
    }
    return true;
  }
  if (w[1] != "reply") {
    why = "unknown request kind '" + w[1] + "' (get, file, probe or reply)";
    return false;
  }
  if (!s.asked.count(id)) {
    why = "a reply to request " + w[0] + ", which the recording never asked for";
    return false;
  }
  RecordedReply r{id, frame, {}};
  if (w.size() < 3 || !Number(w[2], 0L, 999L, r.reply.status)) {
    why = "expected 'net N reply STATUS' with an HTTP status";
    return false;
  }
  // The parts come as label and value, so the index moves by two. A label with no word after it
  // ends up as an unknown part, and then the reply is not stored.
  for (size_t i = 3; i < w.size(); i += 2) {
    const bool hasValue = i + 1 < w.size();
    if (w[i] == "body" && hasValue) {
      if (auto body = Base64::Decode(w[i + 1])) {
        r.reply.body = std::move(*body);
      } else {
        // The request still ends where the session's did, as a failure the game copes with.
        r.reply = {0, "the recording's copy of this reply is broken", ""};
        why = "the body of the reply to request " + w[0] + " is not valid base64; the request fails there";
      }
    } else if (w[i] == "error" && hasValue) {
      const auto text = Decode(w[i + 1]);
      if (why.empty()) r.reply.error = text ? *text : w[i + 1];
    } else {
      why = "unknown part '" + w[i] + "' of a reply (body BASE64, error TEXT)";
      return false;
    }
  }
  // A reply with a broken body is stored as well: the false result then carries the message, while
  // the request still gets its failure at the recorded frame.
  s.replies.push_back(std::move(r));
  return why.empty();
}

bool ParsePing(State& s, int64_t frame, const std::vector<std::string>& w, std::string& why) {
  int id = 0;
  if (w.size() < 2 || !Number(w[0], 1, 1 << 30, id)) {
    why = "expected 'ping N IP [refused [WHY]]' or 'ping N reply MS'";
    return false;
  }
  if (w[1] == "reply") {
    auto it = s.recordedPings.find(id);
    int ms = 0;
    if (it == s.recordedPings.end()) {
      why = "the echo of ping " + w[0] + ", which the recording never sent";
    } else if (w.size() != 3 || !Number(w[2], 0, 1 << 30, ms)) {
      why = "expected 'ping N reply MS' with a round trip in milliseconds";
    } else {
      // The echo goes into the outcome stored for the ping's own line, so that line has to be
      // added first. A second echo for the same number replaces the first.
      it->second.outcome.replyFrame = frame;
      it->second.outcome.replyMs = ms;
    }
    return why.empty();
  }
  const auto ip = Decode(w[1]);
  const auto warning = w.size() == 4 ? Decode(w[3]) : std::optional<std::string>("");
  if (!ip || w.size() > 4 || (w.size() >= 3 && w[2] != "refused") || !warning) {
    why = "expected 'ping N IP [refused [WHY]]'";
    return false;
  }
  RecordedPing p{*ip, {}};
  p.outcome.sent = w.size() == 2;
  p.outcome.warning = *warning;
  if (!s.recordedPings.emplace(id, std::move(p)).second) {
    why = "ping " + w[0] + " is recorded twice; the first one counts";
    return false;
  }
  return true;
}

}  // namespace

void NetworkTape::RecordStartFile(const std::string& name, const std::string& bytes) {
  Emit("file " + Encode(name) + " " + Base64::Encode(bytes));
}

std::vector<std::pair<std::string, std::string>> NetworkTape::StartFiles() {
  std::lock_guard lock(S().m);
  return S().startFiles;
}

// The frame counter is taken as one ahead: counts 0 and 1 both give frame 0, and count 2 gives
// frame 1.
int64_t NetworkTape::Frame() { return std::max<int64_t>(0, Time::frameCount() - 1); }

void NetworkTape::StartRecording() {
  {
    std::lock_guard lock(S().m);
    if (S().recording) return;
    // Has to be set before the Emit below, which drops lines while this is false.
    S().recording = true;
  }
  Emit("net recorded");
}

bool NetworkTape::Recording() {
  std::lock_guard lock(S().m);
  return S().recording;
}

void NetworkTape::SetSink(Sink sink) {
  State& s = S();
  std::lock_guard lock(s.m);
  s.sink = std::move(sink);
  if (!s.sink) return;
  // Held lines go out with the frame they were made in, not the present one, and ahead of later
  // lines.
  for (const auto& [frame, line] : s.held) s.sink(frame, line);
  s.held.clear();
}

bool NetworkTape::IsTapeKind(const std::string& kind) {
  return kind == "net" || kind == "ping" || kind == "reach" || kind == "file";
}

bool NetworkTape::AddReplayLine(int64_t frame, const std::string& kind, const std::string& rest, std::string& why) {
  State& s = S();
  std::lock_guard lock(s.m);
  const std::vector<std::string> w = Words(rest);
  if (kind == "net") return ParseNet(s, frame, w, why);
  if (kind == "ping") return ParsePing(s, frame, w, why);
  if (kind == "reach") {
    int n = 0;
    if (w.size() != 2 || !Number(w[0], 1, 1 << 30, n) || (w[1] != "on" && w[1] != "off")) {
      why = "expected 'reach N on|off'";
      return false;
    }
    // A later line for the same answer number replaces the earlier one, unlike requests and pings,
    // which keep the first.
    s.reach[n] = w[1] == "on";
    return true;
  }
  if (kind == "file") {
    // A plain name: whoever restores the files decides which names a data folder takes.
    const auto name = w.size() == 1 || w.size() == 2 ? Decode(w[0]) : std::nullopt;  // an empty file has no body
    // Checked after decoding, so an escaped slash is caught too: "a%2Fb" becomes "a/b" and is
    // refused.
    if (!name || name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos) {
      why = "expected 'file NAME BASE64' with a file name (no folder)";
      return false;
    }
    auto bytes = w.size() == 2 ? Base64::Decode(w[1]) : std::optional<std::string>("");
    if (!bytes) {
      why = "the copy of " + *name + " is not valid base64";
      return false;
    }
    s.startFiles.emplace_back(*name, std::move(*bytes));
    return true;
  }
  why = "'" + kind + "' is not a network line";
  return false;
}

void NetworkTape::StartReplay() {
  {
    std::lock_guard lock(S().m);
    S().replaying = true;
  }
  MainThreadQueue::SetArrivalFeed(DeliverDue);
}

bool NetworkTape::Replaying() {
  std::lock_guard lock(S().m);
  return S().replaying;
}

void NetworkTape::Reset() {
  MainThreadQueue::SetArrivalFeed({});
  State& s = S();
  std::lock_guard lock(s.m);
  s.recording = s.replaying = s.reachMissingLogged = false;
  s.sink = nullptr;
  s.held.clear();
  s.requests = s.pings = s.reachAnswers = 0;
  s.lastReach.reset();
  s.asked.clear();
  s.replies.clear();
  s.recordedPings.clear();
  s.reach.clear();
  s.waiting.clear();
  s.startFiles.clear();
}

int NetworkTape::BeginRequest(RequestKind kind, const std::string& url) {
  int id;
  {
    std::lock_guard lock(S().m);
    id = ++S().requests;
  }
  Emit("net " + std::to_string(id) + " " + KindName(kind) + " " + Encode(url));
  return id;
}

void NetworkTape::RecordReply(int id, const Reply& reply) {
  std::string line = "net " + std::to_string(id) + " reply " + std::to_string(reply.status);
  // An empty value is left out with its label, because it would leave no word for the parser to
  // read. For request 2, status 200 with the body "hi" gives "net 2 reply 200 body aGk=".
  if (!reply.body.empty()) line += " body " + Base64::Encode(reply.body);
  if (!reply.error.empty()) line += " error " + Encode(reply.error);
  Emit(line);
}

void NetworkTape::AwaitReply(int id, RequestKind kind, const std::string& url, Delivery deliver,
                             std::function<bool()> alive) {
  std::lock_guard lock(S().m);
  // Nothing is delivered from here, even when the reply is already due; DeliverDue does that when
  // the feed next runs.
  S().waiting.push_back({id, kind, url, std::move(deliver), std::move(alive)});
}

NetworkTape::Reply NetworkTape::ReplayNow(int id, RequestKind kind, const std::string& url) {
  std::lock_guard lock(S().m);
  // A blocking caller cannot wait for a later frame, so the recorded frame is ignored and the
  // first unused reply of this number is returned at once. A request that matches but has no reply
  // left fails as a missing one does.
  if (Matches(S(), id, kind, url))
    for (RecordedReply& r : S().replies)
      if (r.id == id && !r.used) {
        r.used = true;
        return r.reply;
      }
  return Missing(id, kind, url);
}

int NetworkTape::BeginPing(const std::string& ip, bool sent, const std::string& warning) {
  int id;
  {
    std::lock_guard lock(S().m);
    id = ++S().pings;
  }
  // A warning is written just for a refused ping, as in "ping 3 IP refused no%20route"; the line
  // of a sent one ends after IP.
  Emit("ping " + std::to_string(id) + " " + Encode(ip) + (sent ? "" : " refused") +
       (sent || warning.empty() ? "" : " " + Encode(warning)));
  return id;
}

void NetworkTape::RecordPingReply(int id, int ms) { Emit("ping " + std::to_string(id) + " reply " + std::to_string(ms)); }

NetworkTape::PingOutcome NetworkTape::ReplayPing(const std::string& ip, int& id) {
  PingOutcome out;
  {
    std::lock_guard lock(S().m);
    // The number BeginPing is about to give out below. The two agree as long as no other ping is
    // begun in between, which the main thread rule ensures.
    id = S().pings + 1;
    auto it = S().recordedPings.find(id);
    if (it != S().recordedPings.end() && it->second.ip == ip) out = it->second.outcome;
    else
      Debug::LogWarning("Replay: ping " + std::to_string(id) + " to " + ip +
                        " is not in the recording; it is not sent, and the replay may part from the session from here on.");
  }
  BeginPing(ip, out.sent, out.warning);
  return out;
}

bool NetworkTape::Reachable(const std::function<bool()>& live) {
  State& s = S();
  std::unique_lock lock(s.m);
  const int n = ++s.reachAnswers;
  bool answer = false;
  if (s.replaying) {
    // Lines are recorded where the answer changed, so the one that holds is the last at or before
    // n. With lines "1 on" and "4 off", answer 3 finds 4 and steps back to 1 (on); answer 4 finds
    // the end and steps back to 4 (off).
    auto it = s.reach.upper_bound(n);
    if (it != s.reach.begin()) {
      answer = std::prev(it)->second;
    } else if (!std::exchange(s.reachMissingLogged, true)) {
      Debug::LogWarning("Replay: the recording does not say whether the network was up; the replay runs offline.");
    }
  } else {
    lock.unlock();  // the system's answer takes a moment; nothing else waits for it
    answer = live();
    lock.lock();
  }
  // An empty `lastReach` differs from both answers, so the first answer of a recording is written
  // whatever it is.
  if (s.recording && s.lastReach != answer) {
    s.lastReach = answer;
    Emit("reach " + std::to_string(n) + (answer ? " on" : " off"));
  }
  return answer;
}

}  // namespace sf
