/*
 * Converts the hit points of the DamageManager beside it into a world bar, worked out anew for
 * each frame with nothing stored in between.
 */
#include "enemies/EnemyHealthBar.h"

#include "enemies/DamageManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

float EnemyHealthBar::shownFill() const {
  const DamageManager* health = gameObject()->GetComponent<DamageManager>();
  // Full health also gives -1, which is how an unhurt enemy stays without a bar; the HPmax test
  // keeps the division below from dividing by zero.
  if (!health || health->dead() || health->HP <= 0 || health->HPmax() <= 0 || health->HP >= health->HPmax()) return -1.f;
  return sf::math::Clamp01(static_cast<float>(health->HP) / static_cast<float>(health->HPmax()));
}

void EnemyHealthBar::ContributeToFrame(sf::RenderFrame& frame) const {
  const float fill = shownFill();
  if (fill < 0.f) return;
  sf::WorldBar bar;
  bar.position = transform()->position() + sf::Vec3(0.f, height, 0.f);
  bar.width = width;
  bar.height = thickness;
  bar.fill = fill;
  bar.backColour = {0.04f, 0.04f, 0.05f, 0.8f};
  // Green when healthy, yellow at half, red near the end.
  const float r = fill > 0.5f ? 2.f * (1.f - fill) : 1.f;
  // Each channel ramps over one half of the bar: fill 0.75 gives r 0.5 and g 1, fill 0.25 gives r
  // 1 and g 0.5.
  const float g = fill > 0.5f ? 1.f : 2.f * fill;
  bar.fillColour = {0.15f + 0.8f * r, 0.15f + 0.75f * g, 0.12f, 1.f};
  frame.bars.push_back(bar);
}
