#pragma once
// One ICMP echo request to an IPv4 address, polled once per frame: isDone() turns true when the
// echo reply arrives, and time() then gives the round trip in milliseconds. Sent on a datagram
// ICMP socket, which needs no privileges where the system allows it (net.ipv4.ping_group_range
// must include the player's group).
//
// A ping that cannot be sent (the system refuses the socket, the address is not IPv4 text) logs
// a warning saying why and never reports done; sent() tells callers so at once. The refusal of the
// socket is logged once per run. A ping that gets no reply never reports done; callers give up
// after their own time-out. Round trips are timed on the monotonic clock.
//
// A recorded session keeps each ping's fate (NetworkTape); a replay of it sends nothing and gets
// the recorded echo at the recorded frame.
#include <functional>
#include <optional>
#include <string>

#include "platform/net/NetworkTape.h"

namespace sf {

class Ping {
public:
  /// Sends the echo request to `ipv4` ("192.0.2.1") right away.
  explicit Ping(std::string ipv4);
  ~Ping();
  Ping(const Ping&) = delete;
  Ping& operator=(const Ping&) = delete;

  /// The address pinged.
  const std::string& ip() const { return ip_; }
  /// True once the reply has arrived. Reads any waiting reply without blocking.
  bool isDone();
  /// Milliseconds from sending to the reply, or -1 while not done.
  int time() const { return time_; }
  /// False when the request could not be sent at all (see the log).
  bool sent() const { return sent_; }

  /// Tests: replaces the network with a peer that answers after the returned number of
  /// milliseconds of unscaled game time (Time::unscaledTime), or never when it returns nullopt.
  /// Pings made while it is set send nothing. An empty function goes back to the network.
  using FakePeer = std::function<std::optional<int>(const std::string& ip)>;
  static void SetFakePeer(FakePeer peer);
  /// Tests: the next refused socket logs its warning again.
  static void ForgetRefusalLogged();

  /// Milliseconds of a round trip on the monotonic clock: sent at `sentNs`, the socket last found
  /// empty at `lastEmptyPollNs`, the reply read at `nowNs` after waiting `queuedNs` in the socket
  /// by the kernel's wall-clock stamp (-1 when there is no stamp).
  static int RoundTripMs(long long sentNs, long long lastEmptyPollNs, long long nowNs, long long queuedNs);

private:
  /// Sends the echo; returns the warning it logged when it could not (empty: sent, or said before).
  std::string Send();
  void Poll();
  void PollSocket();

  std::string ip_;
  int fd_ = -1;
  bool sent_ = false;
  bool done_ = false;
  int time_ = -1;
  unsigned short sequence_ = 0;
  long long sentAtNs_ = 0;          ///< monotonic nanoseconds at sending, for a real ping
  long long polledAtNs_ = 0;        ///< monotonic nanoseconds of the last poll that found no reply
  std::optional<int> fakeReplyMs_;  ///< set when a fake peer answers this ping
  double fakeStart_ = 0.0;          ///< unscaled game time at creation, for a fake ping
  bool fake_ = false;
  int tapeId_ = 0;                                    ///< the ping's number in the NetworkTape
  std::optional<NetworkTape::PingOutcome> replayed_;  ///< set in a replay: what the recording says

  static FakePeer& Peer();
};

}  // namespace sf
