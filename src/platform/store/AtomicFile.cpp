/*
 * Writes the contents to a uniquely named sibling file, forces them to disk and renames it over
 * the target, which stays untouched until that last step.
 */
#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sf {

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& reason) {
  // Kept in the target's folder because rename cannot cross file systems.
  std::string tmp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    reason = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // A signal that arrives before any byte is written only repeats the call; a short write
    // continues from where it stopped.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = std::string("cannot write ") + tmp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  // Saved because close may overwrite errno before the message is built.
  int syncErr = errno;
  bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    reason = std::string("cannot flush ") + tmp + ": " + std::strerror(synced ? errno : syncErr);
    ::unlink(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    reason = "cannot rename " + tmp + " to " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace sf
