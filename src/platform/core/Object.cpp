/*
 * Implements the shared counting behind weak handles. An object holds one count on its RefBlock
 * and each handle attached to it another, so the block can outlive the object and a late handle
 * finds a null target instead of freed memory. During a clone, copied handles register with the
 * current CloneContext for Fixup to redirect.
 */
#include "platform/core/Object.h"

namespace sf {
namespace detail {

void Retain(RefBlock* b) {
  if (b) ++b->refs;
}

void Release(RefBlock* b) {
  if (b && --b->refs == 0) delete b;
}

CloneContext*& CloneContext::Current() {
  static CloneContext* current = nullptr;
  return current;
}

// A handle whose target is not in the map keeps that target. retarget does not call track, so the
// set stays unchanged while this loop walks it.
void CloneContext::Fixup() {
  for (RefBase* r : refs) {
    auto it = map.find(r->object());
    if (it != map.end()) r->retarget(it->second);
  }
}

RefBase::RefBase(const Object* o) : block_(o ? o->block_ : nullptr) { Retain(block_); }

RefBase::RefBase(const RefBase& other) : block_(other.block_) {
  Retain(block_);
  track();
}

RefBase::RefBase(RefBase&& other) noexcept : block_(other.block_) {
  other.block_ = nullptr;
  track();
}

RefBase& RefBase::operator=(const RefBase& other) {
  if (this != &other) {
    Retain(other.block_);
    Release(block_);
    block_ = other.block_;
    track();
  }
  return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
  if (this != &other) {
    Release(block_);
    block_ = other.block_;
    other.block_ = nullptr;
    track();
  }
  return *this;
}

RefBase::~RefBase() {
  // Without this, Fixup would write through the address of a dead handle.
  if (CloneContext* ctx = CloneContext::Current()) ctx->refs.erase(this);
  Release(block_);
}

void RefBase::reset() {
  Release(block_);
  block_ = nullptr;
}

void RefBase::retarget(const Object* o) {
  RefBlock* nb = o ? o->block_ : nullptr;
  Retain(nb);
  Release(block_);
  block_ = nb;
}

void RefBase::track() {
  if (CloneContext* ctx = CloneContext::Current()) ctx->refs.insert(this);
}

}  // namespace detail

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : block_(new detail::RefBlock{this, 1}), id_(g_nextId++) {}

Object::Object(const Object&) : Object() {}

Object::~Object() { InvalidateRefs(); }

void Object::InvalidateRefs() {
  // The destructor calls this again after an earlier removal; the null block makes that second
  // call do nothing.
  if (!block_) return;
  block_->target = nullptr;
  detail::Release(block_);
  block_ = nullptr;
}

}  // namespace sf
