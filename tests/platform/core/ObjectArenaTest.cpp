/*
 * Checks where the arena places objects and when it gives its chunks back. One test copies a
 * prefab and follows the addresses of its parts, one destroys many objects while Refs remain, and
 * one allocates on a worker thread and frees on the test's own. Chunk counts are compared with a
 * count taken at the start, because other objects may already occupy chunks.
 */
#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/core/ObjectArena.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class Gear : public BehaviourOf<Gear> {
public:
  int teeth = 12;
  Ref<GameObject> axle;
};

class Spring : public BehaviourOf<Spring> {
public:
  float stiffness = 3.f;
};

// Larger than a chunk may hold: taken from the heap on its own.
class Ledger : public BehaviourOf<Ledger> {
public:
  std::array<int, 4096> entries{};
};

using ObjectArenaTest = test::WorldTest;

uintptr_t At(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The parts of a copy in the order the frame visits them: each object, then its behaviours.
std::vector<uintptr_t> Parts(GameObject* root) {
  // Depth first: an object, its behaviours, then each child's whole branch. The addresses are
  // compared in this order, so it must match the order in which the frame visits the parts.
  std::vector<uintptr_t> out{At(root)};
  for (const auto& b : root->behaviours()) out.push_back(At(b.get()));
  for (Transform* c : root->transform()->children())
    for (uintptr_t p : Parts(c->gameObject())) out.push_back(p);
  return out;
}

TEST_F(ObjectArenaTest, CopiesOfAPrefabLieEndToEndInTheOrderTheFrameVisitsThem) {
  GameObject* tpl = world->CreateTemplate("Robot");
  // The Ref points inside the template, so each copy has to point to its own Axle and not to the
  // template's.
  tpl->AddComponent<Gear>()->axle = world->CreateTemplate("Axle", tpl);
  tpl->AddComponent<Spring>();
  GameObject* gun = world->CreateTemplate("Gun", tpl);
  gun->AddComponent<Gear>();
  world->CreateTemplate("Muzzle", gun)->AddComponent<Spring>();

  const size_t chunksBefore = ObjectArena::ChunksInUse();
  std::vector<uintptr_t> all;
  for (int i = 0; i < 60; ++i) {
    GameObject* copy = world->Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Gear>()->axle->transform()->parent(), copy->transform()) << "references still remapped";
    for (uintptr_t p : Parts(copy)) all.push_back(p);
  }
  // The extra 1 is the chunk that was already partly filled when copying began.
  const size_t chunksUsed = ObjectArena::ChunksInUse() - chunksBefore + 1;
  // Forward and close together, except where one chunk was full and the next began.
  size_t breaks = 0;
  // A step counts as a break when it goes backwards or jumps further than the largest block a
  // chunk takes. Moving on to a new chunk may cause one, so the breaks are limited by the chunks
  // used.
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i] <= all[i - 1] || all[i] - all[i - 1] > ObjectArena::kLargestInChunk) ++breaks;
  EXPECT_GT(chunksUsed, 2u) << "enough copies to fill several chunks";
  EXPECT_LE(breaks, chunksUsed);
}

TEST_F(ObjectArenaTest, ChunksGoBackOnceTheirObjectsAndTheRefsToThemAreGone) {
  const size_t before = ObjectArena::ChunksInUse();
  std::vector<GameObject*> made;
  for (int i = 0; i < 200; ++i) {
    GameObject* o = world->Create("Crate");
    o->AddComponent<Gear>();
    o->AddComponent<Spring>();
    made.push_back(o);
  }
  GameObject* big = world->Create("Archive");
  Ledger* ledger = big->AddComponent<Ledger>();
  ledger->entries.back() = 7;
  EXPECT_GE(ObjectArena::ChunksInUse(), before + 4);

  Ref<GameObject> kept(made.front());
  Ref<Ledger> keptLedger(ledger);
  for (GameObject* o : made) Destroy(o);
  Destroy(big);
  // Destroy only marks the objects; this frame removes them and frees their memory.
  Run(1);
  EXPECT_EQ(kept, nullptr);
  EXPECT_EQ(keptLedger, nullptr);
  // The block the Ref reads holds its chunk, and the thread still fills one.
  EXPECT_LE(ObjectArena::ChunksInUse(), before + 2);
  // Letting go of the last Refs frees the blocks they read, which leaves at most the chunk this
  // thread is still filling.
  kept.reset();
  keptLedger.reset();
  EXPECT_LE(ObjectArena::ChunksInUse(), before + 1);
}

TEST_F(ObjectArenaTest, WhatAThreadMadeCanBeFreedElsewhereAndItsChunksGoBack) {
  const size_t before = ObjectArena::ChunksInUse();
  // Gives 16, 40, 64, 88, 112, 136 and 160 bytes in turn.
  auto bytesOf = [](size_t i) { return 16 + 24 * (i % 7); };  // below and above a cache line
  std::vector<void*> made;
  std::thread worker([&] {
    for (size_t i = 0; i < 500; ++i) made.push_back(ObjectArena::Allocate(bytesOf(i)));
  });
  // The join also makes `made` ready to read here, as the vector has no lock.
  worker.join();
  EXPECT_GT(ObjectArena::ChunksInUse(), before + 1);
  for (size_t i = 0; i < made.size(); ++i) {
    // Blocks of 64 bytes or more must start on a 64-byte boundary, smaller ones such as 16 and 40
    // on a 16-byte one.
    EXPECT_EQ(At(made[i]) % (bytesOf(i) >= 64 ? 64 : 16), 0u) << bytesOf(i) << " bytes";
    ObjectArena::Free(made[i]);
  }
  EXPECT_EQ(ObjectArena::ChunksInUse(), before) << "the worker's last chunk went back when it ended";
}

}  // namespace
