#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, one connection at a time on its
// own thread, for testing web fetches without any outside network. Each request is answered by
// the handler given at construction, from its path.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sf::test {

class LocalHttpServer {
public:
  struct Response {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool sendLength = true;  ///< false: no Content-Length, the body ends when the connection closes
    int delayMs = 0;         ///< wait this long before answering
    bool hang = false;       ///< never answer; hold the connection until the client gives up
    int bodyDelayMs = 0;     ///< send the headers at once and the body this long after them
  };
  using Handler = std::function<Response(const std::string& path)>;

  explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 16);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~LocalHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }

  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  /// Requests received so far (counted when the request line has been read).
  int received() const { return received_.load(); }
  /// Responses completely written so far.
  int answered() const { return answered_.load(); }

private:
  static const char* Reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 204: return "No Content";
      case 301: return "Moved Permanently";
      case 302: return "Found";
      case 404: return "Not Found";
      case 500: return "Internal Server Error";
      default: return "Status";
    }
  }

  bool Stopping() const { return stop_.load(); }

  void Serve() {
    while (!Stopping()) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      Handle(c);
      ::close(c);
    }
  }

  void Handle(int c) {
    std::string req;
    char buf[4096];
    while (req.find("\r\n\r\n") == std::string::npos && !Stopping()) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      req.append(buf, static_cast<size_t>(n));
    }
    if (Stopping()) return;
    auto sp1 = req.find(' ');
    auto sp2 = req.find(' ', sp1 + 1);
    std::string path = req.substr(sp1 + 1, sp2 - sp1 - 1);
    ++received_;
    Response r = handler_(path);

    if (r.hang) {  // until the client closes or the server stops
      while (!Stopping()) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) return;
      }
      return;
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.delayMs);
    while (std::chrono::steady_clock::now() < until && !Stopping())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));

    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
    if (r.sendLength) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
    out += "\r\n";
    if (r.bodyDelayMs > 0) {
      if (!SendAll(c, out)) return;
      out.clear();
      auto bodyAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.bodyDelayMs);
      while (std::chrono::steady_clock::now() < bodyAt && !Stopping()) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 5) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) return;  // the client left
      }
    }
    out += r.body;
    if (!SendAll(c, out)) return;  // the client gave up (size cap): fine
    ++answered_;
  }

  static bool SendAll(int c, const std::string& out) {
    size_t sent = 0;
    while (sent < out.size()) {
      ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> received_{0};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

}  // namespace sf::test
