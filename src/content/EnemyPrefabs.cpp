/*
 * Builds the templates for enemies, shots, wrecks, traffic and girders once, in the constructor,
 * and later places copies of them. The Make and Add helpers assemble the templates under one
 * template root; the public placing methods copy one through Place, then set what differs per
 * copy, such as route, speed or heading. PopulateLevel lays out a whole level from a level number,
 * while Enemy places a single one from placement data. The order in the constructor matters:
 * effects and wrecks come first because shots, enemies and other wrecks hold references to them.
 */
#include "content/EnemyPrefabs.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "enemies/BattleCenter.h"
#include "enemies/Damage.h"
#include "enemies/DamageManager.h"
#include "enemies/EnemyAICarPetrolling.h"
#include "enemies/EnemyDamage.h"
#include "enemies/EnemyDead.h"
#include "enemies/EnemyHealthBar.h"
#include "enemies/EnemyDebugOverlay.h"
#include "enemies/EnemyPetrolling.h"
#include "enemies/ExploreBody.h"
#include "enemies/FindTargetAndAttack.h"
#include "enemies/FindTargetAndAttackCar.h"
#include "enemies/JumpExplosion.h"
#include "enemies/MoveAiPointsScript.h"
#include "enemies/NextAiPointAssign.h"
#include "enemies/OnCollisionBlast.h"
#include "enemies/Plane_AI.h"
#include "enemies/RagdollOff.h"
#include "enemies/Spawner.h"
#include "enemies/weaponControllerAI.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/LayerMask.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/ShotTracer.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/LookAt.h"

using namespace sf;

namespace content {
namespace {

const Vec4 kRobotColour{0.55f, 0.12f, 0.10f, 1.f};
const Vec4 kVehicleColour{0.25f, 0.27f, 0.22f, 1.f};
const Vec4 kFlyerColour{0.35f, 0.10f, 0.40f, 1.f};
const Vec4 kWreckColour{0.12f, 0.11f, 0.10f, 1.f};

// Creates one coloured primitive as a child of `parent`. It has no collider, so parts built with
// it are only for show unless the caller adds one.
GameObject* Mesh(World& w, GameObject* parent, const std::string& name, Primitive p, const Vec3& at,
                 const Vec3& scale, const Vec4& colour, bool shadows = true) {
  GameObject* o = w.Create(name, parent);
  o->transform()->setLocalPosition(at);
  o->transform()->setLocalScale(scale);
  auto* m = o->AddComponent<MeshRenderer>();
  m->primitive = p;
  m->color = colour;
  m->castShadows = shadows;
  return o;
}

// Starts from all layers and clears the bit of the named one. If that layer were bit 3, the mask
// would be 0xFFFFFFF7.
uint32_t AllBut(const char* layer) { return LayerMask::kEverything & ~LayerMask::GetMask({layer}); }

/// Points of a square of half-width `r` around `c`, at height `y` above it.
std::vector<Vec3> Square(const Vec3& c, float r, float y = 0.f) {
  // Neighbouring entries share a side, so visiting them in order goes round the edge and never
  // across the middle. With r = 12 the corners are (12, 12), (-12, 12), (-12, -12) and (12, -12)
  // in x and z, each side 24 long.
  return {c + Vec3(r, y, r), c + Vec3(-r, y, r), c + Vec3(-r, y, -r), c + Vec3(r, y, -r)};
}

// Angle 0 lies along +x and 90 along +z: a radius of 24 at 90 degrees gives centre + (0, y, 24).
Vec3 OnRing(const Vec3& centre, float radius, float degrees, float y = 0.f) {
  const float a = degrees * math::kDeg2Rad;
  return centre + Vec3(radius * std::cos(a), y, radius * std::sin(a));
}

/// The enemy vehicle's engine shake while it drives ("run", looping): its model rocks a little.
std::shared_ptr<AnimationClip> VehicleRumble() {
  auto clip = std::make_shared<AnimationClip>("run");
  clip->loop = true;
  const float period = 0.4f;
  for (int k = 0; k <= 4; ++k) {
    // Five keys, 0.1 s apart. The odd ones lift the model by 0.03 and tilt it by 0.6 degrees,
    // first one way, then the other; the even ones return it to rest. The first and last keys are
    // equal, so the loop has no visible jump.
    const float t = period * static_cast<float>(k) / 4.f;
    const float bob = (k % 2 == 1) ? 0.03f : 0.f;
    // The track name must match the vehicle's child node "Model". The collider sits on the vehicle
    // itself, so the shaking does not move it.
    clip->Track("Model").AddPosition(t, {0.f, bob, 0.f});
    clip->Track("Model").AddRotation(t, math::Euler(k == 1 ? 0.6f : (k == 3 ? -0.6f : 0.f), 0.f, 0.f));
  }
  clip->setLength(period);
  return clip;
}

/// The jolt of ramming a car ("Punch", once): the nose dips and the model lurches forward, then
/// settles back before the second is out.
std::shared_ptr<AnimationClip> VehicleRam() {
  auto clip = std::make_shared<AnimationClip>("Punch");
  clip->Track("Model").AddPosition(0.f, {0.f, 0.f, 0.f});
  // The peak comes after 0.12 s and the way back takes the remaining 0.48 s, a quick hit and a
  // slow recovery. The last key equals the first, so the model ends where it began.
  clip->Track("Model").AddPosition(0.12f, {0.f, 0.05f, 0.35f});
  clip->Track("Model").AddPosition(0.6f, {0.f, 0.f, 0.f});
  clip->Track("Model").AddRotation(0.f, math::Identity());
  clip->Track("Model").AddRotation(0.12f, math::Euler(6.f, 0.f, 0.f));
  clip->Track("Model").AddRotation(0.6f, math::Identity());
  clip->setLength(0.6f);
  return clip;
}

}  // namespace

EnemyPrefabs::EnemyPrefabs(World& world) : world_(world) {
  World::BuildScope scope(world_);
  // Must exist before anything else here, since the helpers parent their templates to root_.
  root_ = world_.CreateTemplate("EnemyTemplates");

  // --- effects and wrecks ---
  GameObject* blastFx = MakeEffect("BlastEffect", {1.f, 0.6f, 0.15f, 1.f}, 40);
  // The red wreck has to be made before the vehicle and flyer wrecks: with smashesTraffic set,
  // MakeWreck copies redWreck_ into them, and it would still be unset.
  redWreck_ = MakeWreck("RedCarWreck", {2.f, 1.2f, 4.f}, {0.35f, 0.05f, 0.04f, 1.f}, false);
  blueWreck_ = MakeWreck("BlueCarWreck", {2.f, 1.2f, 4.f}, {0.05f, 0.08f, 0.35f, 1.f}, false);
  yellowWreck_ = MakeWreck("YellowCarWreck", {2.f, 1.2f, 4.f}, {0.40f, 0.35f, 0.05f, 1.f}, false);
  GameObject* robotWreck = MakeWreck("RobotWreck", {1.2f, 1.6f, 1.2f}, kWreckColour, false);
  GameObject* vehicleWreck = MakeWreck("VehicleWreck", {3.f, 1.5f, 5.f}, kWreckColour, true);
  GameObject* flyerWreck = MakeWreck("FlyerWreck", {3.f, 1.f, 4.f}, kWreckColour, true);
  // Removed by RagdollOff after 5 s; car wrecks are removed by whoever smashed the car.
  for (GameObject* w : {robotWreck, vehicleWreck, flyerWreck}) w->AddComponent<RagdollOff>();

  // --- shots ---
  enemyBullet_ = MakeShot("EnemyBullet", true, false, 8, 45.f, {1.f, 0.85f, 0.2f, 1.f});
  // The two flags are enemyShot and explosive. Explosive shots hit harder but fly slower than the
  // plain ones of the same side: 30 at speed 30 against 8 at 45 for the enemy, 60 at 50 against 20
  // at 90 for the player.
  enemyShell_ = MakeShot("EnemyShell", true, true, 30, 30.f, {1.f, 0.4f, 0.1f, 1.f});
  // MakeShot gives enemy shots an EnemyDamage and player shots a Damage, so the component asked
  // for here and for the rocket below must fit the side.
  enemyShell_->GetComponent<EnemyDamage>()->effectTemplate = blastFx;
  playerRound_ = MakeShot("PlayerRound", false, false, 20, 90.f, {0.4f, 0.9f, 1.f, 1.f});
  playerRocket_ = MakeShot("PlayerRocket", false, true, 60, 50.f, {0.9f, 0.9f, 0.9f, 1.f});
  {
    auto* d = playerRocket_->GetComponent<Damage>();
    d->effectTemplate = blastFx;
    // The trail is its own child object half a unit behind the rocket, so it can be named
    // separately as the thing to destroy later. The 2 s set for that are longer than the 1.5 s a
    // puff lives.
    GameObject* trail = world_.Create("SmokeTrail", playerRocket_);
    trail->transform()->setLocalPosition({0.f, 0.f, -0.5f});
    auto* smoke = trail->AddComponent<ParticleEffect>();
    smoke->emissionRate = 30.f;
    smoke->startLifetime = 1.5f;
    smoke->startSpeed = 0.5f;
    smoke->startSize = 0.4f;
    smoke->endSizeFactor = 3.f;
    smoke->startColor = {0.8f, 0.8f, 0.8f, 0.6f};
    smoke->endColor = {0.5f, 0.5f, 0.5f, 0.f};
    d->DestroyAfterObject = trail;
    d->DestryAfterDuration = 2.f;
  }

  // --- foot robot ---
  footRobot_ = world_.Create("FootRobot", root_);
  footRobot_->setTag("RoboEnemy");
  footRobot_->setLayer(LayerMask::NameToLayer("Enemy"));
  {
    auto* body = footRobot_->AddComponent<CapsuleCollider>();
    // Half the height of 2, so the capsule's foot is at the robot's origin and the robot can be
    // placed with its position on the ground.
    body->center = {0.f, 1.f, 0.f};
    body->radius = 0.5f;
    body->height = 2.f;
    auto* agent = footRobot_->AddComponent<NavMeshAgent>();
    agent->speed = 3.5f;
    agent->stoppingDistance = 0.5f;
    auto* anim = footRobot_->AddComponent<Animator>();
    anim->AddBool("Walk");
    anim->AddBool("Shoot");
    auto* patrol = footRobot_->AddComponent<EnemyPetrolling>();
    patrol->DelayMin = 1.f;
    patrol->DelayMax = 3.f;
    auto* attack = footRobot_->AddComponent<FindTargetAndAttack>();
    attack->waitMin = 0.8f;
    attack->waitMax = 2.f;
    attack->DistanceForShooting = 45.f;
    // Ten units beyond the shooting distance, as for the vehicle (40 and 50) and the flyer (45 and
    // 55). A target at 50 is out of this robot's shooting range but not yet past the reset
    // distance.
    attack->DistanceToResetTarget = 55.f;
    attack->viewRange = {10.f, 4.f, 60.f};
    Mesh(world_, footRobot_, "Legs", Primitive::Box, {0.f, 0.5f, 0.f}, {0.7f, 1.f, 0.5f}, kRobotColour);
    Mesh(world_, footRobot_, "Torso", Primitive::Box, {0.f, 1.35f, 0.f}, {1.f, 0.8f, 0.6f}, kRobotColour);
    Mesh(world_, footRobot_, "Head", Primitive::Sphere, {0.f, 1.95f, 0.f}, {0.45f, 0.45f, 0.45f}, {0.2f, 0.2f, 0.22f, 1.f});
    AddGun(footRobot_, "Gun", {0.f, 1.3f, 0.6f}, enemyBullet_, 3.f, 12);
    // AddFire has to come before ArmEnemy, which looks for the child "Fire" to hand it to the
    // DamageManager. The same order holds for the vehicle and the flyer.
    AddFire(footRobot_, {0.f, 1.8f, 0.f});
    ArmEnemy(footRobot_, 100, 250, robotWreck, 2.75f);
  }

  // --- enemy vehicle ---
  vehicle_ = world_.Create("EnemyVehicle", root_);
  vehicle_->setTag("RoboEnemy");
  vehicle_->setLayer(LayerMask::NameToLayer("Enemy"));
  {
    vehicle_->AddComponent<BoxCollider>()->size = {2.6f, 1.6f, 4.6f};
    vehicle_->GetComponent<BoxCollider>()->center = {0.f, 0.8f, 0.f};
    auto* rb = vehicle_->AddComponent<Rigidbody>();
    // Kinematic: scripts move the vehicle, and collisions do not push it.
    rb->isKinematic = true;
    rb->reportAllContacts = true;  // it has to notice the parked and moving cars it rams
    auto* patrol = vehicle_->AddComponent<EnemyAICarPetrolling>();
    patrol->DelayMin = 1.f;
    patrol->DelayMax = 2.f;
    auto* attack = vehicle_->AddComponent<FindTargetAndAttackCar>();
    attack->waitMin = 1.f;
    attack->waitMax = 2.5f;
    attack->DistanceForShooting = 40.f;
    attack->DistanceToResetTarget = 50.f;
    attack->viewRange = {12.f, 4.f, 60.f};
    // A node between the vehicle and its hull, for the clips to move; the root stays free for
    // driving.
    GameObject* model = world_.Create("Model", vehicle_);
    Mesh(world_, model, "Hull", Primitive::Box, {0.f, 0.7f, 0.f}, {2.6f, 1.f, 4.6f}, kVehicleColour);
    auto* clips = vehicle_->AddComponent<ClipPlayer>();
    clips->AddClip(VehicleRumble());  // "run", the default
    clips->AddClip(VehicleRam());
    auto* smash = vehicle_->AddComponent<OnCollisionBlast>();
    // One wreck per car colour. These are the wreck templates made above, not the moving cars.
    smash->RedCarRagdoll = redWreck_;
    smash->BlueCarRagdoll = blueWreck_;
    smash->YellowCarRagdoll = yellowWreck_;
    // The turret swings its barrel and cannon onto the player the vehicle is attacking, also up at
    // a flying car, while the hull only turns flat.
    GameObject* mount = world_.Create("TurretMount", vehicle_);
    mount->transform()->setLocalPosition({0.f, 1.5f, 0.f});
    auto* aim = mount->AddComponent<LookAt>();
    aim->IsCar = true;
    // `attack` is the vehicle's own component, so it has to be added before the mount is built.
    aim->ParentCar = attack;
    Mesh(world_, mount, "Turret", Primitive::Cylinder, {0.f, 0.f, 0.f}, {1.2f, 0.3f, 1.2f}, kVehicleColour);
    Mesh(world_, mount, "Barrel", Primitive::Box, {0.f, 0.05f, 1.4f}, {0.2f, 0.2f, 2.f}, {0.1f, 0.1f, 0.1f, 1.f});
    // The cannon hangs on the mount so that it turns with the turret, but its owner must be the
    // vehicle. Without the last argument AddGun would make the mount the owner.
    AddGun(mount, "Cannon", {0.f, 0.05f, 2.6f}, enemyShell_, 0.6f, 4, vehicle_);
    // Mounted on the vehicle itself, so it points where the hull points and does not follow the
    // turret.
    AddGun(vehicle_, "MachineGun", {0.f, 1.1f, 2.5f}, enemyBullet_, 5.f, 20);
    AddFire(vehicle_, {0.f, 1.8f, -0.8f});
    ArmEnemy(vehicle_, 200, 400, vehicleWreck, 2.6f);
  }

  // --- flying enemy ---
  flyer_ = world_.Create("FlyingEnemy", root_);
  flyer_->setTag("FlyEnemy");
  flyer_->setLayer(LayerMask::NameToLayer("Enemy"));
  {
    flyer_->AddComponent<BoxCollider>()->size = {4.f, 1.f, 3.f};
    flyer_->AddComponent<Rigidbody>()->isKinematic = true;
    flyer_->AddComponent<Plane_AI>();
    // The flyer uses the same patrol and attack components as the vehicle, which is why Flyer()
    // also looks for EnemyAICarPetrolling.
    auto* patrol = flyer_->AddComponent<EnemyAICarPetrolling>();
    patrol->DelayMin = 0.5f;
    patrol->DelayMax = 1.5f;
    auto* attack = flyer_->AddComponent<FindTargetAndAttackCar>();
    attack->waitMin = 0.8f;
    attack->waitMax = 2.f;
    attack->DistanceForShooting = 45.f;
    attack->DistanceToResetTarget = 55.f;
    attack->viewRange = {14.f, 6.f, 60.f};
    Mesh(world_, flyer_, "Fuselage", Primitive::Capsule, {0.f, 0.f, 0.f}, {0.8f, 1.2f, 0.8f}, kFlyerColour);
    // The capsule is scaled longest along y; a pitch of 90 degrees lays that axis along z, the
    // flying direction.
    flyer_->transform()->Find("Fuselage")->setLocalEulerAngles({90.f, 0.f, 0.f});
    Mesh(world_, flyer_, "Wings", Primitive::Box, {0.f, 0.f, -0.2f}, {4.f, 0.15f, 1.f}, kFlyerColour);
    AddGun(flyer_, "NoseGun", {0.f, -0.2f, 1.8f}, enemyBullet_, 4.f, 16);
    AddFire(flyer_, {0.f, 0.4f, -0.5f});
    ArmEnemy(flyer_, 150, 300, flyerWreck, 1.5f);
  }

  // --- traffic and girders ---
  movingCar_[0] = MakeCar("RedCar", {0.75f, 0.1f, 0.08f, 1.f}, false);
  // Slots 0, 1 and 2 hold red, blue and yellow. TrafficLoop uses the CarColour value as the index,
  // so the order of that enum must stay the same as here.
  movingCar_[0]->setTag("RagdollRedCar");
  movingCar_[1] = MakeCar("BlueCar", {0.1f, 0.2f, 0.8f, 1.f}, false);
  movingCar_[1]->setTag("RagdollBlueCar");
  movingCar_[2] = MakeCar("YellowCar", {0.9f, 0.8f, 0.1f, 1.f}, false);
  movingCar_[2]->setTag("RagdollYellowCar");
  // Parked cars come from a template of their own because `true` gives them a freely moving body
  // and no driving script.
  parkedCar_ = MakeCar("ParkedCar", {0.6f, 0.6f, 0.62f, 1.f}, true);
  parkedCar_->setTag("TrafficCar");

  // Kept only as a template; GirderDrop passes its transform to a Spawner.
  girder_ = Mesh(world_, root_, "Girder", Primitive::Box, {0.f, 0.f, 0.f}, {0.3f, 0.3f, 0.3f}, {0.3f, 0.25f, 0.2f, 1.f});
  girder_->setTag("Girder");
  girder_->AddComponent<BoxCollider>();
  girder_->AddComponent<Rigidbody>()->mass = 200.f;
  girder_->AddComponent<RagdollOff>();
}

GameObject* EnemyPrefabs::carWreckTemplate(CarColour c) const {
  switch (c) {
    case CarColour::Red: return redWreck_;
    case CarColour::Blue: return blueWreck_;
    case CarColour::Yellow: return yellowWreck_;
  }
  // Reached only by a value outside the enum, which then gets the red wreck.
  return redWreck_;
}

GameObject* EnemyPrefabs::MakeEffect(const std::string& name, const Vec4& colour, int burst) {
  GameObject* fx = world_.Create(name, root_);
  auto* p = fx->AddComponent<ParticleEffect>();
  p->looping = false;
  p->duration = 0.5f;
  // No steady stream: all `burst` particles appear at time 0. At speed 8 over 0.8 s each one gets
  // up to 6.4 units away, if nothing slows it, and its colour fades to fully transparent.
  p->emissionRate = 0.f;
  p->bursts = {ParticleBurst{0.f, burst}};
  p->shape = ParticleShape::Sphere;
  p->startLifetime = 0.8f;
  p->startSpeed = 8.f;
  p->startSize = 0.8f;
  p->endSizeFactor = 2.5f;
  p->startColor = colour;
  p->endColor = {0.2f, 0.2f, 0.2f, 0.f};
  auto* boom = fx->AddComponent<AudioSource>();
  boom->clip = AudioClip::Explosion("blast", 1.2f, 0.7f, 7);
  // Fully positional, so the bang comes from the place of the blast.
  boom->spatialBlend = 1.f;
  boom->minDistance = 5.f;
  return fx;
}

GameObject* EnemyPrefabs::MakeWreck(const std::string& name, const Vec3& size, const Vec4& colour, bool smashesTraffic) {
  GameObject* w = world_.Create(name, root_);
  Mesh(world_, w, "Hulk", Primitive::Box, {0.f, 0.f, 0.f}, size, colour);
  // The same size as the visible hulk, so the wreck rests on the ground where it appears to.
  w->AddComponent<BoxCollider>()->size = size;
  w->AddComponent<Rigidbody>()->mass = 300.f;
  GameObject* smoke = world_.Create("Smoke", w);
  // Turns the emitter so that the smoke goes up.
  smoke->transform()->setLocalEulerAngles({-90.f, 0.f, 0.f});
  auto* s = smoke->AddComponent<ParticleEffect>();
  s->emissionRate = 12.f;
  s->startLifetime = 2.f;
  s->startSpeed = 2.f;
  s->startSize = 0.8f;
  s->endSizeFactor = 3.f;
  s->startColor = {0.15f, 0.15f, 0.15f, 0.7f};
  s->endColor = {0.3f, 0.3f, 0.3f, 0.f};
  // Above what the emitter needs: 12 per second living 2 s makes about 24 at a time.
  s->maxParticles = 60;
  auto* push = w->AddComponent<ExploreBody>();
  push->radius = 10.f;
  // Only wrecks made with this flag get the second blast component, and they need redWreck_ to be
  // set already.
  if (smashesTraffic) {
    auto* smash = w->AddComponent<JumpExplosion>();
    smash->radius = 12.f;
    smash->RedCarRagdoll = redWreck_;
  }
  return w;
}

GameObject* EnemyPrefabs::MakeShot(const std::string& name, bool enemyShot, bool explosive, int damage, float speed,
                                   const Vec4& colour) {
  GameObject* s = Mesh(world_, root_, name, Primitive::Sphere, {0.f, 0.f, 0.f}, Vec3(explosive ? 0.35f : 0.2f), colour, false);
  s->setTag(enemyShot ? "EnemyShot" : "PlayerShot");
  auto* p = s->AddComponent<Projectile>();
  p->speed = speed;
  // At constant speed this also bounds the reach to speed times 3: 135 units for the enemy bullet,
  // 90 for the shell, 270 for the player's round, 150 for the rocket.
  p->lifetime = 3.f;
  // Shots fly through their own side, so a squad does not shoot itself in the back.
  p->hitMask = AllBut(enemyShot ? "Enemy" : "Player");
  // A streak behind every shot, so the player sees where fire comes from.
  auto* tracer = s->AddComponent<ShotTracer>();
  tracer->colour = colour;
  // The streak covers 0.08 s of flight, so faster shots draw longer ones: 3.6 units at speed 45,
  // 7.2 at 90.
  tracer->length = speed * 0.08f;
  tracer->width = explosive ? 0.3f : 0.16f;
  ShotCarrier* carrier = nullptr;
  // Both types derive from ShotCarrier, so the shared fields can be set once through the base
  // pointer after the choice.
  if (enemyShot) carrier = s->AddComponent<EnemyDamage>();
  else carrier = s->AddComponent<Damage>();
  carrier->damage = damage;
  carrier->Explosive = explosive;
  // Gives 4 for the enemy shell and 8 for the rocket. Plain shots get 20, along with Explosive set
  // to false.
  carrier->ExplosionRadius = explosive ? (enemyShot ? 4.f : 8.f) : 20.f;
  return s;
}

GameObject* EnemyPrefabs::MakeCar(const std::string& name, const Vec4& colour, bool parked) {
  GameObject* car = world_.Create(name, root_);
  car->AddComponent<BoxCollider>()->size = {2.f, 1.4f, 4.2f};
  // Half the height of 1.4, so the car's origin is at ground level.
  car->GetComponent<BoxCollider>()->center = {0.f, 0.7f, 0.f};
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200.f;
  // A parked car is a dynamic body of mass 1200 that can be knocked about; a moving one is
  // kinematic and is driven by the MoveAiPointsScript added below.
  rb->isKinematic = !parked;
  Mesh(world_, car, "Body", Primitive::Box, {0.f, 0.55f, 0.f}, {2.f, 0.8f, 4.2f}, colour);
  Mesh(world_, car, "Cabin", Primitive::Box, {0.f, 1.2f, -0.3f}, {1.8f, 0.6f, 2.f}, {0.2f, 0.25f, 0.3f, 1.f});
  if (!parked) car->AddComponent<MoveAiPointsScript>();
  return car;
}

void EnemyPrefabs::AddFire(GameObject* enemy, const Vec3& at) {
  // ArmEnemy finds this child by its name, so "Fire" must not change on one side only.
  GameObject* f = world_.Create("Fire", enemy);
  f->transform()->setLocalPosition(at);
  f->transform()->setLocalEulerAngles({-90.f, 0.f, 0.f});  // flames rise
  auto* fire = f->AddComponent<ParticleEffect>();
  // Stays unlit on a new enemy. ArmEnemy passes it to the DamageManager as OnFireParticle, to be
  // started from there.
  fire->playOnAwake = false;
  fire->emissionRate = 25.f;
  fire->startLifetime = 0.7f;
  fire->startSpeed = 2.5f;
  fire->startSize = 0.5f;
  fire->endSizeFactor = 0.2f;
  fire->startColor = {1.f, 0.55f, 0.1f, 0.9f};
  fire->endColor = {0.6f, 0.1f, 0.05f, 0.f};
  fire->maxParticles = 40;
}

void EnemyPrefabs::AddGun(GameObject* mount, const std::string& name, const Vec3& at, GameObject* shot, float rate,
                          int magazine, GameObject* enemy) {
  GameObject* gun = world_.Create(name, mount);
  gun->transform()->setLocalPosition(at);
  auto* l = gun->AddComponent<WeaponLauncher>();
  l->projectileTemplate = shot;
  // The owner is the mount itself unless the gun sits on a part of the enemy, as the cannon does;
  // then the caller names the enemy.
  l->owner = enemy ? enemy : mount;
  l->fireRate = rate;
  l->ammoMax = magazine;
  l->reloadTime = 2.f;
}

// The last step for each enemy template. Adds what the three kinds have in common: targeting,
// health, score and the health bar. `hp` is the starting value, which Enemy() may replace per
// copy, and `wreck` becomes the DamageManager's Effect.
void EnemyPrefabs::ArmEnemy(GameObject* enemy, int hp, int score, GameObject* wreck, float barHeight) {
  auto* weapons = enemy->AddComponent<weaponControllerAI>();
  // Both tags are needed for a player who may be on foot or in flying-car form.
  weapons->TargetTag = {"Player", "FlyCar"};
  auto* health = enemy->AddComponent<DamageManager>();
  health->HP = hp;
  health->Effect = wreck;
  health->HitSound = {AudioClip::Noise("clank", 0.15f, 0.5f, 0.08f, 3), AudioClip::Noise("thud", 0.25f, 0.6f, 0.12f, 5)};
  // An enemy without a "Fire" child is allowed and simply gets no fire effect.
  if (Transform* fire = enemy->transform()->Find("Fire")) health->OnFireParticle = fire->gameObject()->GetComponent<ParticleEffect>();
  enemy->AddComponent<EnemyDead>()->ScoreAdd = score;
  enemy->AddComponent<EnemyHealthBar>()->height = barHeight;
}

std::vector<Ref<Transform>> EnemyPrefabs::Points(const std::vector<Vec3>& points, GameObject* parent) {
  std::vector<Ref<Transform>> out;
  // The points hang under the enemy's parent, not under the enemy. As children of it they would
  // move along with it and the route could never be reached.
  GameObject* group = world_.Create("PatrolPoints", parent);
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* p = world_.Create("Point" + std::to_string(i), group);
    // Sets the world position, so the patrol coordinates hold wherever `parent` stands. An empty
    // list leaves an empty group and returns no points.
    p->transform()->setPosition(points[i]);
    out.emplace_back(p->transform());
  }
  return out;
}

GameObject* EnemyPrefabs::Place(GameObject* templ, const Vec3& at, GameObject* parent) {
  GameObject* o = world_.Instantiate(templ, at, math::Identity(), parent);
  // One counter serves all templates, so the number makes each placed object's name distinct:
  // "FootRobot 1", then "RedCar 2". Copies start unrotated; ParkedCar turns its car afterwards.
  o->setName(templ->name() + " " + std::to_string(++placed_));
  return o;
}

GameObject* EnemyPrefabs::FootRobot(const Vec3& at, const std::vector<Vec3>& patrol, bool randomPatrol, GameObject* parent) {
  World::BuildScope scope(world_);
  GameObject* e = Place(footRobot_, at, parent);
  auto* p = e->GetComponent<EnemyPetrolling>();
  // Set on the copy, so the template keeps no route and the next robot starts fresh.
  p->patrollingPoints = Points(patrol, parent);
  p->IsRandom = randomPatrol;
  return e;
}

GameObject* EnemyPrefabs::Vehicle(const Vec3& at, const std::vector<Vec3>& patrol, bool randomPatrol, GameObject* parent) {
  World::BuildScope scope(world_);
  GameObject* e = Place(vehicle_, at, parent);
  // The template's delays stay as they are; only the route and its order are set per vehicle.
  auto* p = e->GetComponent<EnemyAICarPetrolling>();
  p->patrollingPoints = Points(patrol, parent);
  p->IsRandom = randomPatrol;
  return e;
}

GameObject* EnemyPrefabs::Flyer(const Vec3& at, const std::vector<Vec3>& patrol, bool randomPatrol, GameObject* parent) {
  World::BuildScope scope(world_);
  GameObject* e = Place(flyer_, at, parent);
  auto* p = e->GetComponent<EnemyAICarPetrolling>();
  // The points are used at the heights given, so a flyer climbs or sinks between them when they
  // differ.
  p->patrollingPoints = Points(patrol, parent);
  p->IsRandom = randomPatrol;
  return e;
}

GameObject* EnemyPrefabs::Enemy(EnemyKind kind, const EnemyPlacement& placement, GameObject* parent) {
  // A copy, because the placement is const and the heights or the whole route may be changed
  // below.
  std::vector<Vec3> patrol = placement.patrol;
  if (kind != EnemyKind::Flyer) {
    for (Vec3& p : patrol) p.y = placement.position.y;  // ground kinds walk at their own height
  } else if (patrol.empty()) {
    // A flyer without a route circles its position: eight points 45 degrees apart at its own
    // height. With a radius of 10 the first is 10 units along +x and the third 10 along +z. Ground
    // kinds without a route keep an empty one.
    for (int i = 0; i < 8; ++i) patrol.push_back(OnRing(placement.position, placement.circleRadius, 45.f * i));
  }
  GameObject* e = nullptr;
  switch (kind) {
    case EnemyKind::FootRobot: e = FootRobot(placement.position, patrol, placement.randomPatrol, parent); break;
    case EnemyKind::Vehicle: e = Vehicle(placement.position, patrol, placement.randomPatrol, parent); break;
    case EnemyKind::Flyer: e = Flyer(placement.position, patrol, placement.randomPatrol, parent); break;
  }
  // Zero or less means "not given" and keeps the template's health: 100 for the robot, 200 for the
  // vehicle, 150 for the flyer.
  if (e && placement.hp > 0) e->GetComponent<DamageManager>()->HP = placement.hp;
  return e;
}

GameObject* EnemyPrefabs::TrafficLoop(CarColour colour, const std::vector<Vec3>& loop, float speed, GameObject* parent) {
  World::BuildScope scope(world_);
  // The waypoints form a chain under `parent`, beside the car, so they stay put while it drives.
  GameObject* chain = world_.Create("TrafficRoute", parent);
  std::vector<GameObject*> points;
  for (size_t i = 0; i < loop.size(); ++i) {
    GameObject* p = world_.Create("Waypoint" + std::to_string(i), chain);
    p->setTag("AIPOINT");
    p->transform()->setPosition(loop[i]);
    auto* trigger = p->AddComponent<SphereCollider>();
    // A trigger notices the car without blocking it.
    trigger->isTrigger = true;
    trigger->radius = 1.f;
    p->AddComponent<NextAiPointAssign>();
    points.push_back(p);
  }
  // A second pass, because a point's successor has to exist before it can be linked. The modulo
  // closes the ring: of four points, index 3 leads back to 0, and a single point leads to itself.
  // With no points the loop does not run, so there is no division by zero.
  for (size_t i = 0; i < points.size(); ++i)
    points[i]->GetComponent<NextAiPointAssign>()->nextPoint = points[(i + 1) % points.size()]->transform();
  GameObject* templ = movingCar_[static_cast<int>(colour)];
  // Starts on the last point and heads for the first, which is also the last point's own
  // successor, so the car joins the ring in order. An empty loop puts the car at the origin
  // without a target.
  GameObject* car = Place(templ, loop.empty() ? Vec3(0.f) : loop.back(), parent);
  auto* move = car->GetComponent<MoveAiPointsScript>();
  move->speed = speed;
  if (!points.empty()) move->target = points.front()->transform();
  return car;
}

GameObject* EnemyPrefabs::ParkedCar(const Vec3& at, float headingDegrees, GameObject* parent) {
  World::BuildScope scope(world_);
  GameObject* car = Place(parkedCar_, at, parent);
  // A turn about the vertical axis: 0 faces +z, 90 faces +x.
  car->transform()->setRotation(math::Euler(0.f, headingDegrees, 0.f));
  return car;
}

GameObject* EnemyPrefabs::GirderDrop(const Vec3& at, GameObject* parent) {
  World::BuildScope scope(world_);
  GameObject* marker = world_.Create("BattleCenter", parent);
  marker->transform()->setPosition(at);
  marker->AddComponent<BattleCenter>();
  auto* m = marker->AddComponent<MeshRenderer>();  // seen while authoring, hidden in play
  m->primitive = Primitive::Sphere;
  m->color = {1.f, 0.f, 1.f, 0.5f};
  auto* s = marker->AddComponent<Spawner>();
  // Hands over the template's transform, so the girder template has to outlive this spawner.
  s->Objectman = girder_->transform();
  s->timeSpawnMax = 90;
  s->enemyCount = 8.f;
  s->radian = 15;
  return marker;
}

GameObject* EnemyPrefabs::DebugOverlay(GameObject* parent) {
  GameObject* o = world_.Create("EnemyDebugOverlay", parent);
  o->AddComponent<EnemyDebugOverlay>();
  return o;
}

LevelEnemyCounts EnemyPrefabs::CountsOfLevel(int level) {
  const int l = std::clamp(level, 1, kLevelLayouts);
  // Integer division makes vehicles and flyers grow by one on alternate levels: l = 1 gives 3, 0,
  // 1; l = 2 gives 4, 1, 1; l = 3 gives 5, 1, 2. Levels outside the range use the nearest layout.
  return LevelEnemyCounts{2 + l, l / 2, (l + 1) / 2};
}

void EnemyPrefabs::PopulateLevel(int level, GameObject* levelRoot) {
  const int l = std::clamp(level, 1, kLevelLayouts);
  const LevelEnemyCounts n = CountsOfLevel(l);
  // Without a level root the layout is centred on the world origin.
  const Vec3 c = levelRoot ? levelRoot->transform()->position() : Vec3(0.f);
  GameObject* group = world_.Create("Enemies", levelRoot);
  for (int i = 0; i < n.footRobots; ++i) {
    // Spread evenly round the centre, with the radius cycling through 35, 45 and 55 and the whole
    // ring turned 15 degrees per level. For l = 1 there are three robots, and the second stands at
    // radius 45 and 120 + 15 = 135 degrees. The count is at least 3, so the division is sound.
    const Vec3 at = OnRing(c, 35.f + 10.f * static_cast<float>(i % 3), 360.f * i / n.footRobots + 15.f * l);
    std::vector<Vec3> patrol = {at + Vec3(8.f, 0.f, 0.f), at + Vec3(0.f, 0.f, 8.f), at + Vec3(-8.f, 0.f, -4.f)};
    // Every second robot picks its points at random; the others keep the order of the list.
    FootRobot(at, patrol, i % 2 == 1, group);
  }
  for (int i = 0; i < n.vehicles; ++i) {
    // Two vehicles stand on opposite sides, and 45 degrees per level moves the pair round.
    const Vec3 at = OnRing(c, 60.f, 180.f * i + 45.f * l);
    Vehicle(at, Square(at, 12.f), i % 2 == 0, group);
  }
  for (int i = 0; i < n.flyers; ++i) {
    const Vec3 at = OnRing(c, 45.f, 120.f * i + 30.f * l, 18.f);
    // The route is centred on the flyer's start, 18 above the level centre. Odd ones patrol 5
    // units higher, at 23, which separates neighbours in height.
    Flyer(at, Square(at, 15.f, static_cast<float>(i % 2) * 5.f), i % 2 == 1, group);
  }
  GameObject* traffic = world_.Create("Traffic", levelRoot);
  // The routes are nested squares with half-widths 20, 28 and 50, so their lanes do not cross.
  TrafficLoop(CarColour::Red, Square(c, 28.f, 0.f), 8.f, traffic);
  TrafficLoop(CarColour::Blue, Square(c, 20.f, 0.f), 6.f, traffic);
  if (l >= 3) TrafficLoop(CarColour::Yellow, Square(c, 50.f, 0.f), 10.f, traffic);
  // Parked between the inner two lanes: the first car is at 24 units and 20 degrees, about (22.6,
  // 8.2), so its x lies between 20 and 28. Its heading of 0 runs along that side of the square,
  // and each further car is turned by the same 90 degrees as its place on the ring.
  for (int i = 0; i < 4; ++i) ParkedCar(OnRing(c, 24.f, 90.f * i + 20.f), 90.f * i, traffic);
  if (l >= 4) GirderDrop(c + Vec3(0.f, 0.f, 70.f), levelRoot);
}

}  // namespace content
