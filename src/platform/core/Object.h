#pragma once
// The base of everything that lives in a world (game objects, transforms, behaviours), and the
// weak handle `Ref<T>` through which the game refers to them.
//
// A Ref reads as none once its target has been removed, so "if it still exists" checks are real
// checks. Refs are main-thread only (the count is not atomic, by design: no game object crosses
// threads).
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/ObjectArena.h"

namespace sf {

class Object;

namespace detail {

/// Shared between an object and the Refs to it; the object clears `target` when it goes.
/// Kept in the object arena, next to the object it was made with.
struct RefBlock {
  Object* target = nullptr;
  uint32_t refs = 0;
  static void* operator new(std::size_t bytes) { return ObjectArena::Allocate(bytes); }
  static void operator delete(void* p) noexcept { ObjectArena::Free(p); }
};

void Retain(RefBlock* b);
void Release(RefBlock* b);

class RefBase;

/// While a template is being copied, every Ref copied into the new objects is registered here so
/// that, once all copies exist, references that pointed inside the template can be pointed inside
/// the copy.
struct CloneContext {
  std::unordered_map<const Object*, Object*> map;  ///< template part -> its copy
  std::unordered_set<RefBase*> refs;               ///< Refs living in the copies
  static CloneContext*& Current();
  void Fixup();
};

class RefBase {
public:
  RefBase() = default;
  explicit RefBase(const Object* o);
  RefBase(const RefBase& other);
  RefBase(RefBase&& other) noexcept;
  RefBase& operator=(const RefBase& other);
  RefBase& operator=(RefBase&& other) noexcept;
  ~RefBase();

  Object* object() const { return block_ ? block_->target : nullptr; }
  void reset();
  void retarget(const Object* o);

private:
  void track();
  RefBlock* block_ = nullptr;
};

}  // namespace detail

/// A world object: a unique id, a name, and the block that Refs share.
class Object {
public:
  Object();
  Object(const Object& other);             ///< a copy is a new object: new id, new block
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Unique for the whole run, increasing in creation order.
  uint64_t instanceId() const { return id_; }
  /// True after the object has been removed from its world (it is about to be freed).
  bool isDestroyed() const { return block_ == nullptr || block_->target == nullptr; }

  /// Objects are laid out in creation order (see ObjectArena).
  static void* operator new(std::size_t bytes) { return ObjectArena::Allocate(bytes); }
  static void operator delete(void* p) noexcept { ObjectArena::Free(p); }

protected:
  /// Detaches every Ref: they read as none from now on. Called on removal.
  void InvalidateRefs();

private:
  friend class detail::RefBase;
  detail::RefBlock* block_ = nullptr;
  uint64_t id_ = 0;
};

/// Weak, typed handle to a world object. Copying a template remaps Refs that point inside it.
template <class T>
class Ref : public detail::RefBase {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* p) : RefBase(p) {}

  /// The target, or nullptr once it is removed.
  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

}  // namespace sf
