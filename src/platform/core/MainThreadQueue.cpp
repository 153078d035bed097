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

void MainThreadQueue::Post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(Mutex());
  Pending().push_back(std::move(fn));
}

int MainThreadQueue::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Mutex());
    batch.swap(Pending());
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
}

void MainThreadQueue::BindToCurrentThread() { mainThread_ = std::this_thread::get_id(); }

bool MainThreadQueue::IsMainThread() {
  return mainThread_ == std::thread::id{} || mainThread_ == std::this_thread::get_id();
}

}  // namespace sf
