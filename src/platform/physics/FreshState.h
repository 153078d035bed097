#pragma once
// Run-time state kept inside a component that a template copy must not inherit: copying gives a
// fresh default value, so an Instantiate'd collider or agent never shares its original's body.
namespace sf {

template <class T>
struct FreshState {
  T value{};
  FreshState() = default;
  FreshState(const FreshState&) : value{} {}
  FreshState& operator=(const FreshState&) {
    value = T{};
    return *this;
  }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
};

}  // namespace sf
