#include "app/headless/RecordingBuffer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Debug.h"

namespace sf::app {
namespace {

// A file only this process can reach: unnamed where the file system allows it, else named like
// the data folder's other temporary files (which the next start removes, should this run be killed
// between making and deleting it) and deleted at once.
int OpenUnnamedFile(const std::string& folder, std::string& tried) {
  tried = folder;
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
#endif
  std::string name = folder + "/session.input.tmp-XXXXXX";
  tried = name;
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

}  // namespace

RecordingBuffer::~RecordingBuffer() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordingBuffer::Append(std::string_view line) {
  if (!complete()) return;  // a recording with a gap would replay wrongly: nothing more is kept
  memory_ += line;
  memory_ += '\n';
  if (!folder_.empty() && memory_.size() >= kChunkBytes) Spill();
}

void RecordingBuffer::Spill() {
  if (fd_ < 0) {
    std::string tried;
    fd_ = OpenUnnamedFile(folder_, tried);
    if (fd_ < 0) return Fail("cannot make a file in " + tried, errno);
  }
  // At the file's end as the buffer counts it: after a short write, the next try starts there again.
  size_t done = 0;
  while (done < memory_.size()) {
    const ssize_t n = ::pwrite(fd_, memory_.data() + done, memory_.size() - done, static_cast<off_t>(spilled_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail("cannot write to its file in " + folder_, n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  spilled_ += memory_.size();
  memory_.clear();  // the capacity stays: the next chunk fills the same block
}

void RecordingBuffer::Fail(const std::string& what, int err) {
  error_ = what + " (" + std::strerror(err) + ")";
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  spilled_ = 0;
  std::string().swap(memory_);
  Debug::LogError("Recording: the session's recording stops here, as it " + error_ +
                  "; the game goes on, but F9 and --record cannot save this session (the next one needs a data folder "
                  "that exists, takes writes and has room)");
}

bool RecordingBuffer::CopyTo(std::ostream& out, std::string& error) const {
  if (!complete()) {
    error = "the session's recording is incomplete, as it " + error_;
    return false;
  }
  std::vector<char> block(64 * 1024);
  for (uint64_t at = 0; at < spilled_;) {
    const ssize_t n = ::pread(fd_, block.data(), std::min<uint64_t>(block.size(), spilled_ - at), static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot read the session's recording back from its file in " + folder_ + " (" +
              (n < 0 ? std::strerror(errno) : "the file is shorter than was written") + ")";
      return false;
    }
    out.write(block.data(), n);
    at += static_cast<uint64_t>(n);
  }
  out << memory_;
  return true;
}

}  // namespace sf::app
