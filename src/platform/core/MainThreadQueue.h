#pragma once
// Work that other threads hand to the main thread. Worker threads (web fetches, simulated SDK
// callbacks) Post() here; the frame loop runs everything posted, in order, early in each frame.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sf {

class MainThreadQueue {
public:
  /// Queues `fn` to run on the main thread at the start of the next frame. Safe from any thread.
  static void Post(std::function<void()> fn);
  /// Runs what was posted before this call; work posted while running waits for the next frame.
  /// Main thread only. Returns how many items ran.
  static int RunPending();
  /// Drops everything still queued (a world shutting down).
  static void Clear();
  /// Marks the calling thread as the main thread.
  static void BindToCurrentThread();
  static bool IsMainThread();

private:
  static std::mutex& Mutex();
  static std::vector<std::function<void()>>& Pending();
  static inline std::thread::id mainThread_{};
};

}  // namespace sf
