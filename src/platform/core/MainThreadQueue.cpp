/*
 * Hands closures from other threads to the thread that calls RunPending. Posted work and arrivals
 * wait in two queues under one mutex, while the feed is a single callback kept outside that lock.
 * An arrival queued by a posted task or by the feed still runs in the same RunPending, because
 * arrivals are drained last.
 */
#include "platform/core/MainThreadQueue.h"

#include <exception>

#include "platform/core/Debug.h"

namespace sf {

std::mutex& MainThreadQueue::Mutex() {
  static std::mutex m;
  return m;
}

std::vector<std::function<void()>>& MainThreadQueue::Pending() {
  static std::vector<std::function<void()>> q;
  return q;
}

std::vector<std::function<void()>>& MainThreadQueue::Arrivals() {
  static std::vector<std::function<void()>> q;
  return q;
}

std::function<void()>& MainThreadQueue::Feed() {
  static std::function<void()> feed;
  return feed;
}

void MainThreadQueue::Post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(Mutex());
  Pending().push_back(std::move(fn));
}

void MainThreadQueue::PostArrival(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(Mutex());
  Arrivals().push_back(std::move(fn));
}

void MainThreadQueue::SetArrivalFeed(std::function<void()> feed) { Feed() = std::move(feed); }

int MainThreadQueue::RunPending() {
  int ran = RunBatch(Pending());
  if (Feed()) {
    try {
      Feed()();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("The replay's arrivals threw: ") + e.what());
    }
  }
  return ran + RunBatch(Arrivals());
}

// The queue is swapped out under the lock and run after its release, so a task can call Post
// without deadlocking on the mutex. A task that throws a std::exception is logged, still counted,
// and does not stop the rest.
int MainThreadQueue::RunBatch(std::vector<std::function<void()>>& queue) {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Mutex());
    batch.swap(queue);
  }
  for (auto& fn : batch) {
    try {
      fn();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("A main-thread task threw: ") + e.what());
    }
  }
  return static_cast<int>(batch.size());
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(Mutex());
  Pending().clear();
  Arrivals().clear();
}

void MainThreadQueue::BindToCurrentThread() { mainThread_ = std::this_thread::get_id(); }

// Until a thread is bound, the stored id is the default one and every thread passes as main.
bool MainThreadQueue::IsMainThread() {
  return mainThread_ == std::thread::id{} || mainThread_ == std::this_thread::get_id();
}

}  // namespace sf
