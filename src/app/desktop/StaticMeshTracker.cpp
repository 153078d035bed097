/*
 * Update compares each instance with the entry at the same position in entries_; when ids or order
 * differ, Realign first rebuilds entries_ and index_ so that the positions match again. Entries
 * join the kept set in Update and go out of it through Leave, which holds keptCount_ and the
 * changed areas in step. The returned reference is to changes_, which the next Update overwrites.
 */
#include "app/desktop/StaticMeshTracker.h"

namespace sf::desktop {

namespace {

// What a picture of the instance depends on (castsShadow does not show from above).
bool SameLook(const MeshInstance& a, const MeshInstance& b) {
  return a.primitive == b.primitive && a.meshId == b.meshId && a.world == b.world && a.colour == b.colour;
}

}  // namespace

void StaticMeshTracker::Reset() {
  entries_.clear();
  index_.clear();
  changes_ = {};
  keptCount_ = 0;
  started_ = false;
}

// Reports the area remembered at joining, since that is where the kept picture shows the instance.
// Callers check kept first, or the unsigned count would wrap below zero.
void StaticMeshTracker::Leave(Entry& e) {
  e.kept = false;
  --keptCount_;
  changes_.areas.push_back(e.area);
}

bool StaticMeshTracker::Realign(const std::vector<MeshInstance>& meshes, std::vector<bool>& fresh) {
  std::vector<Entry> next;
  next.reserve(meshes.size());
  fresh.assign(meshes.size(), false);
  std::vector<bool> taken(entries_.size(), false);
  std::unordered_map<uint64_t, size_t> nextIndex;
  nextIndex.reserve(meshes.size());
  bool survived = false;
  for (size_t i = 0; i < meshes.size(); ++i) {
    const MeshInstance& m = meshes[i];
    const auto [slot, first] = nextIndex.try_emplace(m.id, i);
    if (m.id == 0 || !first) {
      // No lasting identity, or two instances claim one: neither can be followed.
      Entry e;
      e.id = m.id;
      e.shown = m;
      e.moved = true;
      fresh[i] = true;
      next.push_back(e);
      if (m.id != 0) {
        // The first holder of the id was already lined up as an ordinary instance, so it is taken
        // out after the fact.
        Entry& other = next[slot->second];
        if (other.kept) Leave(other);
        other.moved = true;
      }
      continue;
    }
    const auto old = index_.find(m.id);
    if (old != index_.end() && !taken[old->second]) {
      taken[old->second] = true;
      survived = true;
      // The entry moves over whole, so a mere change of order does not restart its stillFrames.
      next.push_back(std::move(entries_[old->second]));
    } else {
      Entry e;
      e.id = m.id;
      e.shown = m;
      fresh[i] = true;
      next.push_back(e);
    }
  }
  // An entry moved into next still reads as kept here, so taken tells it from one that
  // disappeared.
  for (size_t j = 0; j < entries_.size(); ++j) {
    if (!taken[j] && entries_[j].kept) Leave(entries_[j]);
  }
  entries_ = std::move(next);
  index_ = std::move(nextIndex);
  return !survived;
}

const StaticMeshTracker::Changes& StaticMeshTracker::Update(const std::vector<MeshInstance>& meshes,
                                                            const std::function<GroundArea(const MeshInstance&)>& area) {
  changes_.areas.clear();
  changes_.newLayout = false;
  bool aligned = started_ && meshes.size() == entries_.size();
  for (size_t i = 0; aligned && i < meshes.size(); ++i) aligned = entries_[i].id == meshes[i].id;
  std::vector<bool> fresh;
  bool layoutStart = !started_;
  if (!aligned) layoutStart = Realign(meshes, fresh) || layoutStart;
  started_ = true;

  for (size_t i = 0; i < meshes.size(); ++i) {
    Entry& e = entries_[i];
    const MeshInstance& m = meshes[i];
    // A fresh entry already shows m and counts no frame yet: first seen in frame 1 of a running
    // layout and unchanged since, it reaches 30 and is kept in frame 31.
    if (fresh.empty() || !fresh[i]) {
      if (!SameLook(e.shown, m)) {
        if (e.kept) Leave(e);
        e.moved = true;
        e.shown = m;
        e.stillFrames = 0;
        continue;
      }
      if (e.stillFrames < kSettleFrames) ++e.stillFrames;
    }
    if (!e.kept && !e.moved && (layoutStart || e.stillFrames >= kSettleFrames)) {
      e.area = area(m);
      e.kept = true;
      ++keptCount_;
      changes_.areas.push_back(e.area);
    }
  }
  if (layoutStart) {
    changes_.newLayout = true;
    changes_.areas.clear();  // everything is drawn afresh
  }
  return changes_;
}

}  // namespace sf::desktop
