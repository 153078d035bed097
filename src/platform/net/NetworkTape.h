#pragma once
// What the outside world answered during a session, kept so that a recording of the session
// replays exactly: the web fetches' results, the pings' echoes and the system's answer to "is
// there a network". Where and when such an answer arrives depends on servers, other threads and
// the machine; the game sees it at a frame, and a replay has to give it at that frame again.
//
// Recording: each answer becomes one line for the frame in which the game got it (FRAME counts
// from 0; what happens before the first frame counts as frame 0), handed to the sink:
//   FRAME net recorded                  the session's outside answers follow; a replay asks the
//                                       network for nothing
//   FRAME net N get|file|probe URL      request N (1, 2, ... in the order the game asked) was asked
//                                       for: into memory, into a file, or as a blocking probe
//   FRAME net N reply STATUS [body BASE64] [error TEXT]
//                                       its result reached the game in this frame: the HTTP status
//                                       (0: no response), the body, why it failed
//   FRAME ping N IP [refused [WHY]]     ping N was sent to IP, or could not be sent (WHY: the
//                                       warning the game logged for it, if any)
//   FRAME ping N reply MS               its echo was seen in this frame, MS milliseconds round trip
//   FRAME reach N on|off                from the system's N-th answer on, it said online / offline
//   FRAME file NAME BASE64              a file of the data folder as the session started (what
//                                       earlier runs fetched: caches of remote settings, promotions)
// URL, IP and TEXT are percent-encoded where they hold a blank, a control character or "%".
//
// Replay: the lines of a recording are added (AddReplayLine) and StartReplay() cuts the game
// off the network: requests wait for their recorded results, which reach them in the same frame
// and at the same point of it (MainThreadQueue's arrivals) as in the recording; pings answer at
// their recorded frames; the system's answers are the recorded ones. A request or ping the
// recording does not have is logged once and fails.
//
// Main thread only, except where a function says otherwise.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sf {

class NetworkTape {
public:
  /// Takes one recorded line: the frame it belongs to and its text after the frame.
  using Sink = std::function<void(int64_t frame, const std::string& line)>;

  // --- recording ---
  /// Starts keeping the session's outside answers (and writes the "net recorded" line).
  static void StartRecording();
  static bool Recording();
  /// Where the lines go. Lines made before a sink is set are kept and handed to it when it is;
  /// an empty sink keeps them again.
  static void SetSink(Sink sink);

  // --- replay ---
  /// True for the kinds of line this class reads: "net", "ping", "reach" and "file".
  static bool IsTapeKind(const std::string& kind);
  /// Adds one recorded line: its frame, its kind and the words after the kind. False with `why`
  /// when the line cannot be used (it changes nothing then).
  static bool AddReplayLine(int64_t frame, const std::string& kind, const std::string& rest, std::string& why);
  /// From now on the network is never asked: every answer comes from the added lines.
  static void StartReplay();
  static bool Replaying();

  /// Forgets everything: recording, sink, replay, the counters. Tests; the start of a run.
  static void Reset();

  // --- for the platform's network classes (WebFetch, Ping, Reachability) ---
  enum class RequestKind { Get, File, Probe };
  struct Reply {
    long status = 0;     ///< HTTP status, 0 when no response arrived
    std::string error;   ///< empty on success
    std::string body;    ///< the body (for a file request: the file's bytes)
  };
  /// Delivers a replayed result to its request; it runs among the frame's arrivals.
  using Delivery = std::function<void(Reply reply)>;

  /// Numbers a new request (recording its line) and returns its number.
  static int BeginRequest(RequestKind kind, const std::string& url);
  /// A request's result as the game gets it, now (recording).
  static void RecordReply(int id, const Reply& reply);
  /// Replay: `deliver` is called with request `id`'s recorded result in the frame the recording
  /// got it (or with a failure, logged, when the recording does not have the request). `alive`
  /// says whether the request still wants it; a request that does not is forgotten.
  static void AwaitReply(int id, RequestKind kind, const std::string& url, Delivery deliver,
                         std::function<bool()> alive);
  /// Replay of a blocking request: its recorded result, or a failure (logged).
  static Reply ReplayNow(int id, RequestKind kind, const std::string& url);

  /// The outcome of a ping in a replay: whether it was sent, and when and how its echo came.
  struct PingOutcome {
    bool sent = false;
    std::string warning;                ///< what the session logged when it could not send it
    std::optional<int64_t> replyFrame;  ///< the frame the echo was seen in; none: never
    int replyMs = -1;
  };
  /// Numbers a new ping to `ip` and records whether it was sent, and the warning logged when it
  /// was not (empty: none), so that a replay's log says what the session's said.
  static int BeginPing(const std::string& ip, bool sent, const std::string& warning = {});
  /// Ping `id`'s echo was seen now, `ms` round trip (recording).
  static void RecordPingReply(int id, int ms);
  /// Replay: numbers a new ping to `ip` as `id` and gives its recorded outcome (recording that it
  /// was sent, when the session is recorded again); not sent (logged) when the recording does
  /// not have it.
  static PingOutcome ReplayPing(const std::string& ip, int& id);

  /// The system's answer to "is there a network?": `live` asks it (not called in a replay).
  static bool Reachable(const std::function<bool()>& live);

  /// A file `name` of the data folder held `bytes` as the session started (recording).
  static void RecordStartFile(const std::string& name, const std::string& bytes);
  /// Replay: the files the data folder held as the recorded session started, by name.
  static std::vector<std::pair<std::string, std::string>> StartFiles();

  /// The frame an answer arriving now belongs to.
  static int64_t Frame();
};

}  // namespace sf
