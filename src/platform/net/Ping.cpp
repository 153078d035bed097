#include "platform/net/Ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <cstring>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkTape.h"

namespace sf {
namespace {

long long NowNs(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Round trips are timed on the monotonic clock, which no clock step moves.
long long MonoNs() { return NowNs(CLOCK_MONOTONIC); }

// Set once the refusal of ICMP sockets has been logged: it holds for the whole run.
std::atomic<bool> refusalLogged{false};

unsigned short NextSequence() {
  static std::atomic<unsigned> counter{static_cast<unsigned>(NowNs(CLOCK_REALTIME))};
  return static_cast<unsigned short>(counter.fetch_add(1));
}

}  // namespace

Ping::FakePeer& Ping::Peer() {
  static FakePeer peer;
  return peer;
}

void Ping::SetFakePeer(FakePeer peer) { Peer() = std::move(peer); }

Ping::Ping(std::string ipv4) : ip_(std::move(ipv4)) {
  if (NetworkTape::Replaying()) {
    replayed_ = NetworkTape::ReplayPing(ip_, tapeId_);
    sent_ = replayed_->sent;
    if (!replayed_->warning.empty()) Debug::LogWarning(replayed_->warning);  // as the session's log said
    return;
  }
  const std::string warning = Send();
  tapeId_ = NetworkTape::BeginPing(ip_, sent_, warning);
}

namespace {
// Logs a ping's warning and hands it back, for the recording to keep beside the ping.
std::string LoggedPingWarning(const std::string& text) {
  Debug::LogWarning(text);
  return text;
}
}  // namespace

std::string Ping::Send() {
  if (Peer()) {
    fake_ = true;
    sent_ = true;
    fakeReplyMs_ = Peer()(ip_);
    fakeStart_ = Time::unscaledTime();
    return {};
  }

  sockaddr_in to{};
  to.sin_family = AF_INET;
  if (::inet_pton(AF_INET, ip_.c_str(), &to.sin_addr) != 1) {
    return LoggedPingWarning("Ping not sent: \"" + ip_ + "\" is not an IPv4 address in dotted-decimal form.");
  }

  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd_ < 0) {
    if (refusalLogged.exchange(true)) return {};
    return LoggedPingWarning("Ping to " + ip_ + " not sent: the system refused an ICMP datagram socket (" + std::strerror(errno) +
                "). Allow it by putting the player's group into net.ipv4.ping_group_range. Pings "
                "fail at once for the rest of this run without saying so again.");
  }

  // The reply is polled once a frame; the kernel's arrival stamp keeps the frame length out of
  // the measured time.
  int on = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);

  // The kernel sets the identifier (the socket's port) and the checksum of datagram pings.
  icmphdr echo{};
  echo.type = ICMP_ECHO;
  echo.code = 0;
  sequence_ = NextSequence();
  echo.un.echo.sequence = htons(sequence_);
  sentAtNs_ = MonoNs();
  polledAtNs_ = sentAtNs_;
  ssize_t n = ::sendto(fd_, &echo, sizeof echo, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  if (n != static_cast<ssize_t>(sizeof echo)) {
    const std::string why = std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    return LoggedPingWarning("Ping to " + ip_ + " not sent: " + why + ".");
  }
  sent_ = true;
  return {};
}

int Ping::RoundTripMs(long long sentNs, long long lastEmptyPollNs, long long nowNs, long long queuedNs) {
  // The reply came after the last poll that found the socket empty, so it cannot have waited
  // longer than that; a wall clock stepped either way changes the answer by one poll at most.
  const long long sincePoll = std::max(0LL, nowNs - std::max(sentNs, lastEmptyPollNs));
  const long long queued = queuedNs < 0 ? 0 : std::min(queuedNs, sincePoll);
  return static_cast<int>(std::max(0LL, nowNs - sentNs - queued) / 1000000);
}

void Ping::ForgetRefusalLogged() { refusalLogged = false; }

Ping::~Ping() {
  if (fd_ >= 0) ::close(fd_);
}

bool Ping::isDone() {
  if (done_ || !sent_) return done_;
  Poll();
  if (done_) NetworkTape::RecordPingReply(tapeId_, time_);
  return done_;
}

void Ping::Poll() {
  if (replayed_) {
    if (replayed_->replyFrame && NetworkTape::Frame() >= *replayed_->replyFrame) {
      done_ = true;
      time_ = replayed_->replyMs;
    }
    return;
  }
  if (fake_) {
    if (fakeReplyMs_ && (Time::unscaledTime() - fakeStart_) * 1000.0 >= *fakeReplyMs_) {
      done_ = true;
      time_ = *fakeReplyMs_;
    }
    return;
  }
  PollSocket();
}

void Ping::PollSocket() {
  if (fd_ < 0) return;
  unsigned char buf[1500];
  alignas(cmsghdr) unsigned char control[256];
  for (;;) {
    iovec iov{buf, sizeof buf};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = ::recvmsg(fd_, &msg, 0);
    const long long nowNs = MonoNs();
    if (n < 0) {  // EAGAIN: nothing yet; other errors: the ping stays not done
      polledAtNs_ = nowNs;
      return;
    }
    if (static_cast<size_t>(n) < sizeof(icmphdr)) continue;
    icmphdr reply;
    std::memcpy(&reply, buf, sizeof reply);
    if (reply.type != ICMP_ECHOREPLY || ntohs(reply.un.echo.sequence) != sequence_) continue;

    // The kernel stamps arrivals on the wall clock only: use the stamp just for how long the
    // reply waited in the socket, which keeps the frame length out of the round trip.
    long long queuedNs = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
        timespec ts;
        std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
        queuedNs = NowNs(CLOCK_REALTIME) - (static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
      }
    }
    time_ = RoundTripMs(sentAtNs_, polledAtNs_, nowNs, queuedNs);
    done_ = true;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

}  // namespace sf
