/*
 * Builds a lit stage with two turntables, stacks the rigs' display models on one and their car
 * forms on the other, and leaves one pair visible. Rigs from the rig data come first, then the
 * creatures; each adds one entry to items, cars, prices and names, so one index means the same rig
 * in all four lists. A last pass over the finished lists sets the facing, the spin and the
 * visibility. Everything hangs under the root node, so the parent's active state governs the whole
 * stage.
 */
#include "content/Showroom.h"

#include "content/CreatureRigs.h"
#include "content/RigData.h"
#include "content/RigModels.h"
#include "content/SceneParts.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

using namespace sf;

namespace content {

namespace {

// Where the two turntables stand on the stage (stage coordinates, units).
const Vec3 kRigSpot{-2.4f, 0.3f, 0.f};
const Vec3 kCarSpot{3.f, 0.3f, 0.6f};
// The robot turns up to speed over two seconds and stays upright; the car turns steadily.
constexpr float kRigDegreesPerFrame = 0.6f;
constexpr float kRigRampSeconds = 2.f;
constexpr float kSignDegreesPerFrame = 0.5f;

void Stage(World& w, GameObject* root) {
  const Vec4 floor = Rgb(0.1f, 0.11f, 0.14f), wall = Rgb(0.13f, 0.14f, 0.19f), steel = Rgb(0.42f, 0.45f, 0.52f);
  Box(w, root, "Floor", {0.f, -0.05f, 2.f}, {30.f, 0.1f, 20.f}, floor);
  Box(w, root, "Back wall", {0.f, 5.f, 6.f}, {30.f, 10.f, 0.2f}, wall);
  for (float side : {-1.f, 1.f})
    Box(w, root, side < 0.f ? "Side wall L" : "Side wall R", {11.f * side, 5.f, 0.f}, {0.2f, 10.f, 14.f}, wall);
  // The sign of x picks the names below, so the rig spot has to stay left of zero and the car spot
  // right of it.
  for (const Vec3& spot : {kRigSpot, kCarSpot}) {
    // The disc is centred at y 0.3 - 0.15 = 0.15 and the rim at 0.1; the rim is also wider, 4.9
    // against 4.6, so its colour shows around the disc.
    Shape(w, root, spot.x < 0.f ? "Rig turntable" : "Car turntable", Primitive::Cylinder, spot - Vec3(0.f, 0.15f, 0.f),
          {4.6f, 0.15f, 4.6f}, steel);
    Shape(w, root, spot.x < 0.f ? "Rig turntable rim" : "Car turntable rim", Primitive::Cylinder,
          spot - Vec3(0.f, 0.2f, 0.f), {4.9f, 0.1f, 4.9f}, Rgb(0.2f, 0.75f, 0.95f));
  }
  // The sign on the back wall: a turning star of four bars.
  GameObject* sign = Node(w, root, "Sign", {0.f, 5.9f, 5.85f});
  // Bars at 0, 45, 90 and 135 degrees cross at their centres, and each reaches out both ways, so
  // four bars give eight points. At z 5.85 and 0.08 deep they end at 5.89, just in front of the
  // wall's face at 5.9.
  for (int k = 0; k < 4; ++k)
    Box(w, sign, "Bar " + std::to_string(k + 1), Vec3(0.f), {2.6f, 0.28f, 0.08f}, Rgb(1.f, 0.75f, 0.2f), {0.f, 0.f, 45.f * k});
  // The spin goes on the sign node, not on the bars, so the star turns as one piece.
  SpinButton(sign, kSignDegreesPerFrame);
}

// A tube with a wider, darker plate 0.1 behind it as its glow. Both hang on the returned node, so
// switching that node off hides the pair.
GameObject* Neon(World& w, GameObject* root, const char* name, const Vec3& at, const Vec4& color) {
  GameObject* strip = Node(w, root, name, at);
  Box(w, strip, "Tube", Vec3(0.f), {5.f, 0.12f, 0.12f}, color);
  Box(w, strip, "Glow", {0.f, 0.f, 0.1f}, {5.4f, 0.4f, 0.02f}, Shade(color, 0.6f));
  return strip;
}

}  // namespace

Showroom BuildShowroom(World& w, GameObject* parent) {
  Showroom s;
  s.root = Node(w, parent, "Showroom");
  Stage(w, s.root);

  GameObject* cam = Node(w, s.root, "ShowroomCamera", {0.3f, 3.9f, -13.5f});
  auto* camera = cam->AddComponent<Camera>();
  camera->depth = 10.f;
  camera->fieldOfView = 42.f;
  camera->backgroundColor = {0.05f, 0.06f, 0.09f};
  camera->horizonColor = {0.08f, 0.09f, 0.13f};
  // LookAt gets a world point, so the root's world position is added to the stage offset. Camera
  // and target share x 0.3, which leaves a straight view, tilted down from 3.9 to 2.6.
  cam->transform()->LookAt(s.root->transform()->position() + Vec3(0.3f, 2.6f, 0.f));
  s.camera = cam;

  GameObject* key = Node(w, s.root, "Key light", Vec3(0.f, 8.f, -6.f), {50.f, 20.f, 0.f});
  key->AddComponent<Light>()->intensity = 1.15f;
  s.light1 = Neon(w, s.root, "light1", {-4.6f, 6.4f, 5.7f}, Rgb(0.25f, 0.95f, 1.f));
  s.light2 = Neon(w, s.root, "light2", {4.6f, 6.4f, 5.7f}, Rgb(1.f, 0.35f, 0.85f));

  // The transforming rigs, drawn by the same model builders as the gameplay scene's.
  const RigData rigs = RigData::Load();
  for (size_t i = 0; i < rigs.rigs.size(); ++i) {
    const RigInfo& info = rigs.rigs[i];
    const std::string n = std::to_string(i + 1);
    GameObject* item = Node(w, s.root, "Item " + n + " " + info.name, kRigSpot);
    BuildRobotModel(w, item, info, "Model");
    auto* anim = item->AddComponent<Animator>();
    // The path prefix matches the child name "Model" given to BuildRobotModel, so renaming one
    // means renaming the other.
    anim->AddState("Idle", RobotIdleClip("Model/", info)).loop = true;
    // The node is lifted by 0.65 of the car's height: a height of 2 gives 1.3, which puts it at y
    // 0.3 + 1.3 = 1.6.
    GameObject* car = Node(w, s.root, "Car " + n + " " + info.name, kCarSpot + Vec3(0.f, 0.65f * info.carHeight, 0.f));
    BuildCarModel(w, car, info, "Model");
    s.items.push_back(item);
    s.cars.push_back(car);
    s.prices.push_back(info.price);
    s.names.push_back(info.name);
  }
  // The creature rigs, in the gameplay scene's order after the transforming ones.
  for (CreatureKind kind : kCreatureKinds) {
    // The number comes from the list's length before this entry is added, so it carries on from
    // the rigs: after four of them the first creature is "Item 5".
    const std::string n = std::to_string(s.items.size() + 1), name = CreatureName(kind);
    GameObject* item = BuildCreatureModel(w, kind, s.root, "Item " + n + " " + name);
    // The creature builder takes no position, so the model is moved to the turntable afterwards.
    item->transform()->setLocalPosition(kRigSpot);
    s.items.push_back(item);
    // The empty node keeps cars as long as items; the loop below uses one index for both.
    s.cars.push_back(Node(w, s.root, "Car " + n + " (none)", kCarSpot));
    auto price = rigs.creaturePrices.find(name);
    if (price == rigs.creaturePrices.end()) Debug::LogError("Showroom: rigs.json gives no price for the creature " + name + "; it is free.");
    // A missing price still adds an entry, 0, because skipping it would shift the prices of the
    // creatures that follow.
    s.prices.push_back(price == rigs.creaturePrices.end() ? 0 : price->second);
    s.names.push_back(name);
  }

  for (size_t i = 0; i < s.items.size(); ++i) {
    s.items[i]->transform()->setLocalEulerAngles({0.f, 200.f, 0.f});  // facing the camera, turned a little
    SpinMenuModelRamped(s.items[i], kRigDegreesPerFrame, kRigRampSeconds);
    s.cars[i]->transform()->setLocalEulerAngles({0.f, 235.f, 0.f});
    SpinMenuModel(s.cars[i]);
    const bool shown = i == 0;
    s.items[i]->SetActive(shown);
    s.cars[i]->SetActive(shown);
  }
  return s;
}

}  // namespace content
