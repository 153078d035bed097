#include "content/DemoScene.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace sf;

namespace content {
namespace {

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
    transform()->setPosition({orbitRadius * std::cos(r), 3.f, orbitRadius * std::sin(r)});
  }
  void ApplyDamage(const Shot& s) {
    if (hp <= 0) return;
    hp -= s.damage;
    if (hp <= 0) {
      Debug::Log("Drone " + std::to_string(number) + " destroyed at t=" + std::to_string(Time::time()).substr(0, 5) + " s");
      Destroy(gameObject());
    }
  }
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

  void Start() override { InvokeRepeating("Launch", 0.5f, interval); }
  void Launch() {
    if (launched_ >= maxDrones) {
      CancelInvoke("Launch");
      Debug::Log("Hangar is empty after " + std::to_string(launched_) + " drones");
      return;
    }
    GameObject* d = Instantiate(droneTemplate.get(), transform()->position(), math::Identity());
    auto* drone = d->GetComponent<DemoDrone>();
    drone->number = ++launched_;
    drone->orbitSpeed = Random::Range(30.f, 90.f);
    Debug::Log("Drone " + std::to_string(launched_) + " launched");
  }
  static void RegisterMethods(Methods<DemoHangar>& m) { m.Add("Launch", &DemoHangar::Launch); }

private:
  int launched_ = 0;
};

// Warms up, then fires at the first drone it finds, twice a second.
class DemoTurret : public BehaviourOf<DemoTurret> {
public:
  float warmUp = 2.f;  ///< seconds before the first shot
  int damage = 10;

  void Start() override { StartCoroutine(Fire()); }
  Co<void> Fire() {
    Debug::Log("Turret warming up");
    co_await WaitForSeconds(warmUp);
    Debug::Log("Turret online");
    for (;;) {
      if (GameObject* target = GameObject::FindWithTag("Drone")) {
        transform()->LookAt(*target->transform());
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

void BuildDemo(World& w) {
  GameObject* drone = w.CreateTemplate("Drone");
  drone->setTag("Drone");
  drone->AddComponent<DemoDrone>();

  GameObject* hangar = w.Create("Hangar");
  hangar->AddComponent<DemoHangar>()->droneTemplate = drone;

  GameObject* turret = w.Create("Turret");
  turret->transform()->setPosition({0.f, 1.f, 0.f});
  turret->AddComponent<DemoTurret>();
}

}  // namespace

void RegisterDemoScene() { World::RegisterScene(100, "Demo", BuildDemo); }

}  // namespace content
