#pragma once
// The broadphase bounds of every body in the world, filed in square columns of the ground plane
// (x and z; height plays no part), so that a shot's short segment or a small box looks only at
// the bodies of the few columns it covers. Bullet's own tree gets deeper as the world fills (a
// segment among 1,000 bodies visits about 40 of its nodes, among 100 about 22, each a cache miss
// of its own); a column costs the same however many bodies the world holds. Private to physics
// .cpp files; the broadphase keeps it in step with its own bounds.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace sf {

class BoundsGrid {
public:
  /// Side of a column (metres): a robot, a car or a lamp post spans one or two.
  static constexpr float kCell = 8.0f;
  /// A body spanning more columns than this (the ground, a long wall) is kept on a short list
  /// that every query tests instead.
  static constexpr int kMaxCellsPerBody = 64;
  /// A query covering more columns than this is left to the broadphase's own walk.
  static constexpr int kMaxCellsPerQuery = 16;

  /// A proxy entered the broadphase, left it, or got new bounds (every step for a moving body).
  void Add(const btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx);
  void Remove(const btBroadphaseProxy* proxy);
  void Move(const btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx);

  /// Appends to `out` the objects whose bounds the segment from `a` to `b` crosses (or comes
  /// within `pad` metres of), each once, in the order of their body slots. False, with nothing
  /// appended, when the segment is too long for the columns: walk the broadphase instead.
  bool SegmentCandidates(const btVector3& a, const btVector3& b, btScalar pad,
                         std::vector<const btCollisionObject*>& out) const;
  /// The same for the objects whose bounds overlap the box [mn, mx].
  bool BoxCandidates(const btVector3& mn, const btVector3& mx,
                     std::vector<const btCollisionObject*>& out) const;

private:
  struct Span {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // columns covered, inclusive; empty when x1 < x0
    /// Not empty, and no more than `cells` columns.
    bool Within(int cells) const {
      return x1 >= x0 && z1 >= z0 && x1 - x0 < cells && z1 - z0 < cells && (x1 - x0 + 1) * (z1 - z0 + 1) <= cells;
    }
    bool operator==(const Span&) const = default;
  };
  struct Entry {
    btVector3 min, max;  // the broadphase's bounds
    const btCollisionObject* object = nullptr;
    Span span;           // empty while on the wide list or absent
    bool filed = false;  // in the grid (columns or wide list)
  };

  /// One column's bodies: the first few in the table's own memory, so that a query reads one
  /// cache line a column; a column keeps its place when it empties (columns are few: the
  /// ground a level covers, in 8 m squares).
  struct Cell {
    static constexpr uint32_t kNear = 4;
    uint64_t key = 0;
    bool used = false;
    uint32_t count = 0;
    uint32_t near[kNear] = {};
    std::vector<uint32_t> more;  // slots past the first kNear
    uint32_t At(uint32_t i) const { return i < kNear ? near[i] : more[i - kNear]; }
    void Push(uint32_t slot);
    void Drop(uint32_t slot);
  };

  static Span SpanOf(const btVector3& mn, const btVector3& mx);
  /// Where the column of `key` is in cells_; cells_.size() when it has none.
  size_t CellIndex(uint64_t key) const;
  Cell& CellAt(uint64_t key);  // made on first use
  static uint64_t Key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }
  /// Entry index of a proxy: the body slot its object carries; -1 when it has none.
  static int SlotOf(const btBroadphaseProxy* proxy);
  void File(uint32_t slot);
  void Unfile(uint32_t slot);
  static void Drop(std::vector<uint32_t>& list, uint32_t slot);
  /// Slots of the bodies whose columns `span` touches, unsorted, maybe repeated.
  void Gather(const Span& span, std::vector<uint32_t>& slots) const;
  void Emit(std::vector<uint32_t>& slots, std::vector<const btCollisionObject*>& out) const;

  std::vector<Entry> entries_;  // by body slot
  std::vector<Cell> cells_;  // open addressing, a power of two long, at most half full
  size_t cellsUsed_ = 0;
  std::vector<uint32_t> wide_;  // slots spanning more than kMaxCellsPerBody columns
  /// Proxies of objects without a body slot (none of ours; kept so nothing is ever missed).
  std::vector<const btBroadphaseProxy*> loose_;
  mutable std::vector<uint32_t> scratch_;
};

}  // namespace sf
