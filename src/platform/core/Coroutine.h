#pragma once
// Timed sequences: C++20 coroutines started on a behaviour (Behaviour::StartCoroutine).
//
//   Co<void> waitGameOver() {
//     co_await WaitForSeconds(2.f);          // scaled seconds: frozen while Time::timeScale() is 0
//     co_await NextFrame();                  // one frame, whatever the time scale
//     int n = co_await CountUpToTarget();    // another sequence, here one that produces a value
//     co_await EndOfFrame();                 // after this frame has been drawn
//     co_await WaitUntil([&] { return request->isDone(); });
//   }
//
// A sequence runs at once up to its first wait. It stops when its object is deactivated or
// removed, or by StopCoroutine; stopping destroys the coroutine frame and everything in it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace sf {

class Behaviour;

namespace detail {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };
struct PromiseBase;

/// What a running root sequence is waiting for, and where to resume it.
struct CoRunner {
  uint64_t id = 0;
  Behaviour* owner = nullptr;
  std::coroutine_handle<> root;      ///< null once the sequence has ended or was stopped
  struct PromiseBase* promise = nullptr;
  std::coroutine_handle<> resumeAt;  ///< innermost suspended frame
  WaitKind wait = WaitKind::None;
  double until = 0.0;                ///< for Seconds (scaled) / RealSeconds (unscaled)
  int64_t frame = 0;                 ///< frame in which a NextFrame wait began
  std::function<bool()> predicate;   ///< for Until
  bool finished = false;
  bool running = false;              ///< inside resume(): destruction must wait
  bool cancelled = false;
};

struct PromiseBase {
  CoRunner* runner = nullptr;
  std::coroutine_handle<> continuation;  ///< parent sequence, resumed when this one ends
  std::exception_ptr error;

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.continuation) return p.continuation;
      if (p.runner) p.runner->finished = true;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }
};

/// Awaiter that records a wait on the runner of the sequence that awaits it.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Arm(h.promise().runner, h);
  }
  void await_resume() const noexcept {}
  void Arm(CoRunner* r, std::coroutine_handle<> h);
};

}  // namespace detail

template <class T>
class Co;

namespace detail {

template <class T>
struct CoPromise : PromiseBase {
  std::optional<T> value;
  Co<T> get_return_object();
  template <class U>
  void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};

template <>
struct CoPromise<void> : PromiseBase {
  Co<void> get_return_object();
  void return_void() {}
};

/// Owns a sequence's frame; awaiting it runs the sequence inside the awaiting one.
template <class T>
class CoOwner {
public:
  using promise_type = CoPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  CoOwner() = default;
  explicit CoOwner(Handle h) : h_(h) {}
  CoOwner(CoOwner&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  CoOwner& operator=(CoOwner&& o) noexcept {
    if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  CoOwner(const CoOwner&) = delete;
  ~CoOwner() { reset(); }

  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    h_.promise().runner = parent.promise().runner;
    h_.promise().continuation = parent;
    return h_;
  }

  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

protected:
  void rethrowIfFailed() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }
  Handle h_{};

private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
};

}  // namespace detail

/// A timed sequence that produces a value of type T when it ends (void for none).
template <class T = void>
class [[nodiscard]] Co : public detail::CoOwner<T> {
public:
  using detail::CoOwner<T>::CoOwner;
  T await_resume() {
    this->rethrowIfFailed();
    return std::move(*this->h_.promise().value);
  }
};

template <>
class [[nodiscard]] Co<void> : public detail::CoOwner<void> {
public:
  using detail::CoOwner<void>::CoOwner;
  void await_resume() { rethrowIfFailed(); }
};

namespace detail {
template <class T>
Co<T> CoPromise<T>::get_return_object() {
  return Co<T>(std::coroutine_handle<CoPromise<T>>::from_promise(*this));
}
inline Co<void> CoPromise<void>::get_return_object() {
  return Co<void>(std::coroutine_handle<CoPromise<void>>::from_promise(*this));
}
}  // namespace detail

/// Waits this many seconds of scaled time (frozen while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
  return {detail::WaitKind::Seconds, seconds, {}};
}
/// Waits this many seconds of unscaled time.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {detail::WaitKind::RealSeconds, seconds, {}};
}
/// Waits one frame (resumes in the next frame's sequence step), whatever the time scale.
inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0.0, {}}; }
/// Waits until the current frame has been drawn.
inline detail::WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0.0, {}}; }
/// Waits until `predicate` returns true; checked once a frame in the sequence step.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {detail::WaitKind::Until, 0.0, std::move(predicate)};
}

/// Identifies a started sequence, for StopCoroutine. Reads as finished once it has ended.
struct CoroutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace sf
