/*
 * Builds the playable creatures out of primitive shapes and turns them into player objects.
 * BuildCreatureModel makes the figure with its animation, BuildCreatureRig adds collision,
 * steering, camera and health to it, and AddCreatureRigs makes one rig per kind and enters it in
 * both managers' lists. The clips find limbs by path from the rig, such as "Model/LegFL", so node
 * names and nesting must agree with the tracks. The manager's camera and its first transforming
 * rig must exist before AddCreatureRigs runs, as it reads both.
 */
#include "content/CreatureRigs.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/SceneParts.h"
#include "enemies/DamageManager.h"
#include "level/MyGameManager.h"
#include "level/levelManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/PlayerManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "player/AnimationCurve.h"
#include "player/CrocoRotate.h"
#include "player/DogControler.h"
#include "player/DogControler2.h"
#include "player/FlyingSharkWaterScript.h"
#include "player/HeroCamera.h"
#include "player/NewRhinoControl.h"
#include "player/NewRoboControl.h"
#include "player/Plane_Player.h"
#include "player/PlayBtnRotate.h"
#include "player/Rotator.h"
#include "player/SnakeController.h"
#include "player/underwatereffect.h"

using namespace sf;

namespace content {

namespace {

constexpr int kHealth = 700;  // the same as the robots': the level's health bar is shared

// A negative result means the name has no layer, and 8 is used instead.
int PlayerLayer() {
  const int l = LayerMask::NameToLayer("Player");
  return l >= 0 ? l : 8;
}

// Walks the whole hierarchy below obj, so it has to run after the last part is added; a child
// attached later keeps its own layer.
void SetLayerDeep(GameObject* obj, int layer) {
  obj->setLayer(layer);
  for (Transform* c : obj->transform()->children()) SetLayerDeep(c->gameObject(), layer);
}

// How each creature moves and is followed.
struct Tuning {
  float ccRadius, ccHeight;      // character controller, units
  float runSpeed, rotateSpeed;   // units/s, degrees/s
  float camHeight, camDistance;  // hero camera, units
};

// The values follow the size of each model: the snake gets a capsule 0.9 high and a low camera,
// the robot 2.7 and a higher one. The return after the switch serves a kind that has no case.
Tuning TuningOf(CreatureKind kind) {
  switch (kind) {
    case CreatureKind::SimpleRobot: return {0.55f, 2.7f, 7.f, 120.f, 2.6f, 7.f};
    case CreatureKind::Rhino: return {0.95f, 2.2f, 9.f, 90.f, 2.4f, 8.f};
    case CreatureKind::Snake: return {0.4f, 0.9f, 5.f, 140.f, 1.2f, 5.f};
    case CreatureKind::Dog: return {0.45f, 1.3f, 8.f, 150.f, 1.5f, 5.5f};
    case CreatureKind::Dog2: return {0.55f, 1.6f, 10.f, 140.f, 1.8f, 6.f};
  }
  return {0.5f, 2.f, 6.f, 120.f, 2.f, 6.f};
}

// A limb swinging about its pivot's x axis, `phase` in cycles.
struct Swing {
  // Path from the object that carries the animation down to the limb's pivot, for example
  // "Model/LegL".
  std::string path;
  float phase;
};

// A looping clip: limbs swinging by `amplitude` degrees and `bodyPath` bobbing by `bob` units
// above `bodyRest` twice a cycle.
std::shared_ptr<AnimationClip> SwingClip(const std::string& name, float period, const std::vector<Swing>& limbs,
                                         float amplitude, const std::string& bodyPath, const Vec3& bodyRest, float bob) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->loop = true;
  // Eight steps give nine keys. The last one, at f = 1, has the same values as the first, so the
  // loop closes without a jump.
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i) {
    // Fraction of the cycle. With an amplitude of 30, i = 2 gives f = 0.25: a limb of phase 0 is
    // then at +30 degrees and one of phase 0.5 at -30.
    const float f = static_cast<float>(i) / kSteps;
    const float t = f * period;
    for (const Swing& s : limbs)
      clip->Track(s.path).AddEuler(t, {amplitude * std::sin(2.f * math::kPi * (f + s.phase)), 0.f, 0.f});
    // The absolute sine peaks at f = 0.25 and 0.75, hence two bobs a cycle. The keys hold full
    // positions, not offsets, so bodyRest must repeat the place where the body node was built or
    // the body would jump there once the clip plays. An empty path leaves the body out.
    if (!bodyPath.empty())
      clip->Track(bodyPath).AddPosition(t, bodyRest + Vec3(0.f, bob * std::fabs(std::sin(2.f * math::kPi * f)), 0.f));
  }
  clip->setLength(period);
  return clip;
}

// The idle and run states switched by "isrun", as the steering sets it.
void AddRunAnimator(GameObject* rig, std::shared_ptr<AnimationClip> idle, std::shared_ptr<AnimationClip> run) {
  // The animator sits on the rig itself because the clip paths start with "Model". The two
  // transitions test opposite values of the same flag, so for either value just one state is
  // stable.
  auto* anim = rig->AddComponent<Animator>();
  anim->AddBool("isrun");
  anim->AddState("Idle", std::move(idle)).loop = true;
  anim->AddState("Run", std::move(run)).loop = true;
  anim->AddTransition("Idle", "Run").When("isrun", true);
  anim->AddTransition("Run", "Idle").When("isrun", false);
}

// Each leg is a pivot node at the hip with its box hung half a leg length below it, so turning the
// pivot swings the foot instead of spinning the box about its middle. The callers pass a hipY
// equal to legSize.y, 0.8 for the rhino and 0.62 for the dogs, which puts the soles at height 0 of
// the model.
void FourLegs(World& w, GameObject* model, float halfWidth, float hipY, float halfLength, const Vec3& legSize,
              const Vec4& color) {
  const struct {
    const char* name;
    float x, z;
  } legs[] = {{"LegFL", -halfWidth, halfLength}, {"LegFR", halfWidth, halfLength},
              {"LegRL", -halfWidth, -halfLength}, {"LegRR", halfWidth, -halfLength}};
  for (const auto& l : legs) {
    GameObject* leg = Node(w, model, l.name, {l.x, hipY, l.z});
    Box(w, leg, "Shape", {0.f, -legSize.y * 0.5f, 0.f}, legSize, color);
  }
}

// The names must match those given in FourLegs. Phases 0 and 0.5 are half a cycle apart, so one
// pair swings forward while the other swings back.
std::vector<Swing> TrotLegs() {
  // Diagonal pairs together, as a trotting animal moves them.
  return {{"Model/LegFL", 0.f}, {"Model/LegRR", 0.f}, {"Model/LegFR", 0.5f}, {"Model/LegRL", 0.5f}};
}

void BuildSimpleRobot(World& w, GameObject* rig) {
  const Vec4 body = Rgb(0.55f, 0.6f, 0.68f), dark = Rgb(0.18f, 0.2f, 0.24f), glow = Rgb(1.f, 0.55f, 0.15f);
  GameObject* model = Node(w, rig, "Model");
  GameObject* torso = Node(w, model, "Body", {0.f, 1.5f, 0.f});
  Box(w, torso, "Torso", Vec3(0.f), {1.2f, 1.1f, 0.7f}, body);
  Box(w, torso, "Chest light", {0.f, 0.15f, 0.36f}, {0.35f, 0.2f, 0.04f}, glow);
  GameObject* head = Node(w, model, "head", {0.f, 2.35f, 0.f});
  Box(w, head, "Skull", Vec3(0.f), {0.7f, 0.55f, 0.6f}, body);
  Box(w, head, "Visor", {0.f, 0.05f, 0.31f}, {0.55f, 0.15f, 0.04f}, glow);
  Shape(w, head, "Antenna", Primitive::Cylinder, {0.22f, 0.45f, 0.f}, {0.05f, 0.18f, 0.05f}, dark);
  // One pass per side, with side mirroring the x offsets. Arms and legs are pivots at shoulder and
  // hip height, with their boxes hanging below.
  for (float side : {-1.f, 1.f}) {
    GameObject* arm = Node(w, model, side < 0.f ? "ArmL" : "ArmR", {0.78f * side, 1.95f, 0.f});
    Box(w, arm, "Shape", {0.f, -0.45f, 0.f}, {0.3f, 0.9f, 0.3f}, dark);
    GameObject* leg = Node(w, model, side < 0.f ? "LegL" : "LegR", {0.3f * side, 0.95f, 0.f});
    Box(w, leg, "Shape", {0.f, -0.475f, 0.f}, {0.38f, 0.95f, 0.38f}, dark);
    Box(w, leg, "Foot", {0.f, -0.9f, 0.1f}, {0.42f, 0.12f, 0.6f}, body);
  }
  // Each arm shares the phase of the opposite leg: ArmR moves with LegL, and ArmL with LegR.
  const std::vector<Swing> walk{{"Model/LegL", 0.f}, {"Model/LegR", 0.5f}, {"Model/ArmL", 0.5f}, {"Model/ArmR", 0.f}};
  // The idle clip has no limbs and only bobs the body. Head, arms and legs are siblings of "Body"
  // under "Model", so the bob does not carry them along.
  AddRunAnimator(rig, SwingClip("Robo idle", 2.f, {}, 0.f, "Model/Body", {0.f, 1.5f, 0.f}, 0.03f),
                 SwingClip("Robo run", 0.6f, walk, 30.f, "Model/Body", {0.f, 1.5f, 0.f}, 0.08f));
}

// The body faces +z: the head is at z = 1.75 and the tail at -1.5. The ears, eyes and horns hang
// from the head node and move with it.
void BuildRhino(World& w, GameObject* rig) {
  const Vec4 hide = Rgb(0.5f, 0.5f, 0.52f), dark = Rgb(0.3f, 0.3f, 0.32f), horn = Rgb(0.9f, 0.86f, 0.74f);
  GameObject* model = Node(w, rig, "Model");
  GameObject* torso = Node(w, model, "Body", {0.f, 1.25f, 0.f});
  Box(w, torso, "Barrel", Vec3(0.f), {1.6f, 1.3f, 2.8f}, hide);
  Box(w, torso, "Hump", {0.f, 0.7f, 0.7f}, {1.1f, 0.3f, 0.9f}, hide);
  Box(w, torso, "Tail", {0.f, 0.35f, -1.5f}, {0.1f, 0.5f, 0.1f}, dark, {-25.f, 0.f, 0.f});
  GameObject* head = Node(w, model, "head", {0.f, 1.2f, 1.75f});
  Box(w, head, "Skull", Vec3(0.f), {0.9f, 0.85f, 1.f}, hide);
  Shape(w, head, "Horn", Primitive::Cylinder, {0.f, 0.5f, 0.4f}, {0.22f, 0.3f, 0.22f}, horn, {35.f, 0.f, 0.f});
  Shape(w, head, "Small horn", Primitive::Cylinder, {0.f, 0.45f, 0.f}, {0.16f, 0.15f, 0.16f}, horn, {20.f, 0.f, 0.f});
  for (float side : {-1.f, 1.f}) {
    Box(w, head, side < 0.f ? "EarL" : "EarR", {0.35f * side, 0.5f, -0.35f}, {0.12f, 0.25f, 0.08f}, dark);
    Shape(w, head, side < 0.f ? "EyeL" : "EyeR", Primitive::Sphere, {0.46f * side, 0.15f, 0.1f}, Vec3(0.1f), dark);
  }
  FourLegs(w, model, 0.55f, 0.8f, 0.95f, {0.45f, 0.8f, 0.45f}, dark);
  // The rest position repeats the torso's 1.25 from above; change both together. The run lifts the
  // body by up to 0.1, to 1.35.
  AddRunAnimator(rig, SwingClip("Rhino idle", 2.5f, {}, 0.f, "Model/Body", {0.f, 1.25f, 0.f}, 0.03f),
                 SwingClip("Rhino run", 0.55f, TrotLegs(), 28.f, "Model/Body", {0.f, 1.25f, 0.f}, 0.1f));
}

// The snake has no legs and no idle state, so it uses a ClipPlayer with a single looping "run"
// clip in place of the Animator. Its movement comes from the body segments alone, each with its
// own position track.
void BuildSnake(World& w, GameObject* rig) {
  const Vec4 scales = Rgb(0.25f, 0.6f, 0.22f), belly = Rgb(0.75f, 0.78f, 0.35f), dark = Rgb(0.05f, 0.08f, 0.05f);
  GameObject* model = Node(w, rig, "Model");
  GameObject* head = Node(w, model, "head", {0.f, 0.35f, 0.45f});
  Shape(w, head, "Skull", Primitive::Sphere, Vec3(0.f), {0.6f, 0.42f, 0.8f}, scales);
  Box(w, head, "Tongue", {0.f, -0.08f, 0.45f}, {0.05f, 0.02f, 0.25f}, Rgb(0.85f, 0.1f, 0.15f));
  for (float side : {-1.f, 1.f})
    Shape(w, head, side < 0.f ? "EyeL" : "EyeR", Primitive::Sphere, {0.22f * side, 0.12f, 0.18f}, Vec3(0.1f), dark);
  constexpr int kSegments = 8;
  auto slither = std::make_shared<AnimationClip>("run");
  slither->loop = true;
  constexpr float kPeriod = 0.9f;
  for (int i = 0; i < kSegments; ++i) {
    // Segments shrink towards the tail, from 0.6 at i = 0 to 0.285 at i = 7, and their centres
    // drop to half their size so that the thin ones stay near the ground.
    const float size = 0.6f - 0.045f * static_cast<float>(i);
    const Vec3 rest(0.f, size * 0.5f, -0.2f - 0.5f * static_cast<float>(i));
    const std::string name = "Seg" + std::to_string(i);
    GameObject* seg = Node(w, model, name, rest);
    Shape(w, seg, "Shape", Primitive::Sphere, Vec3(0.f), {size, size * 0.85f, size * 1.2f}, i % 2 ? belly : scales);
    for (int k = 0; k <= 8; ++k) {
      const float f = static_cast<float>(k) / 8.f;
      // The sway grows along the body, from 0.0225 units at the first segment to 0.18 at the last,
      // so the front stays steady while the tail swings wide.
      const float sway = 0.18f * static_cast<float>(i + 1) / kSegments;
      // Each segment lags the one before it by 0.12 of a cycle, which sends the wave from head to
      // tail. Keys 0 and 8 are a full cycle apart and agree, so the loop has no seam.
      slither->Track("Model/" + name).AddPosition(f * kPeriod, rest + Vec3(sway * std::sin(2.f * math::kPi * (f - 0.12f * i)), 0.f, 0.f));
    }
  }
  slither->setLength(kPeriod);
  auto* clips = rig->AddComponent<ClipPlayer>();
  clips->playAutomatically = false;  // the steering starts it
  clips->AddClip(slither);
  auto* hiss = rig->AddComponent<AudioSource>();
  hiss->clip = AudioClip::Noise("Snake hiss", 0.8f, 0.25f);
  hiss->loop = true;
  hiss->volume = 0.35f;
  hiss->setEnabled(false);  // on while the snake moves
}

// Both dogs share this shape, and k sets the size.
void BuildDog(World& w, GameObject* rig, float k, const Vec4& coat, const Vec4& patch) {
  const Vec4 dark = Rgb(0.08f, 0.06f, 0.05f);
  GameObject* model = Node(w, rig, "Model");
  // Scaling the model node also scales the clip's movement, since the tracks hold positions local
  // to it. The rest height of 0.85 therefore serves both dogs: at k = 1.25 the body sits at
  // 1.0625.
  model->transform()->setLocalScale(Vec3(k));
  GameObject* torso = Node(w, model, "Body", {0.f, 0.85f, 0.f});
  Box(w, torso, "Trunk", Vec3(0.f), {0.55f, 0.5f, 1.3f}, coat);
  Box(w, torso, "Patch", {0.f, 0.26f, -0.2f}, {0.4f, 0.04f, 0.5f}, patch);
  Box(w, torso, "Tail", {0.f, 0.25f, -0.75f}, {0.1f, 0.1f, 0.45f}, coat, {-35.f, 0.f, 0.f});
  GameObject* head = Node(w, model, "head", {0.f, 1.2f, 0.8f});
  Box(w, head, "Skull", Vec3(0.f), {0.45f, 0.42f, 0.5f}, coat);
  Box(w, head, "Snout", {0.f, -0.08f, 0.33f}, {0.26f, 0.2f, 0.3f}, patch);
  Box(w, head, "Nose", {0.f, -0.02f, 0.49f}, {0.1f, 0.08f, 0.04f}, dark);
  for (float side : {-1.f, 1.f}) {
    Box(w, head, side < 0.f ? "EarL" : "EarR", {0.17f * side, 0.25f, -0.1f}, {0.1f, 0.22f, 0.12f}, patch, {0.f, 0.f, 15.f * side});
    Shape(w, head, side < 0.f ? "EyeL" : "EyeR", Primitive::Sphere, {0.12f * side, 0.08f, 0.25f}, Vec3(0.07f), dark);
  }
  FourLegs(w, model, 0.18f, 0.62f, 0.45f, {0.15f, 0.62f, 0.15f}, coat);
  AddRunAnimator(rig, SwingClip("Dog idle", 1.2f, {}, 0.f, "Model/Body", {0.f, 0.85f, 0.f}, 0.02f),
                 SwingClip("Dog run", 0.4f, TrotLegs(), 35.f, "Model/Body", {0.f, 0.85f, 0.f}, 0.06f));
}

}  // namespace

const char* CreatureName(CreatureKind kind) {
  switch (kind) {
    case CreatureKind::SimpleRobot: return "Robo";
    case CreatureKind::Rhino: return "Rhino";
    case CreatureKind::Snake: return "Snake";
    case CreatureKind::Dog: return "Dog";
    case CreatureKind::Dog2: return "Hound";
  }
  return "Creature";
}

// Returns the tint panel, not the canvas. The canvas stays active and only the panel is hidden, so
// showing the effect takes no more than activating the returned object.
GameObject* BuildWaterOverlay(World& w) {
  GameObject* canvas = UiFactory::CreateCanvas(w, "WaterCanvas", -1);  // under the heads-up display
  canvas->setTag("Canvas");
  Image* tint = UiFactory::CreatePanel(canvas, "UnderWaterOverlay", DesignRect::Frame(), {0.08f, 0.32f, 0.62f, 0.38f});
  tint->raycastTarget = false;  // the buttons and the fire input stay usable under water
  tint->gameObject()->SetActive(false);
  return tint->gameObject();
}

// Makes the figure and its animation without collision, steering, camera or health, so it can also
// stand alone as a display model. The parent may be null, as it is for the player rigs.
GameObject* BuildCreatureModel(World& w, CreatureKind kind, GameObject* parent, const std::string& name) {
  GameObject* rig = Node(w, parent, name);
  switch (kind) {
    case CreatureKind::SimpleRobot: BuildSimpleRobot(w, rig); break;
    case CreatureKind::Rhino: BuildRhino(w, rig); break;
    case CreatureKind::Snake: BuildSnake(w, rig); break;
    case CreatureKind::Dog: BuildDog(w, rig, 1.f, Rgb(0.55f, 0.36f, 0.2f), Rgb(0.9f, 0.85f, 0.75f)); break;
    case CreatureKind::Dog2: BuildDog(w, rig, 1.25f, Rgb(0.85f, 0.85f, 0.82f), Rgb(0.15f, 0.15f, 0.15f)); break;
  }
  return rig;
}

// Wraps the model in everything a player needs and returns it inactive. The overlay is used by
// every kind but the snake, whose script looks it up itself.
GameObject* BuildCreatureRig(World& w, CreatureKind kind, Transform* camera, GameObject* waterOverlay) {
  const Tuning t = TuningOf(kind);
  GameObject* rig = BuildCreatureModel(w, kind, nullptr, std::string("Creature ") + CreatureName(kind));
  rig->setTag("Player");
  rig->setLayer(PlayerLayer());

  auto* cc = rig->AddComponent<CharacterController>();
  cc->radius = t.ccRadius;
  cc->height = t.ccHeight;
  // Half the height puts the bottom of the capsule at the rig's origin, where the feet are: for
  // the rhino, 2.2 gives a centre at 1.1.
  cc->center = {0.f, t.ccHeight * 0.5f, 0.f};

  // Held as the common base so that the speeds can be set once below. Every kind needs a case
  // here, because steer is used straight after the switch.
  TankSteering* steer = nullptr;
  switch (kind) {
    case CreatureKind::SimpleRobot: steer = rig->AddComponent<NewRoboControl>(); break;
    case CreatureKind::Rhino: steer = rig->AddComponent<NewRhinoControl>(); break;
    case CreatureKind::Snake: steer = rig->AddComponent<SnakeController>(); break;
    case CreatureKind::Dog: steer = rig->AddComponent<DogControler>(); break;
    case CreatureKind::Dog2: steer = rig->AddComponent<DogControler2>(); break;
  }
  steer->runSpeed = t.runSpeed;
  steer->rotateSpeed = t.rotateSpeed;

  if (kind == CreatureKind::Snake) rig->AddComponent<FlyingSharkWaterScript>();  // finds the overlay by the "Canvas" tag
  else rig->AddComponent<underwatereffect>()->UnderWaterEffect = waterOverlay;

  auto* view = rig->AddComponent<HeroCamera>();
  view->cam = camera;
  view->heroHeight = t.camHeight;
  view->heroDistance = t.camDistance;
  view->minDistance = 2.5f;
  view->maxDistance = 14.f;
  view->collisionLayers = LayerMask::Bit(0);  // the city, not the creature itself
  view->setEnabled(false);                    // the manager switches it on when the intro ends

  rig->AddComponent<PlayerManager>();
  rig->AddComponent<DamageManager>()->HP = kHealth;
  // The earlier setLayer reached only the root. This covers the limbs as well, which keeps them
  // out of the camera's collision mask of layer 0.
  SetLayerDeep(rig, PlayerLayer());
  rig->SetActive(false);
  return rig;
}

// Appends one rig per entry of kCreatureKinds to both managers and returns them in that same
// order. A creature has the same index in both lists only if the lists were equally long
// beforehand.
std::vector<GameObject*> AddCreatureRigs(World& w, MyGameManager& gm, levelManager& lm) {
  Transform* camera = gm.TransformerCamera ? gm.TransformerCamera->transform() : nullptr;
  // Building goes on after the message, and the rigs then get a null camera.
  if (!camera)
    Debug::LogError("Creature rigs: the manager has no TransformerCamera; build the cameras before the creatures.");
  // One overlay is shared by all the rigs.
  GameObject* overlay = BuildWaterOverlay(w);

  // Where the transforming rigs start; the level manager moves the chosen one to the level's spawn.
  Vec3 start(0.f);
  Quat facing = math::Identity();
  // With no transforming rig to copy from, the creatures start at the origin, unrotated.
  if (!gm.TrasformerPlayers.empty() && gm.TrasformerPlayers.front()) {
    start = gm.TrasformerPlayers.front()->transform()->position();
    facing = gm.TrasformerPlayers.front()->transform()->rotation();
  }

  std::vector<GameObject*> out;
  for (CreatureKind kind : kCreatureKinds) {
    GameObject* rig = BuildCreatureRig(w, kind, camera, overlay);
    rig->transform()->setPosition(start);
    rig->transform()->setRotation(facing);
    gm.TrasformerPlayers.push_back(rig);
    lm.Players.push_back(rig);
    out.push_back(rig);
  }

  // The check for an existing Plane_Player keeps a plane from getting a second one, and empty
  // entries are skipped.
  for (const Ref<GameObject>& plane : gm.FlyingCars)
    if (plane && !plane->GetComponent<Plane_Player>()) plane->AddComponent<Plane_Player>();
  return out;
}

void SpinMenuModel(GameObject* model) {
  if (model) model->AddComponent<CrocoRotate>();
}

// Speeds up from rest: the curve rises from 0 at the start to 1 at rampSeconds. A negative ramp
// counts as 0, which puts both keys at time 0. A null model is ignored.
void SpinMenuModelRamped(GameObject* model, float degreesPerFrame, float rampSeconds) {
  if (!model) return;
  auto* r = model->AddComponent<Rotator>();
  r->curve = AnimationCurve({{0.f, 0.f}, {rampSeconds > 0.f ? rampSeconds : 0.f, 1.f}});
  r->speed = degreesPerFrame;
}

void SpinButton(GameObject* button, float degreesPerFrame) {
  if (button) button->AddComponent<PlayBtnRotate>()->rotate = degreesPerFrame;
}

}  // namespace content
