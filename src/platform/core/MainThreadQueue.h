#pragma once
// Work that other threads hand to the main thread. Worker threads (web fetches, simulated SDK
// callbacks) Post() here; the frame loop runs everything posted, in order, early in each frame.
// Results that come from outside the game (finished web transfers) are arrivals: they run after
// the posted work of the same frame, in the order they came, so where in the frame an outside
// result lands does not hang on which thread got there first - and a replay can put a recorded
// result at that very point again.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sf {

class MainThreadQueue {
public:
  /// Queues `fn` to run on the main thread at the start of the next frame. Safe from any thread.
  static void Post(std::function<void()> fn);
  /// Queues an outside result for the main thread: it runs in the next RunPending, after the
  /// work posted with Post(). Safe from any thread.
  static void PostArrival(std::function<void()> fn);
  /// Called in every RunPending after the posted work and before the arrivals, on the main thread:
  /// a replay hands over the recorded results due in this frame there. Empty: none.
  static void SetArrivalFeed(std::function<void()> feed);
  /// Runs what was posted before this call, then the feed, then the arrivals; work posted while
  /// running waits for the next frame. Main thread only. Returns how many posted items and
  /// arrivals ran.
  static int RunPending();
  /// Drops everything still queued (a world shutting down).
  static void Clear();
  /// Marks the calling thread as the main thread.
  static void BindToCurrentThread();
  static bool IsMainThread();

private:
  static std::mutex& Mutex();
  static std::vector<std::function<void()>>& Pending();
  static std::vector<std::function<void()>>& Arrivals();
  static std::function<void()>& Feed();
  static int RunBatch(std::vector<std::function<void()>>& queue);
  static inline std::thread::id mainThread_{};
};

}  // namespace sf
