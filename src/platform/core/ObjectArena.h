#pragma once
// Storage for world objects (game objects, behaviours) and the blocks their Refs share.
//
// A frame visits the objects of a world in the order they were made: the behaviours of one enemy,
// then the next enemy's. Taken one by one from the general heap, the dozen objects of a prefab
// land wherever the heap has a hole, between strings and vector buffers, and with a thousand
// enemies on the level every visit is a cache miss of its own that no prefetcher can foresee.
// Here objects are laid end to end in the order they are made, in chunks of `kChunkBytes`: the
// parts of one copy sit side by side, the next copy right after them, and a walk in creation
// order reads memory forward.
//
// A chunk goes back to the heap when the last allocation in it is freed. The room of an object
// removed early is not reused until then, which costs at most one chunk for each long-lived object
// made among short-lived ones (an enemy spawned while shots fly). Requests larger than
// `kLargestInChunk` come from the heap one by one. Any thread may allocate and free; each thread
// fills a chunk of its own. Under AddressSanitizer the room of a freed object is poisoned, so a
// use after removal is still reported.
#include <cstddef>

namespace sf {

class ObjectArena {
public:
  /// Size of one chunk, in bytes.
  static constexpr std::size_t kChunkBytes = 16 * 1024;
  /// Larger requests (bytes, bookkeeping included) get a heap block of their own.
  static constexpr std::size_t kLargestInChunk = kChunkBytes / 4;

  /// Room for `bytes`, aligned to 16, and to a 64-byte cache line from 64 bytes up (a behaviour's
  /// type, flags and owner then share one line); never null (throws std::bad_alloc like operator
  /// new).
  static void* Allocate(std::size_t bytes);
  /// Gives back what Allocate returned; null is ignored.
  static void Free(void* p) noexcept;
  /// Chunks currently held by all threads (a measure for tests and the soak's notes).
  static std::size_t ChunksInUse();
};

}  // namespace sf
