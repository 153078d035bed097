#include "platform/core/ObjectArena.h"

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SF_ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define SF_ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define SF_ARENA_POISON(p, n) ((void)(p), (void)(n))
#define SF_ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace sf {
namespace {

constexpr std::size_t kAlign = 16;
// Objects of a cache line or more start on a line of their own: the frame loop reads a
// behaviour's type and flags and its owner together, and a game object's pose sits in one line.
constexpr std::size_t kLine = 64;

constexpr std::size_t RoundUp(std::size_t n, std::size_t to = kAlign) { return (n + to - 1) & ~(to - 1); }

struct ArenaChunk {
  // Allocations not yet freed, plus one while a thread still fills the chunk.
  std::atomic<uint32_t> live{1};
  char* next = nullptr;  // first free byte
  char* end = nullptr;   // one past the last byte
};

// In front of every allocation: which chunk it lives in (none: a heap block of its own) and its
// size with this header, so that freeing needs nothing but the pointer.
struct alignas(kAlign) ArenaHeader {
  ArenaChunk* chunk;
  std::size_t bytes;
};

constexpr std::size_t kChunkHead = RoundUp(sizeof(ArenaChunk));
constexpr std::align_val_t kChunkAlign{kLine};

std::atomic<std::size_t> g_chunksInUse{0};

ArenaChunk* NewChunk() {
  char* raw = static_cast<char*>(::operator new(ObjectArena::kChunkBytes, kChunkAlign));
  auto* c = new (raw) ArenaChunk;
  c->next = raw + kChunkHead;
  c->end = raw + ObjectArena::kChunkBytes;
  SF_ARENA_POISON(c->next, static_cast<std::size_t>(c->end - c->next));
  g_chunksInUse.fetch_add(1, std::memory_order_relaxed);
  return c;
}

void ReleaseChunk(ArenaChunk* c) noexcept {
  if (c->live.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  char* raw = reinterpret_cast<char*>(c);
  SF_ARENA_UNPOISON(raw, ObjectArena::kChunkBytes);
  c->~ArenaChunk();
  ::operator delete(raw, kChunkAlign);
  g_chunksInUse.fetch_sub(1, std::memory_order_relaxed);
}

// The chunk this thread fills; handed back when the thread ends.
struct ChunkFiller {
  ArenaChunk* current = nullptr;
  ~ChunkFiller() {
    if (current) ReleaseChunk(current);
    current = nullptr;
  }
};

thread_local ChunkFiller t_filler;

}  // namespace

void* ObjectArena::Allocate(std::size_t bytes) {
  const std::size_t need = RoundUp(bytes + sizeof(ArenaHeader));
  if (need > kLargestInChunk) {
    auto* h = static_cast<ArenaHeader*>(::operator new(need));
    h->chunk = nullptr;
    h->bytes = need;
    return h + 1;
  }
  // Where the object would start: right after its header, or on the next line.
  const std::size_t body = need - sizeof(ArenaHeader);
  auto start = [&](const ArenaChunk* k) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(k->next) + sizeof(ArenaHeader);
    return bytes >= kLine ? RoundUp(first, kLine) : first;
  };
  ArenaChunk* c = t_filler.current;
  if (!c || start(c) + body > reinterpret_cast<uintptr_t>(c->end)) {
    ArenaChunk* fresh = NewChunk();  // may throw; the old chunk stays current until it succeeds
    if (c) ReleaseChunk(c);
    c = t_filler.current = fresh;
  }
  char* object = c->next + (start(c) - reinterpret_cast<uintptr_t>(c->next));
  char* p = object - sizeof(ArenaHeader);
  c->next = object + body;
  c->live.fetch_add(1, std::memory_order_relaxed);
  SF_ARENA_UNPOISON(p, need);
  auto* h = reinterpret_cast<ArenaHeader*>(p);
  h->chunk = c;
  h->bytes = need;
  return h + 1;
}

void ObjectArena::Free(void* p) noexcept {
  if (!p) return;
  ArenaHeader* h = static_cast<ArenaHeader*>(p) - 1;
  ArenaChunk* c = h->chunk;
  if (!c) {
    ::operator delete(h);
    return;
  }
  SF_ARENA_POISON(h, h->bytes);
  ReleaseChunk(c);
}

std::size_t ObjectArena::ChunksInUse() { return g_chunksInUse.load(std::memory_order_relaxed); }

}  // namespace sf
