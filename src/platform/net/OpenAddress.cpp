/*
 * Checks an address, starts an external program with it and keeps two lists under one mutex: the
 * addresses opened and the processes still running. Open refuses first, then just notes the
 * address in a replay, and otherwise spawns the opener and leaves its id to a detached thread,
 * which waits for the exit and takes the id off the list. WaitForOpeners polls that list. The
 * query helpers are independent of this and work on text alone.
 */
#include "platform/net/OpenAddress.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/net/NetworkTape.h"
#include "platform/net/WebFetch.h"

extern char** environ;

namespace sf {
namespace {

// Never destroyed: a reaper thread may still be waiting for its opener when the program exits.
std::mutex& Lock() {
  static auto* m = new std::mutex;
  return *m;
}
std::vector<std::string>& OpenedList() {
  static auto* v = new std::vector<std::string>;
  return *v;
}
std::vector<pid_t>& Children() {
  static auto* v = new std::vector<pid_t>;
  return *v;
}

// Waits for one opener to exit, so it never lingers as a zombie. Only this thread waits for that
// process: a second waiter could collect an unrelated child that was given the same id.
void ReapWhenDone(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; another error ends it, and the id
    // still leaves the list so that WaitForOpeners does not hang on it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(Lock());
    auto& kids = Children();
    kids.erase(std::remove(kids.begin(), kids.end(), pid), kids.end());
  }).detach();
}

// What is wrong with an address the opener must not get, or "" for a web address.
std::string Refusal(const std::string& address) {
  if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    return "it holds a line break or another control character";
  // This call alone decides; the code below only picks the message for a refused address.
  if (WebFetch::IsAllowedAddress(address)) return "";
  const size_t colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return "it has no scheme; a web address starts with http:// or https://";
  // Cut to 16 characters, so that a long text before the first colon does not fill the log.
  std::string scheme = address.substr(0, std::min<size_t>(colon, 16));
  std::string lower = scheme;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "http" || lower == "https")
    return "it is not a full web address (\"" + scheme + ":\" must be followed by \"//\" and a host)";
  return "only http and https addresses are opened, not \"" + scheme + "\"";
}

}  // namespace

bool OpenAddress::Open(const std::string& address) {
  if (const std::string why = Refusal(address); !why.empty()) {
    Debug::LogWarning("Address not opened: " + why + ".");
    return false;
  }
  if (NetworkTape::Replaying()) {
    // A replay shows what the session did, on another machine perhaps: no browser opens there.
    std::lock_guard lock(Lock());
    OpenedList().push_back(address);
    return true;
  }
  const char* env = std::getenv("SHIFTFORM_OPENER");
  std::string opener = (env && *env) ? env : "xdg-open";

  std::vector<char*> argv{opener.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  // Looks the opener up in PATH and returns the error number itself instead of setting errno,
  // hence strerror(rc) below. Success means that the process was started; its exit status is not
  // looked at.
  int rc = ::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);

  std::lock_guard lock(Lock());
  if (rc != 0) {
    Debug::LogWarning("Cannot open the address: starting \"" + opener + "\" failed (" + std::strerror(rc) +
                      "). Install xdg-utils or set SHIFTFORM_OPENER to a program that opens addresses.");
    return false;
  }
  Children().push_back(pid);
  OpenedList().push_back(address);
  ReapWhenDone(pid);
  return true;
}

std::string OpenAddress::PercentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Goes byte by byte, so a UTF-8 character of two bytes becomes two escapes, and a space becomes
  // %20, not "+".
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
      // With pairs a=1 and b=2, "p" becomes "p?a=1&b=2" and "p?x=1" becomes "p?x=1&a=1&b=2"; a
      // base ending in "?" or "&" gets no second separator.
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
      // Looked at before the clock, so a timeout of 0 still gives one true answer. The lock is
      // released before the sleep, or the reaper threads could not remove their ids.
      if (Children().empty()) return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace sf
