/*
 * Assembles the robot, car and flying car from simple shapes placed mostly by proportions of one
 * RigInfo, and writes the robot's idle and walk clips. Each builder makes a root node, hangs
 * scaled shapes from it or from unscaled joint nodes, and returns pointers to selected nodes. The
 * clips find the joints by path text, and the idle clip repeats the torso's height, so a node name
 * or that height must change in both places together.
 */
#include "content/RigModels.h"

#include "content/SceneParts.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace sf;

namespace content {

RobotModel BuildRobotModel(World& w, GameObject* parent, const RigInfo& rig, const char* name) {
  const float H = rig.robotHeight;
  const float b = rig.robotBulk;
  const Vec4 body = rig.body, accent = rig.accent, trim = rig.trim, glow = rig.glow;
  RobotModel m;
  m.root = Node(w, parent, name);

  // Legs hang from the hips; the thigh and shin are the car's rear wheel arches folded down.
  const float hipY = 0.47f * H;
  for (int side = -1; side <= 1; side += 2) {
    const char* legName = side < 0 ? "LegL" : "LegR";
    // The node sits at the hip and the leg's parts lie below it at negative y, so turning the node
    // swings the whole leg about the hip, as the walk clip does.
    GameObject* leg = Node(w, m.root, legName, {0.28f * b * side, hipY, 0.f});
    const float thigh = 0.24f * H, shin = 0.2f * H;
    Box(w, leg, "Thigh", {0.f, -thigh * 0.5f, 0.f}, {0.34f * b, thigh, 0.4f * b}, trim);
    Box(w, leg, "ThighArmour", {0.f, -thigh * 0.45f, 0.12f * b}, {0.38f * b, thigh * 0.7f, 0.22f * b}, body);
    Box(w, leg, "Shin", {0.f, -thigh - shin * 0.5f, 0.02f}, {0.4f * b, shin, 0.46f * b}, accent);
    Wheel(w, leg, "KneeWheel", {0.22f * b * side, -thigh - 0.05f, 0.f}, 0.17f * H * 0.5f + 0.05f, 0.14f, trim);
    // The foot is placed from the hip height, not from the shin: its centre is 0.08 above the root
    // and it is 0.16 tall, so the sole rests at y = 0 for any robot height.
    Box(w, leg, "Foot", {0.f, -hipY + 0.08f, 0.1f}, {0.44f * b, 0.16f, 0.7f}, Shade(trim, 1.4f));
  }
  Box(w, m.root, "Pelvis", {0.f, hipY + 0.05f, 0.f}, {0.8f * b, 0.2f * H * 0.6f, 0.45f * b}, trim);

  // Torso: the car's bonnet is the chest, its wheels ride on the back.
  GameObject* torso = Node(w, m.root, "Torso", {0.f, hipY + 0.1f, 0.f});
  const float chestH = 0.3f * H;
  Box(w, torso, "Chest", {0.f, chestH * 0.55f, 0.f}, {1.0f * b, chestH, 0.6f * b}, body);
  Box(w, torso, "ChestPlate", {0.f, chestH * 0.7f, 0.31f * b}, {0.82f * b, chestH * 0.5f, 0.06f}, accent);
  Box(w, torso, "Windshield", {0.f, chestH * 0.42f, 0.32f * b}, {0.6f * b, chestH * 0.22f, 0.05f}, Rgb(0.12f, 0.2f, 0.3f));
  Box(w, torso, "Headlight L", {-0.3f * b, chestH * 0.18f, 0.31f * b}, {0.16f, 0.1f, 0.05f}, glow);
  Box(w, torso, "Headlight R", {0.3f * b, chestH * 0.18f, 0.31f * b}, {0.16f, 0.1f, 0.05f}, glow);
  Box(w, torso, "Abdomen", {0.f, -0.02f, 0.f}, {0.62f * b, 0.16f * H * 0.5f, 0.4f * b}, trim);
  GameObject* wheels = Node(w, torso, "Wheels", {0.f, chestH * 0.6f, -0.34f * b});
  Wheel(w, wheels, "BackWheel L", {-0.42f * b, 0.f, 0.f}, 0.3f, 0.2f, trim);
  Wheel(w, wheels, "BackWheel R", {0.42f * b, 0.f, 0.f}, 0.3f, 0.2f, trim);
  for (int side = -1; side <= 1; side += 2)
    Box(w, torso, side < 0 ? "Shoulder L" : "Shoulder R", {0.62f * b * side, chestH * 0.95f, 0.f},
        {0.36f * b, 0.26f, 0.56f * b}, accent, {0.f, 0.f, -12.f * side});

  GameObject* head = Node(w, torso, "Head", {0.f, chestH + 0.08f, 0.02f});
  // This is the outer "Head" joint that holds the skull and visor, not the small "head" anchor
  // below it. As a child of the torso it follows the idle bob.
  m.head = head;
  Box(w, head, "Skull", {0.f, 0.16f, 0.f}, {0.34f, 0.32f, 0.36f}, accent);
  Box(w, head, "Helmet", {0.f, 0.3f, -0.02f}, {0.38f, 0.1f, 0.42f}, body);
  Box(w, head, "Visor", {0.f, 0.17f, 0.18f}, {0.28f, 0.08f, 0.03f}, glow);
  Box(w, head, "Crest", {0.f, 0.38f, 0.f}, {0.05f, 0.12f, 0.3f}, body);
  Node(w, head, "head", {0.f, 0.17f, 0.1f});  // first-person anchor

  // Arms hang from the shoulders; the right one carries the cannon, the left the blaster.
  const float shoulderY = hipY + 0.1f + chestH * 0.85f;
  // The arms hang from the root, not the torso, so shoulderY has to include the torso's own offset
  // of hipY + 0.1. At height 3.2 that gives 1.504 + 0.1 + 0.816 = 2.42. For the same reason the
  // idle bob does not carry the arms along.
  for (int side = -1; side <= 1; side += 2) {
    GameObject* arm = Node(w, m.root, side < 0 ? "ArmL" : "ArmR", {(0.66f * b + 0.1f) * side, shoulderY, 0.f});
    const float upper = 0.2f * H, lower = 0.18f * H;
    Box(w, arm, "UpperArm", {0.f, -upper * 0.5f, 0.f}, {0.24f * b, upper, 0.26f * b}, trim);
    Box(w, arm, "Forearm", {0.f, -upper - lower * 0.5f, 0.04f}, {0.3f * b, lower, 0.34f * b}, body);
    Box(w, arm, "Fist", {0.f, -upper - lower - 0.08f, 0.06f}, {0.24f * b, 0.18f, 0.24f * b}, trim);
    Box(w, arm, "Gun", {0.04f * side, -upper - lower * 0.6f, 0.34f}, {0.14f, 0.14f, 0.6f}, Shade(trim, 1.6f));
    // The gun is 0.6 long around z = 0.34 and ends at 0.64, so the muzzle at 0.7 lies just ahead
    // of the barrel. It is a child of the arm and swings with it.
    GameObject* muzzle = Node(w, arm, side < 0 ? "MuzzleL" : "MuzzleR", {0.04f * side, -upper - lower * 0.6f, 0.7f});
    (side < 0 ? m.muzzleL : m.muzzleR) = muzzle;
  }
  return m;
}

CarModel BuildCarModel(World& w, GameObject* parent, const RigInfo& rig, const char* name) {
  const float L = rig.carLength, W = rig.carWidth, H = rig.carHeight;
  const Vec4 body = rig.body, accent = rig.accent, trim = rig.trim, glow = rig.glow;
  CarModel m;
  m.root = Node(w, parent, name);
  // The fixed part makes the wheels grow more slowly than the body. At height 1.3 the radius is
  // 0.408 and the centres lie at -0.364, so the tyres reach down to -0.772 below the root.
  m.wheelRadius = 0.2f + 0.16f * H;
  m.wheelY = -0.28f * H;

  GameObject* bodyNode = Node(w, m.root, "Body");
  Box(w, bodyNode, "Chassis", {0.f, 0.f, 0.f}, {W, 0.42f * H, L}, body);
  Box(w, bodyNode, "Skirt", {0.f, -0.24f * H, 0.f}, {W * 0.96f, 0.1f * H, L * 0.94f}, trim);
  Box(w, bodyNode, "Stripe", {0.f, 0.215f * H, 0.05f * L}, {W * 0.22f, 0.02f, L * 0.9f}, accent);
  Box(w, bodyNode, "Bumper F", {0.f, -0.1f * H, L * 0.5f}, {W * 0.98f, 0.16f * H, 0.14f}, trim);
  Box(w, bodyNode, "Bumper R", {0.f, -0.1f * H, -L * 0.5f}, {W * 0.98f, 0.16f * H, 0.14f}, trim);
  Box(w, bodyNode, "Headlight L", {-W * 0.34f, 0.04f * H, L * 0.5f + 0.02f}, {W * 0.2f, 0.08f * H, 0.06f}, glow);
  Box(w, bodyNode, "Headlight R", {W * 0.34f, 0.04f * H, L * 0.5f + 0.02f}, {W * 0.2f, 0.08f * H, 0.06f}, glow);
  Box(w, bodyNode, "Taillight L", {-W * 0.36f, 0.04f * H, -L * 0.5f - 0.02f}, {W * 0.18f, 0.07f * H, 0.05f},
      Rgb(0.9f, 0.08f, 0.06f));
  Box(w, bodyNode, "Taillight R", {W * 0.36f, 0.04f * H, -L * 0.5f - 0.02f}, {W * 0.18f, 0.07f * H, 0.05f},
      Rgb(0.9f, 0.08f, 0.06f));
  Box(w, bodyNode, "Spoiler", {0.f, 0.36f * H, -L * 0.46f}, {W * 0.9f, 0.05f, 0.3f}, accent);

  GameObject* cabin = Node(w, m.root, "Cabin", {0.f, 0.35f * H, -0.06f * L});
  Box(w, cabin, "Roof", {0.f, 0.f, 0.f}, {W * 0.8f, 0.34f * H, L * 0.46f}, body);
  Box(w, cabin, "Windscreen", {0.f, 0.f, L * 0.235f}, {W * 0.74f, 0.28f * H, 0.04f}, Rgb(0.12f, 0.18f, 0.26f));
  Box(w, cabin, "Rear window", {0.f, 0.f, -L * 0.235f}, {W * 0.74f, 0.26f * H, 0.04f}, Rgb(0.12f, 0.18f, 0.26f));
  // One box serves both sides: it is slightly wider than the roof, so at car width 2 the glass
  // shows 0.02 beyond each flank.
  Box(w, cabin, "Side windows", {0.f, 0.02f, 0.f}, {W * 0.82f, 0.2f * H, L * 0.36f}, Rgb(0.12f, 0.18f, 0.26f));

  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  // Even indices are left and the first two are front, which gives the FL, FR, RL, RR order of
  // `names` and CarModel::wheels. With width 2 and length 4.4 the centres are at x = ±0.88 and z =
  // ±1.452.
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 == 0 ? -1.f : 1.f) * (W * 0.5f - 0.12f);
    const float z = (i < 2 ? 1.f : -1.f) * L * 0.33f;
    // The wheel node stays unscaled and unrotated, while the turned cylinders are its children.
    // Code that spins or steers the node therefore need not allow for the cylinder's own 90 degree
    // turn.
    GameObject* wheel = Node(w, m.root, names[i], {x, m.wheelY, z});
    Wheel(w, wheel, "Tyre", Vec3(0.f), m.wheelRadius, 0.3f, trim);
    // The rim is shifted outwards by 0.08 and is 0.16 wide, so it reaches 0.16 from the wheel
    // centre against the tyre's 0.15 and stays visible.
    Wheel(w, wheel, "Rim", {(i % 2 == 0 ? -0.08f : 0.08f), 0.f, 0.f}, m.wheelRadius * 0.55f, 0.16f, accent);
    m.wheels[i] = wheel;
  }
  return m;
}

FlyerModel BuildFlyerModel(World& w, GameObject* parent, const RigInfo& rig, const char* name) {
  // The fuselage reuses the road car's dimensions, so both forms keep related proportions; only
  // the span is the flyer's own.
  const float L = rig.carLength, W = rig.carWidth, H = rig.carHeight, span = rig.wingSpan;
  const Vec4 body = rig.body, accent = rig.accent, trim = rig.trim, glow = rig.glow;
  FlyerModel m;
  m.root = Node(w, parent, name);
  Box(w, m.root, "Fuselage", {0.f, 0.f, 0.f}, {W * 0.8f, 0.4f * H, L * 1.05f}, body);
  Box(w, m.root, "Nose", {0.f, -0.04f, L * 0.6f}, {W * 0.5f, 0.28f * H, L * 0.25f}, accent, {8.f, 0.f, 0.f});
  // An alpha of 0.9 also makes Shape turn off shadow casting for the canopy.
  Box(w, m.root, "Canopy", {0.f, 0.3f * H, 0.08f * L}, {W * 0.5f, 0.26f * H, L * 0.34f}, Rgb(0.15f, 0.3f, 0.42f, 0.9f));
  Box(w, m.root, "Wing", {0.f, -0.02f, -0.08f * L}, {span, 0.08f, L * 0.32f}, accent);
  Box(w, m.root, "Wing stripe", {0.f, 0.03f, -0.02f * L}, {span * 0.96f, 0.02f, L * 0.06f}, body);
  for (int side = -1; side <= 1; side += 2) {
    Box(w, m.root, side < 0 ? "Tip L" : "Tip R", {span * 0.5f * side, 0.12f, -0.12f * L}, {0.08f, 0.36f, L * 0.26f}, body);
    Shape(w, m.root, side < 0 ? "Engine L" : "Engine R", Primitive::Cylinder, {W * 0.42f * side, 0.f, -0.42f * L},
          {0.5f, 0.36f, 0.5f}, trim, {90.f, 0.f, 0.f});
    Shape(w, m.root, side < 0 ? "Exhaust L" : "Exhaust R", Primitive::Sphere, {W * 0.42f * side, 0.f, -0.78f * L},
          {0.42f, 0.42f, 0.2f}, glow);
    Box(w, m.root, side < 0 ? "Fin L" : "Fin R", {W * 0.3f * side, 0.45f * H, -0.44f * L}, {0.06f, 0.6f * H, L * 0.2f},
        accent, {0.f, 0.f, 14.f * side});
    // The cannon below ends at 0.08 L + 0.2 L = 0.28 L, so the muzzle at 0.3 L sits just in front
    // of it.
    GameObject* muzzle = Node(w, m.root, side < 0 ? "MuzzleL" : "MuzzleR", {span * 0.32f * side, -0.08f, 0.3f * L});
    Box(w, m.root, side < 0 ? "Cannon L" : "Cannon R", {span * 0.32f * side, -0.08f, 0.08f * L}, {0.12f, 0.12f, L * 0.4f},
        trim);
    (side < 0 ? m.muzzleL : m.muzzleR) = muzzle;
  }
  Box(w, m.root, "Lights", {0.f, -0.06f, L * 0.73f}, {W * 0.3f, 0.06f, 0.04f}, glow);
  return m;
}

std::shared_ptr<AnimationClip> RobotIdleClip(const std::string& p, const RigInfo& rig) {
  auto clip = std::make_shared<AnimationClip>("Idle");
  clip->loop = true;
  // This must equal the Torso position set in BuildRobotModel, or the torso would jump when the
  // clip starts. At height 3.2 it moves from 1.604 down to 1.564 and back; equal first and last
  // keys keep the loop seamless.
  const float y = 0.47f * rig.robotHeight + 0.1f;
  clip->Track(p + "Torso").AddPosition(0.f, {0.f, y, 0.f});
  clip->Track(p + "Torso").AddPosition(1.f, {0.f, y - 0.04f, 0.f});
  clip->Track(p + "Torso").AddPosition(2.f, {0.f, y, 0.f});
  // One zero key per limb gives Idle a rest pose for the joints that Walk turns.
  for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"}) clip->Track(p + limb).AddEuler(0.f, Vec3(0.f));
  clip->setLength(2.f);
  return clip;
}

std::shared_ptr<AnimationClip> RobotWalkClip(const std::string& p, const RigInfo& rig) {
  auto clip = std::make_shared<AnimationClip>("Walk");
  clip->loop = true;
  const float step = 0.9f * rig.robotHeight / 3.2f;  // seconds per stride: taller robots stride slower
  const float swing = 32.f;
  for (int k = 0; k <= 4; ++k) {
    const float t = step * k / 4.f;
    // The phase runs 0, 1, 0, -1, 0 over five keys, so the last pose equals the first and the loop
    // closes. At height 3.2, k = 1 falls at 0.225 s with LegL at 32 degrees, LegR at -32, ArmL at
    // -22.4 and ArmR at 22.4: each arm swings against the leg on its side.
    const float phase = (k % 4 == 0) ? 0.f : (k % 4 == 1 ? 1.f : (k % 4 == 2 ? 0.f : -1.f));
    clip->Track(p + "LegL").AddEuler(t, {swing * phase, 0.f, 0.f});
    clip->Track(p + "LegR").AddEuler(t, {-swing * phase, 0.f, 0.f});
    clip->Track(p + "ArmL").AddEuler(t, {-swing * 0.7f * phase, 0.f, 0.f});
    clip->Track(p + "ArmR").AddEuler(t, {swing * 0.7f * phase, 0.f, 0.f});
  }
  clip->setLength(step);
  return clip;
}

}  // namespace content
