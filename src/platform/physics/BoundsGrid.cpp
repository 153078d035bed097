/*
 * Files bodies' bounds under ground columns in a hash table and uses them to find the few bodies
 * near a segment or box. File enters a slot in each column its span covers, or on the wide list,
 * and Unfile undoes this from the span kept in the entry. A query turns its bounds into a span,
 * gathers slots, tests their exact bounds and has Emit remove repeats; loose proxies are tested
 * last. Both queries fill the same scratch_, so two must not run on one grid at once.
 */
#include "platform/physics/BoundsGrid.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace sf {

// Rounds down rather than toward zero, so columns keep their width on both sides of the origin: x
// from -3 to 9 covers columns -1 to 1.
BoundsGrid::Span BoundsGrid::SpanOf(const btVector3& mn, const btVector3& mx) {
  // Bounds beyond any level (or not numbers) get a span too wide for the columns.
  constexpr float kFar = 1.0e6f;
  // Comparisons with NaN are false, so the negated test catches it before the int casts. Within
  // rejects this span on its width, before its product could overflow.
  if (!(mn.x() > -kFar && mn.z() > -kFar && mx.x() < kFar && mx.z() < kFar)) return {0, 0, 1 << 20, 1 << 20};
  Span s;
  s.x0 = int(std::floor(mn.x() / kCell));
  s.z0 = int(std::floor(mn.z() / kCell));
  s.x1 = int(std::floor(mx.x() / kCell));
  s.z1 = int(std::floor(mx.z() / kCell));
  return s;
}

void BoundsGrid::Cell::Push(uint32_t slot) {
  if (count < kNear) near[count] = slot;
  else more.push_back(slot);
  ++count;
}

// Fills the gap with the last slot, so order is lost: dropping 6 from 5, 6, 7, 8, 9 leaves 5, 9,
// 7, 8 and empties more.
void BoundsGrid::Cell::Drop(uint32_t slot) {
  for (uint32_t i = 0; i < count; ++i) {
    if (At(i) != slot) continue;
    const uint32_t last = At(count - 1);
    if (i < kNear) near[i] = last;
    else more[i - kNear] = last;
    if (count > kNear) more.pop_back();
    --count;
    return;
  }
}

namespace {
// The first probe for a column in a table of `size` (a power of two) places.
size_t Home(uint64_t key, size_t size) {
  // Keeps the top bits of the product: for 64 places it shifts by 58, giving 0 to 63. A size of 1
  // would shift by 64, which is undefined.
  return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(size)));
}
}  // namespace

// Probes until the key or an unused place turns up, so the table must keep a free place. An empty
// table returns 0, which is also its size.
size_t BoundsGrid::CellIndex(uint64_t key) const {
  if (cells_.empty()) return 0;
  for (size_t i = Home(key, cells_.size());; i = (i + 1) & (cells_.size() - 1)) {
    if (!cells_[i].used) return cells_.size();
    if (cells_[i].key == key) return i;
  }
}

BoundsGrid::Cell& BoundsGrid::CellAt(uint64_t key) {
  if (const size_t i = CellIndex(key); i < cells_.size()) return cells_[i];
  // Grows before the table passes half full: the 33rd column takes 64 places to 128. Growth moves
  // the cells, so references from earlier calls become invalid.
  if (2 * (cellsUsed_ + 1) > cells_.size()) {
    std::vector<Cell> old;
    old.swap(cells_);
    cells_.resize(std::max<size_t>(64, 2 * old.size()));
    for (Cell& c : old) {
      if (!c.used) continue;
      size_t i = Home(c.key, cells_.size());
      while (cells_[i].used) i = (i + 1) & (cells_.size() - 1);
      cells_[i] = std::move(c);
    }
  }
  size_t i = Home(key, cells_.size());
  while (cells_[i].used) i = (i + 1) & (cells_.size() - 1);
  ++cellsUsed_;
  cells_[i].used = true;
  cells_[i].key = key;
  return cells_[i];
}

int BoundsGrid::SlotOf(const btBroadphaseProxy* proxy) {
  const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return obj ? obj->getUserIndex() : -1;
}

void BoundsGrid::Add(const btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx) {
  const int slot = SlotOf(proxy);
  if (slot < 0) {
    loose_.push_back(proxy);
    return;
  }
  if (size_t(slot) >= entries_.size()) entries_.resize(size_t(slot) + 1);
  Entry& e = entries_[size_t(slot)];
  if (e.filed) Unfile(uint32_t(slot));  // a slot is only reused after its proxy left; be safe
  e.min = mn;
  e.max = mx;
  e.object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  File(uint32_t(slot));
}

void BoundsGrid::Remove(const btBroadphaseProxy* proxy) {
  const int slot = SlotOf(proxy);
  // Looks by the slot the object carries now, so that must not change between Add and Remove.
  if (slot < 0 || size_t(slot) >= entries_.size() || !entries_[size_t(slot)].filed) {
    loose_.erase(std::remove(loose_.begin(), loose_.end(), proxy), loose_.end());
    return;
  }
  Unfile(uint32_t(slot));
  entries_[size_t(slot)].object = nullptr;
}

void BoundsGrid::Move(const btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx) {
  const int slot = SlotOf(proxy);
  if (slot < 0 || size_t(slot) >= entries_.size() || !entries_[size_t(slot)].filed) return;  // loose: the proxy has them
  Entry& e = entries_[size_t(slot)];
  // Stored even when the columns stay the same, because queries test these bounds.
  e.min = mn;
  e.max = mx;
  const Span s = SpanOf(mn, mx);
  if (s == e.span) return;  // the common case: it moved within its columns
  Unfile(uint32_t(slot));
  File(uint32_t(slot));
}

void BoundsGrid::File(uint32_t slot) {
  Entry& e = entries_[slot];
  e.filed = true;
  const Span s = SpanOf(e.min, e.max);
  if (!s.Within(kMaxCellsPerBody)) {
    e.span = Span{};
    wide_.push_back(slot);
    return;
  }
  e.span = s;
  for (int x = s.x0; x <= s.x1; ++x)
    for (int z = s.z0; z <= s.z1; ++z) CellAt(Key(x, z)).Push(slot);
}

void BoundsGrid::Unfile(uint32_t slot) {
  Entry& e = entries_[slot];
  e.filed = false;
  // Move has already overwritten the bounds, so only the stored span still tells which columns
  // hold the slot.
  const Span s = e.span;
  if (s.x1 < s.x0) {
    Drop(wide_, slot);
    return;
  }
  for (int x = s.x0; x <= s.x1; ++x)
    for (int z = s.z0; z <= s.z1; ++z) {
      if (const size_t i = CellIndex(Key(x, z)); i < cells_.size()) cells_[i].Drop(slot);
    }
  e.span = Span{};
}

void BoundsGrid::Drop(std::vector<uint32_t>& list, uint32_t slot) {
  auto it = std::find(list.begin(), list.end(), slot);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

void BoundsGrid::Gather(const Span& span, std::vector<uint32_t>& slots) const {
  for (int x = span.x0; x <= span.x1; ++x)
    for (int z = span.z0; z <= span.z1; ++z) {
      const size_t i = CellIndex(Key(x, z));
      if (i == cells_.size()) continue;
      const Cell& c = cells_[i];
      for (uint32_t k = 0; k < c.count; ++k) slots.push_back(c.At(k));
    }
  slots.insert(slots.end(), wide_.begin(), wide_.end());
}

void BoundsGrid::Emit(std::vector<uint32_t>& slots, std::vector<const btCollisionObject*>& out) const {
  // Sorting puts repeats side by side for unique, and makes the order independent of how the
  // columns were filled.
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  for (uint32_t slot : slots) out.push_back(entries_[slot].object);
}

bool BoundsGrid::SegmentCandidates(const btVector3& a, const btVector3& b, btScalar pad,
                                   std::vector<const btCollisionObject*>& out) const {
  btVector3 mn = a, mx = a;
  mn.setMin(b);
  mx.setMax(b);
  const btVector3 margin(pad, pad, pad);
  mn -= margin;
  mx += margin;
  const Span span = SpanOf(mn, mx);
  // Four by four columns pass, five by four do not; out is still untouched here.
  if (!span.Within(kMaxCellsPerQuery)) return false;

  // The slab test of Bullet's own ray walk, against the bounds grown by the pad.
  btVector3 dir = b - a;
  const btScalar length = dir.length();
  // Unit length makes ray distances metres, matching the upper limit length; a zero-length segment
  // keeps its zero direction instead of dividing.
  if (length > btScalar(0)) dir /= length;
  btVector3 inverse;
  unsigned signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    signs[i] = inverse[i] < btScalar(0) ? 1u : 0u;
  }
  const auto crosses = [&](const btVector3& bmin, const btVector3& bmax) {
    if (!TestAabbAgainstAabb2(bmin, bmax, mn, mx)) return false;
    const btVector3 bounds[2] = {bmin - margin, bmax + margin};
    btScalar t = 0;
    return btRayAabb2(a, inverse, signs, bounds, t, btScalar(0), length);
  };

  scratch_.clear();
  Gather(span, scratch_);
  size_t kept = 0;
  for (uint32_t slot : scratch_)
    if (crosses(entries_[slot].min, entries_[slot].max)) scratch_[kept++] = slot;
  scratch_.resize(kept);
  Emit(scratch_, out);
  for (const btBroadphaseProxy* p : loose_)
    if (crosses(p->m_aabbMin, p->m_aabbMax)) out.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
  return true;
}

bool BoundsGrid::BoxCandidates(const btVector3& mn, const btVector3& mx,
                               std::vector<const btCollisionObject*>& out) const {
  const Span span = SpanOf(mn, mx);
  if (!span.Within(kMaxCellsPerQuery)) return false;
  scratch_.clear();
  Gather(span, scratch_);
  size_t kept = 0;
  for (uint32_t slot : scratch_)
    if (TestAabbAgainstAabb2(entries_[slot].min, entries_[slot].max, mn, mx)) scratch_[kept++] = slot;
  scratch_.resize(kept);
  Emit(scratch_, out);
  // Loose proxies have no entry, so their bounds come from the proxy itself, which is why Move can
  // skip them.
  for (const btBroadphaseProxy* p : loose_)
    if (TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, mn, mx))
      out.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
  return true;
}

}  // namespace sf
