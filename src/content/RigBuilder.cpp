/*
 * Builds the forms of a player rig and the shots they fire. The robot is an object in the scene,
 * left inactive, while the road car and flying car are templates to be copied. Two further rigs
 * play the change of form: each holds a robot model and a car model, a clip that moves them by
 * path name, and a TransformerToCar that links to the form taking over. The playable forms are
 * therefore built first, and object names must agree with the clip tracks.
 */
#include "content/RigBuilder.h"

#include <string>

#include "content/RigModels.h"
#include "content/SceneParts.h"
#include "enemies/Damage.h"
#include "enemies/DamageManager.h"
#include "level/TransformerToCar.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/World.h"
#include "platform/kits/CarController.h"
#include "platform/kits/FlightModel.h"
#include "platform/kits/HeroController.h"
#include "platform/kits/PlayerManager.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/ShotTracer.h"
#include "platform/kits/WeaponController.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "player/HeroCamera.h"
#include "player/HeroWeapon.h"
#include "player/PlayerController.h"

using namespace sf;

namespace content {

namespace {

// Kept apart from layer 0, the only layer the robot camera collides with, so a player's own body
// does not block the view.
const int kPlayerLayer = 8;

// Sets the layer on the object and everything below it at the time of the call. Children added
// later are not covered, so it runs after the models, muzzles and effects are in place.
void SetLayerDeep(GameObject* obj, int layer) {
  obj->setLayer(layer);
  for (Transform* c : obj->transform()->children()) SetLayerDeep(c->gameObject(), layer);
}

// Height of the model's root that puts the wheels on the ground. With a radius of 0.4 and wheel
// centres at -0.2, the root goes to 0.6, the centres to 0.4 and the tyres touch 0.
float CarRestHeight(const CarModel& m) { return m.wheelRadius - m.wheelY; }

WeaponLauncher* AddLauncher(GameObject* muzzle, GameObject* shot, float fireRate, int ammo, Transform* view,
                            const RigShared& s) {
  auto* l = muzzle->AddComponent<WeaponLauncher>();
  // Shots go where the crosshair at the centre of the view sits.
  l->aimFrom = view;
  l->projectileTemplate = shot;
  l->fireRate = fireRate;
  l->ammoMax = ammo;
  l->reloadTime = 1.5f;
  l->shotSound = s.shotSound;
  l->shotVolume = 0.5f;
  return l;
}

ParticleEffect* AddSparks(GameObject* on, const RigInfo& rig) {
  auto* p = on->AddComponent<ParticleEffect>();
  p->shape = ParticleShape::Sphere;
  // Emission lasts as long as the transformation clip and does not loop, so the sparks stop with
  // the change.
  p->duration = RigTiming::kLength;
  p->looping = false;
  p->emissionRate = 60.f;
  p->startLifetime = 0.5f;
  p->startSpeed = 6.f;
  p->startSize = 0.25f;
  p->endSizeFactor = 0.2f;
  p->startColor = rig.glow;
  p->endColor = Vec4(1.f, 1.f, 1.f, 0.f);
  p->shapeRadius = 1.2f;
  p->maxParticles = 200;
  return p;
}

// The gold glitter that bursts around the flying car when it takes a coin.
ParticleEffect* AddCoinSparkle(World& w, GameObject* fly) {
  GameObject* fx = Node(w, fly, "CoinSparkle");
  auto* p = fx->AddComponent<ParticleEffect>();
  // Stays silent until triggered; BuildPlayerRig hands it to the pilot behaviour for that.
  p->playOnAwake = false;
  p->looping = false;
  p->shape = ParticleShape::Sphere;
  p->duration = 0.3f;
  p->emissionRate = 0.f;
  // All 28 particles come at time 0, with no steady emission. The cap of 120 leaves room for four
  // overlapping bursts, 112 particles.
  p->bursts.push_back({0.f, 28});
  p->startLifetime = 0.7f;
  p->startSpeed = 5.f;
  p->startSize = 0.45f;
  p->endSizeFactor = 0.15f;
  p->startColor = Rgb(1.f, 0.88f, 0.3f);
  p->endColor = Rgb(1.f, 0.7f, 0.1f, 0.f);
  p->shapeRadius = 1.f;
  p->maxParticles = 120;
  return p;
}

// The ring of light that circles a robot while it changes form.
GameObject* BuildCompanion(World& w, GameObject* rig, const RigInfo& info) {
  GameObject* companion = Node(w, rig, "Companion", {0.f, info.robotHeight * 0.45f, 0.f});
  // The transformation clips turn this child through the path "Companion/Ring", so both names are
  // fixed, and the companion itself keeps its place.
  GameObject* ring = Node(w, companion, "Ring");
  for (int i = 0; i < 8; ++i) {
    // Eight boxes, 45 degrees apart, on a circle of radius 2.2. Box 2 sits at (0, 0, 2.2) and is
    // turned by -90 degrees; the opposite yaw keeps the same side of each box facing outwards.
    const float a = i * 45.f * math::kDeg2Rad;
    Box(w, ring, "Spark" + std::to_string(i), {2.2f * std::cos(a), 0.f, 2.2f * std::sin(a)}, {0.35f, 0.12f, 0.35f},
        info.glow, {0.f, -i * 45.f, 0.f});
  }
  companion->SetActive(false);
  return companion;
}

// Robot to car: the robot leans into the bonnet, folds arms and legs and sinks; at the first
// event the car model takes its place, small, and grows onto its wheels; the last event hands over.
std::shared_ptr<AnimationClip> RobotToCarClip(const RigInfo& r, float carRest) {
  auto c = std::make_shared<AnimationClip>("RobotToCar");
  const float t1 = RigTiming::kFirstEvent, t2 = RigTiming::kLastEvent;
  // The position keys set the torso height outright, so this formula has to agree with where
  // BuildRobotModel puts the torso, or it would jump at the first frame. A robot 4 high gets 1.98,
  // sinking to 1.188 at the first event.
  const float torsoY = 0.47f * r.robotHeight + 0.1f;
  c->Track("Robot").AddScale(0.f, Vec3(1.f));
  c->Track("Robot").AddScale(t1, {1.15f, 0.45f, 1.2f});
  c->Track("Robot/Torso").AddEuler(0.f, Vec3(0.f));
  // The torso finishes leaning at 60% of the way to the first event and the arms fold by 70%,
  // while the legs and the overall squash take the full time, so the fold runs from top to bottom.
  c->Track("Robot/Torso").AddEuler(t1 * 0.6f, {75.f, 0.f, 0.f});
  c->Track("Robot/Torso").AddPosition(0.f, {0.f, torsoY, 0.f});
  c->Track("Robot/Torso").AddPosition(t1, {0.f, torsoY * 0.6f, 0.3f});
  c->Track("Robot/ArmL").AddEuler(0.f, Vec3(0.f));
  c->Track("Robot/ArmL").AddEuler(t1 * 0.7f, {-90.f, 0.f, -35.f});
  c->Track("Robot/ArmR").AddEuler(0.f, Vec3(0.f));
  c->Track("Robot/ArmR").AddEuler(t1 * 0.7f, {-90.f, 0.f, 35.f});
  c->Track("Robot/LegL").AddEuler(0.f, Vec3(0.f));
  c->Track("Robot/LegL").AddEuler(t1, {-95.f, 0.f, 0.f});
  c->Track("Robot/LegR").AddEuler(0.f, Vec3(0.f));
  c->Track("Robot/LegR").AddEuler(t1, {-95.f, 0.f, 0.f});
  c->Track("Companion/Ring").AddEuler(0.f, Vec3(0.f));
  c->Track("Companion/Ring").AddEuler(t1 * 0.5f, {0.f, 180.f, 0.f});
  c->Track("Companion/Ring").AddEuler(t1, {0.f, 359.f, 0.f});
  // The car's keys begin at the first event because its object is inactive until then. They end
  // 0.15 before the last event, so the car already stands at full size and rest height when the
  // playable one takes over.
  c->Track("AnimatedCar/Model").AddScale(t1, {0.6f, 0.35f, 0.55f});
  c->Track("AnimatedCar/Model").AddScale(t2 - 0.15f, Vec3(1.f));
  c->Track("AnimatedCar/Model").AddPosition(t1, {0.f, carRest * 0.6f, 0.f});
  c->Track("AnimatedCar/Model").AddPosition(t2 - 0.15f, {0.f, carRest, 0.f});
  // Both clips use the same two events in opposite order: this one fires the robot-to-car event
  // first, CarToRobotClip fires it last. The names are plain strings, so their spelling has to
  // match the receiver's methods exactly.
  c->AddEvent(t1, "TrasformerToCarAnimatedEvent");
  c->AddEvent(t2, "CarToTrasformerAnimatedEvent");
  c->setLength(RigTiming::kLength);
  return c;
}

// Car to robot: the car model shrinks and rises; at the first event the robot model appears
// folded and stands up; the last event hands over to the playable robot.
std::shared_ptr<AnimationClip> CarToRobotClip(const RigInfo& r, float carRest) {
  auto c = std::make_shared<AnimationClip>("CarToRobot");
  const float t1 = RigTiming::kFirstEvent, t2 = RigTiming::kLastEvent;
  const float torsoY = 0.47f * r.robotHeight + 0.1f;
  c->Track("AnimatedCar/Model").AddScale(0.f, Vec3(1.f));
  c->Track("AnimatedCar/Model").AddScale(t1, {0.6f, 0.4f, 0.55f});
  c->Track("AnimatedCar/Model").AddPosition(0.f, {0.f, carRest, 0.f});
  // The shrinking car lifts to 1.4 times its rest height before the robot replaces it.
  c->Track("AnimatedCar/Model").AddPosition(t1, {0.f, carRest * 1.4f, 0.f});
  // From here the robot starts in the folded pose that RobotToCarClip ends in, with the same
  // scale, torso lean and torso height, and unfolds by 0.1 before the last event. A change to the
  // fold in one clip needs the same change in the other.
  c->Track("Robot").AddScale(t1, {1.15f, 0.45f, 1.2f});
  c->Track("Robot").AddScale(t2 - 0.1f, Vec3(1.f));
  c->Track("Robot/Torso").AddEuler(t1, {75.f, 0.f, 0.f});
  c->Track("Robot/Torso").AddEuler(t2 - 0.1f, Vec3(0.f));
  c->Track("Robot/Torso").AddPosition(t1, {0.f, torsoY * 0.6f, 0.3f});
  c->Track("Robot/Torso").AddPosition(t2 - 0.1f, {0.f, torsoY, 0.f});
  for (const char* limb : {"Robot/ArmL", "Robot/ArmR", "Robot/LegL", "Robot/LegR"}) {
    // Reads the limb from its path: character 6 is A for an arm or L for a leg, and character 9 is
    // the side. "Robot/ArmL" thus gives a roll of -35 and "Robot/ArmR" +35, as in the other clip,
    // while legs ignore the side.
    const bool arm = limb[6] == 'A';
    const float side = limb[9] == 'L' || limb[9] == 'l' ? -1.f : 1.f;
    c->Track(limb).AddEuler(t1, arm ? Vec3(-90.f, 0.f, 35.f * side) : Vec3(-95.f, 0.f, 0.f));
    c->Track(limb).AddEuler(t2 - 0.1f, Vec3(0.f));
  }
  c->Track("Companion/Ring").AddEuler(t1, Vec3(0.f));
  c->Track("Companion/Ring").AddEuler(t2, {0.f, -359.f, 0.f});
  c->AddEvent(t1, "CarToTrasformerAnimatedEvent");
  c->AddEvent(t2, "TrasformerToCarAnimatedEvent");
  c->setLength(RigTiming::kLength);
  return c;
}

// Builds one rig for either direction; robotFirst picks both the model shown at the start and the
// clip. The names Robot, AnimatedCar and Model are the paths the clips address. The behaviour is
// returned through out because the caller still has to link the playable form.
GameObject* BuildTransformRig(World& w, const RigInfo& info, const std::string& name, bool robotFirst,
                              TransformerToCar** out) {
  GameObject* rig = Node(w, nullptr, name);
  RobotModel robot = BuildRobotModel(w, rig, info, "Robot");
  GameObject* animCar = Node(w, rig, "AnimatedCar");
  CarModel car = BuildCarModel(w, animCar, info, "Model");
  car.root->transform()->setLocalPosition({0.f, CarRestHeight(car), 0.f});
  robot.root->SetActive(robotFirst);
  animCar->SetActive(!robotFirst);
  GameObject* companion = BuildCompanion(w, rig, info);

  auto* player = rig->AddComponent<ClipPlayer>();
  player->AddClip(robotFirst ? RobotToCarClip(info, CarRestHeight(car)) : CarToRobotClip(info, CarRestHeight(car)));
  AddSparks(rig, info);
  auto* t = rig->AddComponent<TransformerToCar>();
  t->Robot = robot.root;
  t->AnimatedCar = animCar;
  t->RobotRotater = companion;
  *out = t;
  // Switched off only once everything is attached; the rig stays hidden until a form change needs
  // it.
  rig->SetActive(false);
  return rig;
}

}  // namespace

GameObject* BuildShotEffect(World& w) {
  GameObject* fx = w.CreateTemplate("Shot sparks");
  auto* p = fx->AddComponent<ParticleEffect>();
  p->shape = ParticleShape::Sphere;
  p->looping = false;
  p->duration = 0.2f;
  p->emissionRate = 0.f;
  // One burst of 18 sparks at the moment of impact, with no steady emission.
  p->bursts.push_back({0.f, 18});
  p->startLifetime = 0.4f;
  p->startSpeed = 6.f;
  p->startSize = 0.5f;
  p->endSizeFactor = 0.1f;
  p->startColor = Rgb(1.f, 0.85f, 0.4f);
  p->endColor = Rgb(1.f, 0.3f, 0.1f, 0.f);
  return fx;
}

GameObject* BuildShotTemplate(World& w, const char* name, const Vec4& color, int damage, float speed, GameObject* effect) {
  GameObject* shot = w.CreateTemplate(name);
  shot->setTag("Particle");
  Shape(w, shot, "Glow", Primitive::Sphere, Vec3(0.f), {0.28f, 0.28f, 0.9f}, color);
  auto* p = shot->AddComponent<Projectile>();
  p->speed = speed;
  // Lifetime bounds the range: a shot at speed 90 covers 225 units in 2.5 seconds, one at 140
  // covers 350.
  p->lifetime = 2.5f;
  auto* tracer = shot->AddComponent<ShotTracer>();
  tracer->colour = Vec4(glm::mix(Vec3(color), Vec3(1.f), 0.35f), 0.9f);  // a paler, hotter core of the shot's colour
  // The streak grows with speed, 5.4 units at 90 and 8.4 at 140.
  tracer->length = speed * 0.06f;
  auto* d = shot->AddComponent<Damage>();
  d->damage = damage;
  d->effectTemplate = effect;
  // Equals the effect's duration of 0.2 plus a particle life of 0.4, so the sparks can die out
  // before the effect is removed.
  d->effectLifetime = 0.6f;
  return shot;
}

// Returns handles to the robot, the two car templates and both transformation rigs of one rig. The
// index only numbers the names, from 1 upwards, so index 0 gives "Robot 1".
PlayerRig BuildPlayerRig(World& w, const RigInfo& info, int index, const RigShared& s) {
  PlayerRig out;
  const std::string n = std::to_string(index + 1);

  // --- the playable robot ---
  GameObject* robot = Node(w, nullptr, "Robot " + n + " " + info.name);
  robot->setTag("Player");
  robot->setLayer(kPlayerLayer);
  RobotModel model = BuildRobotModel(w, robot, info, "Model");
  auto* cc = robot->AddComponent<CharacterController>();
  cc->radius = 0.35f * info.robotBulk + 0.25f;
  cc->height = info.robotHeight;
  // Centred at half its height, so the capsule's lower end is at the robot's origin, its feet.
  cc->center = {0.f, info.robotHeight * 0.5f, 0.f};
  auto* anim = robot->AddComponent<Animator>();
  anim->AddBool("Walk");
  // The prefix must equal the name given to BuildRobotModel above, or the clip paths find no
  // parts.
  anim->AddState("Idle", RobotIdleClip("Model/", info)).loop = true;
  anim->AddState("Walk", RobotWalkClip("Model/", info)).loop = true;
  anim->AddTransition("Idle", "Walk").When("Walk", true);
  anim->AddTransition("Walk", "Idle").When("Walk", false);
  auto* hero = robot->AddComponent<HeroController>();
  hero->moveSpeed = info.moveSpeed;
  hero->animator = anim;
  auto* cam = robot->AddComponent<HeroCamera>();
  cam->cam = s.robotCamera;
  cam->heroHeight = info.robotHeight * 1.25f;  // the view clears the robot's shoulders
  // Taller robots are seen from farther away: a height of 4 gives 11. Heights up to 9 stay within
  // the maximum of 16 set below.
  cam->heroDistance = 7.f + info.robotHeight;
  cam->minDistance = 3.f;
  cam->maxDistance = 16.f;
  cam->collisionLayers = LayerMask::Bit(0);
  cam->headBone = model.head->transform();
  // The camera control and the weapon behaviour below start disabled, so activating the robot
  // alone does not turn them on; they have to be enabled as well.
  cam->setEnabled(false);
  // The two guns differ on purpose of play: the left has the full fire rate value and 40 rounds,
  // the right half that value and 12 rounds.
  AddLauncher(model.muzzleL, s.robotShot, info.fireRate, 40, s.robotCamera, s);
  AddLauncher(model.muzzleR, s.robotShot, info.fireRate * 0.5f, 12, s.robotCamera, s);
  auto* weapons = robot->AddComponent<HeroWeapon>();
  weapons->TargetTag = {"RoboEnemy", "FlyEnemy"};
  weapons->ShowCrosshair = true;
  weapons->setEnabled(false);
  robot->AddComponent<PlayerManager>();
  // Each form has its own DamageManager with 700 points, so damage taken in one form is not shared
  // through this component.
  robot->AddComponent<DamageManager>()->HP = 700;
  SetLayerDeep(robot, kPlayerLayer);
  robot->SetActive(false);
  out.robot = robot;

  // --- the road car ---
  GameObject* car = w.CreateTemplate("Car " + n + " " + info.name);
  car->setTag("Player");
  car->setLayer(kPlayerLayer);
  CarModel carModel = BuildCarModel(w, car, info, "Model");
  auto* body = car->AddComponent<Rigidbody>();
  body->mass = 1200.f;
  body->angularDrag = 0.5f;
  // Two overlapping boxes form the collider, a full-length body and a shorter cabin set slightly
  // back. The body reaches 0.21 of the car's height above its centre and the cabin starts at 0.18,
  // so no gap lies between them.
  Solid(car, {info.carWidth, info.carHeight * 0.42f, info.carLength});
  Solid(car, {info.carWidth * 0.8f, info.carHeight * 0.34f, info.carLength * 0.46f},
        {0.f, info.carHeight * 0.35f, -0.06f * info.carLength});
  auto* drive = car->AddComponent<CarController>();
  drive->wheelRadius = carModel.wheelRadius;
  drive->topSpeed = info.carTopSpeed;
  drive->acceleration = info.carAcceleration;
  // Drops whatever wheels the controller may already hold, so exactly the four added below remain.
  drive->wheels.clear();
  for (int i = 0; i < 4; ++i) {
    CarWheel wheel;
    // The wheel's anchor lies 0.1 above the visible wheel's own position.
    wheel.localPosition = carModel.wheels[i]->transform()->localPosition() + Vec3(0.f, 0.1f, 0.f);
    // Wheels 0 and 1 steer, so the model has to list its front pair first; all four are driven.
    wheel.steers = i < 2;
    wheel.drives = true;
    wheel.visual = carModel.wheels[i]->transform();
    drive->wheels.push_back(wheel);
  }
  car->AddComponent<AudioSource>()->playOnAwake = false;
  car->AddComponent<PlayerManager>();
  car->AddComponent<DamageManager>()->HP = 700;
  SetLayerDeep(car, kPlayerLayer);
  out.carTemplate = car;

  // --- the flying car ---
  GameObject* fly = w.CreateTemplate("FlyingCar " + n + " " + info.name);
  fly->setTag("FlyCar");
  fly->setLayer(kPlayerLayer);
  FlyerModel flyer = BuildFlyerModel(w, fly, info, "Model");
  auto* flyBody = fly->AddComponent<Rigidbody>();
  flyBody->mass = 900.f;
  flyBody->useGravity = false;
  // Without gravity and with rotation frozen, physics neither pulls the craft down nor spins it
  // after a collision, which leaves height and attitude to the flight behaviour.
  flyBody->freezeRotation = true;
  Solid(fly, {info.carWidth, info.carHeight * 0.6f, info.carLength * 1.2f});
  // A thin second box covers the wings, which reach beyond the body box.
  Solid(fly, {info.wingSpan, 0.2f, info.carLength * 0.32f}, {0.f, 0.f, -0.08f * info.carLength});
  auto* flight = fly->AddComponent<FlightModel>();
  flight->maxSpeed = info.flyMaxSpeed;
  flight->speed = 6.f;
  flight->simpleControl = true;
  for (GameObject* muzzle : {flyer.muzzleL, flyer.muzzleR})
    AddLauncher(muzzle, s.flyerShot, info.fireRate * 1.5f, 60, s.flyerCamera, s)->showCrosshair = true;
  auto* guns = fly->AddComponent<WeaponController>();
  // The same tags as the robot's weapon targets, so both forms aim at the same enemies.
  guns->targetTags = {"RoboEnemy", "FlyEnemy"};
  fly->AddComponent<AudioSource>()->playOnAwake = false;
  auto* pilot = fly->AddComponent<PlayerController>();
  pilot->SimpleControl = true;
  pilot->coinaudio = s.coinSound;
  // Added before SetLayerDeep, so the sparkle object gets the player layer too.
  pilot->coinsparti = AddCoinSparkle(w, fly);
  fly->AddComponent<PlayerManager>();
  fly->AddComponent<DamageManager>()->HP = 700;
  SetLayerDeep(fly, kPlayerLayer);
  out.flyTemplate = fly;

  // --- the transformation rigs ---
  TransformerToCar* toCar = nullptr;
  out.toCarRig = BuildTransformRig(w, info, "RobotToCar " + n, true, &toCar);
  // This link is to the car template, while the reverse rig below links to the robot object
  // itself, which is not copied from a template.
  toCar->PlayerCar = car;
  // Taken from the robot-to-car rig only; the other rig has a companion of its own that is not
  // returned.
  out.companion = toCar->RobotRotater.get();
  TransformerToCar* toRobot = nullptr;
  out.toRobotRig = BuildTransformRig(w, info, "CarToRobot " + n, false, &toRobot);
  toRobot->PlayerTrans = robot;
  return out;
}

}  // namespace content
