#pragma once
// Decides, frame by frame, which of the sun's shadow casters the renderer can take from the depth
// map it kept from earlier frames and which it must draw again. Most of a city stands still: its
// depth in the sun's map is the same every frame while the map's box stays put, and when the box
// follows the camera by whole texels the kept picture only slides, so the casters need drawing
// only into the strips that come into the box. What moves (the player, enemies, traffic) is drawn
// over a copy of the kept map every frame; the nearest depth wins, so the map is the one drawn
// afresh.
//
// A caster is known by a key of its mesh and world matrix: the same key means the same depth
// texels. A caster counts as standing still once it has the same key two frames running; one
// that was kept and moves (or goes) while its shadow could still be in the box makes the whole
// kept map stale, and the plan is a redraw. CPU bookkeeping only; the renderer does the drawing.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace sf::desktop {

class ShadowCasterCache {
public:
  /// Where the sun's map lies this frame.
  struct Box {
    glm::vec3 origin{0.f};  ///< the map's centre in the sun's view, metres (x and y on whole texels)
    glm::vec3 sun{0.f};     ///< the sun's direction (any change makes the kept map useless)
    float texel = 0.f;      ///< metres per texel
    int size = 0;           ///< texels across (and down)
  };
  /// A caster whose bounds reach into the box or near it (see kApproach).
  struct Caster {
    uint64_t key = 0;       ///< mesh and world matrix (see Key)
    glm::vec2 centre{0.f};  ///< in the sun's view, metres
    float reach = 0.f;      ///< radius around the centre that holds all of it, metres
  };
  enum class Action : uint8_t {
    Redraw,  ///< start the kept map afresh: the one strip is the whole map
    Shift,   ///< slide the kept map by `shift` texels and draw the strips that came into the box
    Keep,    ///< use the kept map as it is
  };
  enum class Role : uint8_t {
    Drawn,   ///< drawn over the kept map every frame (it moves, or came in while moving)
    Kept,    ///< in the kept map already: nothing to draw
    ToKeep,  ///< drawn into the kept map this frame, clipped to the strips
    Outside, ///< not in the box yet: nothing to draw, but seen standing still before it comes in
  };
  /// How far around the box, as a share of its width, casters should be given to Update: one that
  /// stood still there before the box slid over it is kept from the strip it comes in by.
  static constexpr float kApproach = 0.125f;
  struct Plan {
    Action action = Action::Redraw;
    /// Texels the box moved by: texel (x, y) of the kept map becomes (x - shift.x, y - shift.y).
    glm::ivec2 shift{0};
    /// Texel rectangles of the new map to clear and draw the ToKeep casters into: (x0, y0, x1, y1),
    /// x1 and y1 exclusive. None when the map is kept as it is.
    std::vector<glm::ivec4> strips;
    std::vector<Role> roles;  ///< one per caster, in the order given
  };

  /// The key of a caster: equal for the same mesh drawn the same way at the same place.
  static uint64_t Key(const void* mesh, bool twoSided, const glm::mat4& world);

  /// Plans this frame's map for `casters` (every caster whose bounds reach into `box` or to within
  /// kApproach of it) and
  /// remembers the box and what the kept map will hold once the plan is carried out.
  Plan Update(const Box& box, const std::vector<Caster>& casters);
  /// The kept map is gone (a new GL context, a new size): the next plan is a redraw.
  void Forget();

  /// Casters the kept map holds.
  size_t Kept() const { return kept_.size(); }

private:
  struct Footprint {
    glm::vec2 centre;
    float reach;
  };
  bool Compatible(const Box& box) const;
  bool Touches(const Box& box, const Footprint& f) const;
  Plan Redraw(const Box& box, const std::vector<Caster>& casters);

  bool valid_ = false;
  Box box_;
  std::unordered_map<uint64_t, Footprint> kept_;  ///< what the kept map holds
  std::unordered_set<uint64_t> last_;             ///< every caster's key last frame
};

}  // namespace sf::desktop
