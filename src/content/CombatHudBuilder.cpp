/*
 * Assembles the fight overlay as full-screen layers under one root that carries the CombatHud
 * component. BuildCombatHud fills each layer with small panels, hides what must not show at the
 * start, and gives the CombatHud the parts it drives. The crosshair goes to the caller alone,
 * while the hit marker goes to both.
 */
#include "content/CombatHudBuilder.h"

#include <string>

#include "content/SceneParts.h"
#include "level/CombatHud.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

namespace {

constexpr float kCx = 640.f, kCy = 360.f;  // the screen's centre, design pixels
constexpr int kDamageMarks = 4;

GameObject* Layer(GameObject* parent, const std::string& name) {
  GameObject* o = parent->world()->Create(name, parent);
  o->setLayer(5);
  o->AddComponent<RectTransform>()->SetRect(0.f, 0.f, 1280.f, 720.f);
  return o;
}

// A rectangle centred (cx, cy) from the screen's centre, with a dark rim so it reads over sky and
// over bright walls alike.
void Tick(GameObject* parent, const std::string& name, float cx, float cy, float w, float h, const Vec4& colour) {
  // The rim is one pixel larger on every side, so a 2 by 9 tick gets a 4 by 11 rim.
  Image* rim = UiFactory::CreatePanel(parent, name + " rim", {kCx + cx - w * 0.5f - 1.f, kCy + cy - h * 0.5f - 1.f, w + 2.f, h + 2.f},
                                      Rgb(0.f, 0.f, 0.f, 0.45f));
  rim->raycastTarget = false;
  Image* tick = UiFactory::CreatePanel(parent, name, {kCx + cx - w * 0.5f, kCy + cy - h * 0.5f, w, h}, colour);
  tick->raycastTarget = false;
}

}  // namespace

CombatHudParts BuildCombatHud(GameObject* hudPanel) {
  CombatHudParts out;
  GameObject* root = Layer(hudPanel, "CombatHud");
  auto* hud = root->AddComponent<CombatHud>();
  hud->centre = {kCx, kCy};

  const Vec4 white = Rgb(1.f, 1.f, 1.f, 0.92f);
  GameObject* cross = Layer(root, "Crosshair");
  Tick(cross, "Dot", 0.f, 0.f, 3.f, 3.f, white);
  // Each arm is centred 11 pixels out and is 9 long, so it spans 6.5 to 15.5 and leaves a gap
  // around the dot.
  Tick(cross, "Up", 0.f, -11.f, 2.f, 9.f, white);
  Tick(cross, "Down", 0.f, 11.f, 2.f, 9.f, white);
  Tick(cross, "Left", -11.f, 0.f, 9.f, 2.f, white);
  Tick(cross, "Right", 11.f, 0.f, 9.f, 2.f, white);
  cross->SetActive(false);
  out.crosshair = cross;

  // Four short ticks on the diagonals, just outside the crosshair.
  GameObject* marker = Layer(root, "HitMarker");
  const Vec4 hit = Rgb(1.f, 0.32f, 0.22f, 0.95f);
  for (int i = 0; i < 4; ++i) {
    // The two low bits of i pick the signs: 0 is (-, -), 1 is (+, -), 2 is (-, +) and 3 is (+, +).
    const float sx = (i & 1) ? 1.f : -1.f, sy = (i & 2) ? 1.f : -1.f;
    Tick(marker, "Tick" + std::to_string(i), sx * 12.f, sy * 12.f, 6.f, 6.f, hit);
  }
  marker->SetActive(false);
  hud->HitMarker = marker;
  out.hitMarker = marker;

  GameObject* marks = Layer(root, "DamageMarks");
  for (int i = 0; i < kDamageMarks; ++i) {
    Image* back = UiFactory::CreatePanel(marks, "Mark" + std::to_string(i), {kCx - 22.f, kCy - 152.f, 44.f, 44.f},
                                         Rgb(0.85f, 0.08f, 0.05f, 0.75f));
    // Half of the 44 pixel side, which rounds the square into a disc.
    back->cornerRadius = 22.f;
    back->raycastTarget = false;
    Text* arrow = UiFactory::CreateText(back->gameObject(), "Arrow", {0.f, 0.f, 44.f, 44.f}, "", 30.f, Rgb(1.f, 1.f, 1.f));
    arrow->raycastTarget = false;
    // Hiding the disc hides its arrow too, since the arrow is its child.
    back->gameObject()->SetActive(false);
    hud->DamageMarks.push_back({back->gameObject(), back, arrow});
  }
  return out;
}

}  // namespace content
