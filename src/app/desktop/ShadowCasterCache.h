#pragma once
// Decides, frame by frame, which of the sun's shadow casters the renderer can take from the depth
// map it kept from earlier frames and which it must draw again. Most of a city stands still: its
// depth in the sun's map is the same every frame. The kept map wraps around: a texel of the sun's
// view at absolute place (x, y) lives at (x mod size, y mod size), so when the box follows the
// camera by whole texels nothing in the map moves, and the casters need drawing only into the
// strips that came into the box, at their wrapped places. What moves (the player, enemies,
// traffic) is drawn into the same map every frame; the patches it covered are cleared and drawn
// again with what stands still the frame after, before it is drawn where it is then. A texel's
// depth depends on the world alone, so the map is the one drawn afresh.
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
    Shift,   ///< the box moved by `shift` texels: draw the strips that came into it (nothing slides)
             ///< and the patches
    Keep,    ///< the box stayed: only the patches (if any) are drawn again
  };
  enum class Role : uint8_t {
    Drawn,   ///< drawn into the map every frame (it moves, or came in while moving)
    Kept,    ///< in the kept map already: nothing to draw
    ToKeep,  ///< drawn into the kept map this frame, clipped to the strips it reaches
    Outside, ///< not in the box yet: nothing to draw, but seen standing still before it comes in
  };
  /// How far around the box, as a share of its width, casters should be given to Update: one that
  /// stood still there before the box slid over it is kept from the strip it comes in by.
  static constexpr float kApproach = 0.125f;
  /// A rectangle of the wrapped map drawn with one projection: the part of a strip between two of
  /// the map's wrap edges.
  struct Piece {
    glm::ivec4 scissor{0};  ///< texels of the kept map, (x0, y0, x1, y1), x1 and y1 exclusive
    /// The absolute sun-view texel that texel (0, 0) of the kept map stands for in this piece (a
    /// multiple of the size): the projection spans (origin, origin + size) texels.
    glm::ivec2 origin{0};
    bool operator==(const Piece& o) const { return scissor == o.scissor && origin == o.origin; }
  };
  struct Plan {
    Action action = Action::Redraw;
    /// Texels the box moved by since the last plan.
    glm::ivec2 shift{0};
    /// Texel rectangles of the box to clear and draw the ToKeep casters into: (x0, y0, x1, y1),
    /// x1 and y1 exclusive, texel (0, 0) being the box's corner: those that came into the box, then
    /// the patches. None when the map is kept as it is.
    std::vector<glm::ivec4> strips;
    std::vector<Piece> pieces;  ///< the strips at their places in the wrapped map, each drawn once
    /// Where the box's corner texel lies in the wrapped map, texels, each in [0, size).
    glm::ivec2 ring{0};
    std::vector<Role> roles;  ///< one per caster, in the order given
  };

  /// The absolute sun-view texel of the box's corner (the texel whose lower left corner is at
  /// origin - size / 2 texels).
  static glm::ivec2 Corner(const Box& box);
  /// `strip` (texels of a box whose corner is the absolute texel `corner`) cut at the wrap edges of
  /// a map `size` texels across: one, two or four pieces that together cover it exactly once.
  static std::vector<Piece> Pieces(const glm::ivec4& strip, glm::ivec2 corner, int size);

  /// The key of a caster: equal for the same mesh drawn the same way at the same place.
  static uint64_t Key(const void* mesh, bool twoSided, const glm::mat4& world);

  /// Plans this frame's map for `casters` (every caster whose bounds reach into `box` or to within
  /// kApproach of it) and remembers the box and what the kept map will hold once the plan is
  /// carried out. `patches` are rectangles of absolute sun-view texels (x0, y0, x1, y1), x1 and y1
  /// exclusive, whose depth was drawn for one frame only (where last frame's moving casters went):
  /// the parts of them in the box become strips.
  Plan Update(const Box& box, const std::vector<Caster>& casters, const std::vector<glm::ivec4>& patches = {});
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
  /// Fills in the plan's pieces and ring place from its strips.
  static void Place(Plan& plan, const Box& box);

  bool valid_ = false;
  Box box_;
  std::unordered_map<uint64_t, Footprint> kept_;  ///< what the kept map holds
  std::unordered_set<uint64_t> last_;             ///< every caster's key last frame
};

}  // namespace sf::desktop
