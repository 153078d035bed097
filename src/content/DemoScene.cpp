/*
 * Builds a small shooting scene that plays by itself and registers it with World as scene 100.
 * BuildDemo creates the objects and wires their references; from then on the behaviours run on
 * their own timers. The hangar copies the drone template, each drone moves itself along a circle,
 * and the turret finds a drone by tag and sends it a Shot as a named message. Turret and drone are
 * linked only by the tag "Drone" and the method name "ApplyDamage", so both strings must match on
 * the two sides.
 */
#include "content/DemoScene.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "player/SmoothFollow222.h"
#include "player/closedemo.h"

using namespace sf;

namespace content {
namespace {

// The argument of the "ApplyDamage" message; sender and receiver must use this same type.
struct Shot {
  int damage = 0;
};

// Circles the hangar until its hit points run out.
class DemoDrone : public BehaviourOf<DemoDrone> {
public:
  int hp = 30;                ///< hit points
  float orbitRadius = 8.f;    ///< units
  float orbitSpeed = 45.f;    ///< degrees per second
  int number = 0;

  void Update() override {
    angle_ += orbitSpeed * Time::deltaTime();
    const float r = angle_ * math::kDeg2Rad;
    // The position is set outright each frame, so where the drone was created does not matter
    // after its first update. The circle is centred on the world origin, where the turret stands;
    // at angle 0 it passes through (8, 3, 0), straight above the hangar. At 45 degrees per second
    // a lap takes 8 seconds.
    transform()->setPosition({orbitRadius * std::cos(r), 3.f, orbitRadius * std::sin(r)});
  }
  void ApplyDamage(const Shot& s) {
    // A hit on a drone already at zero is ignored, so the log line and the Destroy happen once per
    // drone. With the default values three hits do it: 30, 20, 10, 0.
    if (hp <= 0) return;
    hp -= s.damage;
    if (hp <= 0) {
      // Keeps the first five characters of the time: 12.345678 is logged as 12.34.
      Debug::Log("Drone " + std::to_string(number) + " destroyed at t=" + std::to_string(Time::time()).substr(0, 5) + " s");
      Destroy(gameObject());
    }
  }
  // Makes the method reachable by its name; SendMessage in the turret relies on this string.
  static void RegisterMethods(Methods<DemoDrone>& m) { m.Add("ApplyDamage", &DemoDrone::ApplyDamage); }

private:
  float angle_ = 0.f;
};

// Launches a drone from its template every `interval` seconds.
class DemoHangar : public BehaviourOf<DemoHangar> {
public:
  Ref<GameObject> droneTemplate;
  float interval = 1.5f;  ///< seconds between launches
  int maxDrones = 6;

  // With the defaults, launches fall at 0.5, 2.0, 3.5, 5.0, 6.5 and 8.0 seconds after the start;
  // the seventh call, at 9.5, finds the limit reached and cancels the timer.
  void Start() override { InvokeRepeating("Launch", 0.5f, interval); }
  void Launch() {
    if (launched_ >= maxDrones) {
      CancelInvoke("Launch");
      Debug::Log("Hangar is empty after " + std::to_string(launched_) + " drones");
      return;
    }
    GameObject* d = Instantiate(droneTemplate.get(), transform()->position(), math::Identity());
    // The template must carry a DemoDrone, since the result is used unchecked.
    auto* drone = d->GetComponent<DemoDrone>();
    // Counted up before use, so drones are numbered from 1 and launched_ is also the total so far.
    drone->number = ++launched_;
    drone->orbitSpeed = Random::Range(30.f, 90.f);
    Debug::Log("Drone " + std::to_string(launched_) + " launched");
  }
  static void RegisterMethods(Methods<DemoHangar>& m) { m.Add("Launch", &DemoHangar::Launch); }

private:
  int launched_ = 0;
};

// Warms up, then fires at the first drone it finds, twice a second; its sight marker trails the
// drone it fires at.
class DemoTurret : public BehaviourOf<DemoTurret> {
public:
  float warmUp = 2.f;  ///< seconds before the first shot
  int damage = 10;
  Ref<SmoothFollow222> sight;  ///< the marker that eases onto the current target

  void Start() override { StartCoroutine(Fire()); }
  Co<void> Fire() {
    Debug::Log("Turret warming up");
    co_await WaitForSeconds(warmUp);
    Debug::Log("Turret online");
    // Runs as long as the coroutine lives. The wait at the bottom stands outside the `if`, so the
    // loop also yields when there is no drone; inside it, an empty sky would spin forever.
    for (;;) {
      if (GameObject* target = GameObject::FindWithTag("Drone")) {
        Vec3 aim = target->transform()->position();
        aim.y = transform()->position().y;  // the turret turns, it does not tip over
        transform()->LookAt(aim);
        // The marker is optional: without one the turret still aims and fires.
        if (SmoothFollow222* marker = sight.get()) marker->target = target->transform();
        SendMessage(target, "ApplyDamage", Shot{damage});
        ++shots_;
      }
      co_await WaitForSeconds(0.5f);
    }
  }
  void OnDestroy() override { Debug::Log("Turret fired " + std::to_string(shots_) + " shots"); }

private:
  int shots_ = 0;
};

// Sets the object's own scale, so anything parented to it, like the turret's barrel, is placed and
// sized in that scaled space.
MeshRenderer* AddMesh(GameObject* o, Primitive p, const Vec4& colour, const Vec3& scale) {
  o->transform()->setLocalScale(scale);
  auto* m = o->AddComponent<MeshRenderer>();
  m->primitive = p;
  m->color = colour;
  return m;
}

void BuildDemo(World& w) {
  GameObject* cam = w.Create("Main Camera");
  cam->AddComponent<Camera>();
  cam->transform()->setPosition({0.f, 11.f, -17.f});
  cam->transform()->LookAt(Vec3(0.f, 1.5f, 0.f));
  GameObject* sun = w.Create("Sun");
  sun->AddComponent<Light>();
  sun->transform()->setEulerAngles({50.f, -30.f, 0.f});

  GameObject* canvas = UiFactory::CreateCanvas(w, "Canvas");
  Image* banner = UiFactory::CreatePanel(canvas, "Banner", {0.f, 0.f, 1280.f, 64.f}, DemoBannerColour());
  UiFactory::CreateText(banner->gameObject(), "Title", {24.f, 0.f, 1000.f, 64.f},
                        "Shiftform engine demo: the turret shoots the drones down", 28.f);
  Button* close = UiFactory::CreateButton(banner->gameObject(), "CloseDemo", {1100.f, 12.f, 160.f, 40.f}, "CLOSE",
                                          {0.6f, 0.16f, 0.14f, 1.f});
  // The click handler is found by name on the component added here, so "CloseDemo" has to stay in
  // step with closedemo's method.
  close->onClick.AddCall(banner->gameObject()->AddComponent<closedemo>(), "CloseDemo");

  // A template rather than a scene object: the hangar makes the flying drones from it. Tag,
  // component and mesh set here are what each copy starts with.
  GameObject* drone = w.CreateTemplate("Drone");
  drone->setTag("Drone");
  drone->AddComponent<DemoDrone>();
  AddMesh(drone, Primitive::Sphere, {0.95f, 0.55f, 0.15f, 1.f}, Vec3(1.2f));

  GameObject* hangar = w.Create("Hangar");
  hangar->transform()->setPosition({8.f, 1.5f, 0.f});
  hangar->AddComponent<DemoHangar>()->droneTemplate = drone;
  AddMesh(hangar, Primitive::Box, {0.55f, 0.58f, 0.62f, 1.f}, {4.f, 3.f, 6.f});

  GameObject* sight = w.Create("Sight");
  sight->transform()->setPosition({0.f, 3.f, 0.f});
  AddMesh(sight, Primitive::Box, {1.f, 0.2f, 0.2f, 1.f}, {1.8f, 0.08f, 1.8f});
  GameObject* turret = w.Create("Turret");
  turret->transform()->setPosition({0.f, 1.f, 0.f});
  // The sight is created before the turret so that its follow component can be handed over here.
  turret->AddComponent<DemoTurret>()->sight = sight->AddComponent<SmoothFollow222>();
  AddMesh(turret, Primitive::Cylinder, {0.2f, 0.45f, 0.85f, 1.f}, {1.6f, 2.f, 1.6f});
  GameObject* barrel = w.Create("Barrel", turret);
  barrel->transform()->setLocalPosition({0.f, 0.6f, 0.8f});
  AddMesh(barrel, Primitive::Box, {0.15f, 0.2f, 0.3f, 1.f}, {0.25f, 0.25f, 1.2f});
}

}  // namespace

sf::Vec4 DemoBannerColour() { return {0.10f, 0.16f, 0.30f, 1.f}; }

void RegisterDemoScene() { World::RegisterScene(100, "Demo", BuildDemo); }

}  // namespace content
