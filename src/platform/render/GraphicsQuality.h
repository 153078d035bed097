#pragma once
// Graphics quality levels 0 (fastest) to 5 (best). The game picks one (it uses 3, 4 and 5); the
// renderer reads the settings of the current level every frame.
namespace sf {

struct QualitySettings {
  float resolutionScale = 1.f;  ///< 3D picture size relative to the window (UI is always sharp)
  int shadowMapSize = 0;        ///< texels per side of the sun's shadow map; 0 draws no shadows
  float shadowDistance = 0.f;   ///< metres around the camera that receive shadows
  float drawDistance = 300.f;   ///< metres; meshes further from the camera are not drawn
};

class GraphicsQuality {
public:
  static constexpr int kLowest = 0;
  static constexpr int kHighest = 5;

  /// The current level.
  static int Level() { return level_; }
  /// Sets the level; values outside 0..5 are clamped.
  static void SetLevel(int level);
  /// Settings of the current level.
  static QualitySettings Current() { return ForLevel(level_); }
  /// Settings of a level (clamped to 0..5).
  static QualitySettings ForLevel(int level);

private:
  static inline int level_ = 3;
};

}  // namespace sf
