#include "platform/net/OpenAddress.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/net/WebFetch.h"

extern char** environ;

namespace sf {
namespace {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::vector<std::string>& OpenedList() {
  static std::vector<std::string> v;
  return v;
}
std::vector<pid_t>& Children() {
  static std::vector<pid_t> v;
  return v;
}

// Collects openers that have exited so they do not linger as zombies. Caller holds Lock().
void ReapExited() {
  auto& kids = Children();
  for (size_t i = 0; i < kids.size();) {
    int status = 0;
    pid_t r = ::waitpid(kids[i], &status, WNOHANG);
    if (r == kids[i] || (r < 0 && errno == ECHILD)) kids.erase(kids.begin() + static_cast<long>(i));
    else ++i;
  }
}

}  // namespace

bool OpenAddress::Open(const std::string& address) {
  if (!WebFetch::IsAllowedAddress(address)) {
    auto colon = address.find(':');
    std::string scheme = colon == std::string::npos ? "none" : address.substr(0, std::min<size_t>(colon, 16));
    Debug::LogWarning("Address not opened: only http and https addresses are opened (scheme \"" + scheme + "\").");
    return false;
  }
  const char* env = std::getenv("SHIFTFORM_OPENER");
  std::string opener = (env && *env) ? env : "xdg-open";

  std::vector<char*> argv{opener.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);

  std::lock_guard lock(Lock());
  ReapExited();
  if (rc != 0) {
    Debug::LogWarning("Cannot open the address: starting \"" + opener + "\" failed (" + std::strerror(rc) +
                      "). Install xdg-utils or set SHIFTFORM_OPENER to a program that opens addresses.");
    return false;
  }
  Children().push_back(pid);
  OpenedList().push_back(address);
  return true;
}

std::string OpenAddress::PercentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string OpenAddress::WithQuery(const std::string& base,
                                   const std::vector<std::pair<std::string, std::string>>& query) {
  std::string out = base;
  bool hasQuery = base.find('?') != std::string::npos;
  for (const auto& [key, value] : query) {
    if (!hasQuery) {
      out += '?';
      hasQuery = true;
    } else if (out.back() != '?' && out.back() != '&') {
      out += '&';
    }
    out += PercentEncode(key) + "=" + PercentEncode(value);
  }
  return out;
}

std::vector<std::string> OpenAddress::Opened() {
  std::lock_guard lock(Lock());
  return OpenedList();
}

void OpenAddress::ClearOpened() {
  std::lock_guard lock(Lock());
  OpenedList().clear();
}

bool OpenAddress::WaitForOpeners(int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      std::lock_guard lock(Lock());
      ReapExited();
      if (Children().empty()) return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace sf
