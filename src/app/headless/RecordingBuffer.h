#pragma once
// The event lines of a recording, in the order they came. A window records its whole session
// from the first frame (F9 may save it at any moment, and a replay has to start where the session
// started), a line or more a frame for as long as the window is open: kept in memory, that is
// about 0.1 MB a minute of play without end. Once told a folder, the buffer keeps only its latest
// lines in memory (at most kChunkBytes and one line) and moves the rest to a file there.
//
// The file has no name in the folder (it is made unnamed, or deleted as soon as it is opened), so
// the system gives its space back when the game ends, however it ends; a killed run leaves nothing
// behind. When the file cannot be made or written (a full or read-only disk), one error line says
// so, the file is dropped at once (its space goes back to the disk, where the profile needs it),
// and the buffer stops keeping lines: it is then no longer complete and cannot be written.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace sf::app {

class RecordingBuffer {
public:
  /// Bytes of lines kept in memory before they move to the file.
  static constexpr size_t kChunkBytes = 16 * 1024;

  RecordingBuffer() = default;
  ~RecordingBuffer();  // closes the file: the system takes its space back
  RecordingBuffer(const RecordingBuffer&) = delete;
  RecordingBuffer& operator=(const RecordingBuffer&) = delete;

  /// From now on, lines beyond kChunkBytes move to an unnamed file in `folder` (an existing
  /// folder; the data folder). Without it every line stays in memory. The file is made when the
  /// first chunk is full, so a short run makes none.
  void SpillTo(const std::string& folder) { folder_ = folder; }

  /// One line, without its line break (the buffer adds it).
  void Append(std::string_view line);

  /// Whether every line appended is still here (false after a failed write to the file).
  bool complete() const { return error_.empty(); }
  /// Why it is not complete: what could not be written, and the system's reason.
  const std::string& error() const { return error_; }
  /// Bytes of lines held in all (file and memory).
  uint64_t bytes() const { return spilled_ + memory_.size(); }
  /// Bytes the buffer holds in memory for its lines (allocated, not only used).
  size_t memoryBytes() const { return memory_.capacity(); }

  /// Writes every line, in order, to `out`; false with `error` when a line is missing (the
  /// buffer is not complete) or the file cannot be read back.
  bool CopyTo(std::ostream& out, std::string& error) const;

private:
  void Spill();
  void Fail(const std::string& what, int err);

  std::string folder_;
  std::string memory_;   // the latest lines, not yet in the file
  int fd_ = -1;          // the file; -1 before the first chunk and after a failure
  uint64_t spilled_ = 0; // bytes in the file, all of them whole lines
  std::string error_;
};

}  // namespace sf::app
