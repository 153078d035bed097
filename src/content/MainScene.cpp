/*
 * Assembles the gameplay scene in one pass, from loaded level and rig data to the interface. The
 * order of the steps carries the dependencies: both managers come first so that later steps can
 * fill their lists, the cameras exist before the rigs that aim through them, and the levels are
 * built before the interface. The rig and level loops add one entry per item to several lists of
 * the two managers, so an index means the same rig or level in each of those lists. The player's
 * profile is read last, only to word the briefing.
 */
#include "content/MainScene.h"

#include <cctype>
#include <string>

#include "content/CityBuilder.h"
#include "content/CreatureRigs.h"
#include "content/HudBuilder.h"
#include "content/LevelContent.h"
#include "content/LevelData.h"
#include "content/PersistentObjects.h"
#include "content/RigBuilder.h"
#include "content/RigData.h"
#include "content/SceneParts.h"
#include "level/LevelStartCamera.h"
#include "level/MyGameManager.h"
#include "level/TriggerToChangeCar.h"
#include "level/levelManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/CarCamera.h"
#include "platform/kits/FlightView.h"
#include "platform/kits/MiniMap.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"
#include "platform/kits/TypewriterText.h"
#include "profile/Preferences.h"

using namespace sf;

namespace content {

namespace {

// Makes a root camera object with the lens and sky settings the scene's views share. It is
// returned inactive, and since it carries its own listener, this also keeps several listeners from
// being live at once before one view is switched on.
GameObject* CameraObject(World& w, const std::string& name, float depth, float fov) {
  GameObject* o = Node(w, nullptr, name);
  auto* cam = o->AddComponent<Camera>();
  cam->depth = depth;
  cam->fieldOfView = fov;
  // Must stay beyond the fog's end distance of 620 set in Lighting, so that distant geometry has
  // faded out before it is clipped.
  cam->farClipPlane = 900.f;
  cam->backgroundColor = {0.36f, 0.58f, 0.9f};
  cam->horizonColor = {0.8f, 0.86f, 0.93f};
  o->AddComponent<AudioListener>();
  o->SetActive(false);
  return o;
}

std::string Upper(std::string s) {
  // The detour through unsigned char matters: std::toupper is undefined for negative values, which
  // a plain char can hold for bytes above 127. Conversion goes byte by byte, so only single-byte
  // letters change case.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::shared_ptr<const AudioClip> LevelMusic() {
  // A driving minor-key loop: bass line under a short arpeggio.
  std::vector<AudioClip::Note> notes;
  const float bar[] = {110.f, 110.f, 130.81f, 146.83f, 98.f, 98.f, 116.54f, 130.81f};
  // The eight bass notes are played twice. Each becomes three notes: itself, its octave and the
  // fifth above that, so 110 Hz gives 110, 220 and 330. The lengths 0.18, 0.09 and 0.09 add up to
  // 0.36 per bass note.
  for (int rep = 0; rep < 2; ++rep)
    for (float hz : bar) {
      notes.push_back({hz, 0.18f});
      notes.push_back({hz * 2.f, 0.09f});
      notes.push_back({hz * 3.f, 0.09f});
    }
  return AudioClip::Notes("Level music", notes, 0.18f, AudioClip::Waveform::Triangle);
}

void Lighting(World& w) {
  RenderSettings& rs = RenderSettings::Of(w);
  rs.ambientLight = {0.42f, 0.45f, 0.52f};
  rs.fog.enabled = true;
  rs.fog.colour = {0.76f, 0.83f, 0.92f};
  rs.fog.start = 120.f;
  rs.fog.end = 620.f;
  rs.ground.enabled = true;
  // Slightly below zero, so that surfaces laid at height 0 do not flicker against the ground
  // plane.
  rs.ground.height = -0.02f;
  rs.ground.colour = {0.32f, 0.44f, 0.28f};
  rs.ground.lineColour = {0.3f, 0.41f, 0.26f};
  rs.ground.cellSize = 10.f;
  GameObject* sun = Node(w, nullptr, "Sun", Vec3(0.f), {48.f, -35.f, 0.f});
  auto* light = sun->AddComponent<Light>();
  light->color = {1.f, 0.95f, 0.86f};
  light->intensity = 1.1f;
}

}  // namespace

void BuildMainScene(World& w) {
  const LevelData levels = LevelData::Load();
  const RigData rigs = RigData::Load();
  Preferences* profile = Preferences::Instance();
  Lighting(w);

  // The level props start first: the manager's enemy totals must see the level's content.
  auto* lm = Node(w, nullptr, "LevelManager")->AddComponent<levelManager>();
  GameObject* gmObject = Node(w, nullptr, "GameManager");
  // The audio source goes on before the manager, so it is already on the object when the manager
  // is added.
  auto* click = gmObject->AddComponent<AudioSource>();
  click->playOnAwake = false;
  click->volume = 0.8f;
  auto* gm = gmObject->AddComponent<MyGameManager>();

  CityParts city = BuildCity(w, levels.city);
  city.root->SetActive(false);  // the manager's activation switches the environment on
  gm->Env = city.root;
  for (TriggerToChangeCar* v : city.landingVolumes) v->mGM = gm;

  // Cameras: the overview of the free mode, the intro flight, and one per form.
  gm->MainCamera = CameraObject(w, "MainCamera", 0.f, 55.f);
  gm->MainCamera->setTag("MainCamera");
  gm->MainCamera->transform()->setPosition({-40.f, 70.f, -260.f});
  gm->MainCamera->transform()->LookAt(Vec3(0.f, 0.f, -40.f));
  // The intro view has the highest depth, 5, against 0 for the overview and 1 for the three form
  // cameras.
  gm->AnimatedCamera = CameraObject(w, "AnimatedCamera", 5.f, 55.f);
  gm->AnimatedCamera->AddComponent<LevelStartCamera>();
  BuildIntroFlights(gm->AnimatedCamera.get(), levels);
  gm->TransformerCamera = CameraObject(w, "TransformerCamera", 1.f, 62.f);
  gm->CarCamera = CameraObject(w, "CarCamera", 1.f, 64.f);
  auto* chase = gm->CarCamera->AddComponent<CarCamera>();
  chase->distance = 8.f;
  chase->height = 3.2f;
  // The mask has only bit 0 set, which is layer 0; BuildPlayerRig puts the cars on layer 8,
  // outside it.
  chase->wallMask = 1u;  // only the city blocks the view, not the car itself
  gm->AirCamera = CameraObject(w, "AirCamera", 1.f, 62.f);
  gm->AirCamera->AddComponent<FlightView>();
  // Both managers hold the same two camera objects, so activating or hiding one through either
  // manager is seen by the other.
  lm->LevelOnCamera = gm->AnimatedCamera;
  lm->mainCamera = gm->MainCamera;

  // Player rigs.
  RigShared shared;
  // The robot's view and its guns both use this transform, so TransformerCamera has to exist
  // before the rig loop. The shot effect likewise comes before the two shot templates that take it
  // as an argument.
  shared.robotCamera = gm->TransformerCamera->transform();
  shared.shotEffect = BuildShotEffect(w);
  shared.robotShot = BuildShotTemplate(w, "Robot shot", Rgb(0.4f, 0.95f, 1.f), 25, 90.f, shared.shotEffect);
  shared.flyerShot = BuildShotTemplate(w, "Flyer shot", Rgb(1.f, 0.6f, 0.2f), 35, 140.f, shared.shotEffect);
  shared.shotSound = AudioClip::Noise("Shot", 0.12f, 0.35f, 0.04f, 11);
  shared.coinSound = AudioClip::Sweep("Coin", 880.f, 1760.f, 0.18f, 0.35f);
  const Vec3 freeSpawn = levels.freeMode.spawn.position;
  for (size_t i = 0; i < rigs.rigs.size(); ++i) {
    PlayerRig rig = BuildPlayerRig(w, rigs.rigs[i], static_cast<int>(i), shared);
    rig.robot->transform()->setPosition(freeSpawn);
    rig.robot->transform()->setEulerAngles({0.f, levels.freeMode.spawn.yaw, 0.f});
    // One push per list and rig keeps these lists parallel: entry i is the same rig as robot, car,
    // flyer, both transformation rigs and companion. A rig skipped in one list would shift the
    // forms against each other.
    gm->TrasformerPlayers.push_back(rig.robot);
    gm->CarPlayers.push_back(rig.carTemplate);
    gm->FlyingCars.push_back(rig.flyTemplate);
    gm->RotatingTransformer.push_back(rig.toCarRig);
    gm->RoboRotater.push_back(rig.companion);
    gm->RotatingCars.push_back(rig.toRobotRig);
    lm->Players.push_back(rig.robot);
  }
  AddCreatureRigs(w, *gm, *lm);  // the creature rigs, players after the transforming ones

  // Levels, their spawn points and the free mode.
  LevelParts parts = BuildLevels(w, levels);
  // Contents and spawns are read with the index of the level data, so BuildLevels has to deliver
  // one of each per level, in the same order.
  for (size_t i = 0; i < levels.levels.size(); ++i) {
    lm->Levels.push_back(parts.contents[i]);
    lm->spawningPoints.push_back(parts.spawns[i]);
    gm->LevelObjectiveText.push_back(levels.levels[i].objective);
    gm->TimeForEachLevel.push_back(levels.levels[i].timeLimit);
  }
  gm->totalLevels = static_cast<int>(levels.levels.size());
  gm->FreeModeLevel = parts.freeMode;
  gm->myTime = levels.freeMode.timeLimit;

  GameObject* minimap = Node(w, nullptr, "MiniMap");
  auto* map = minimap->AddComponent<MiniMap>();
  map->worldSize = 160.f;
  // On a 1280 wide layout the map starts at x 1060 and ends at 1260, leaving a margin of 20 on the
  // right as at the top.
  map->rect = {1280.f - 220.f, 20.f, 200.f, 200.f};
  gm->MiniMap = minimap;

  // Sounds: the transformation, a click, the level's music.
  gm->BtnClickClip.push_back(AudioClip::Sweep("Transform", 180.f, 720.f, 0.9f, 0.4f, AudioClip::Waveform::Saw));
  gm->BtnClickClip.push_back(AudioClip::Tone("Click", 1200.f, 0.04f, 0.3f, AudioClip::Waveform::Square));
  gm->GPSound = LevelMusic();

  HudParts hud = BuildHud(w, gm);
  // The briefing names the level about to be played (the free mode has its own text).
  const bool free = profile->GameMode() == 1;
  const int level = profile->Level();
  // Saved level numbers start at 1, so level 3 reads levels[2]. A number below 1 or past the last
  // level gives null, and the interface then keeps the texts BuildHud gave it. The pointer refers
  // into the local level data and must not be kept after this function.
  const LevelInfo* info = free ? &levels.freeMode
                               : (level >= 1 && level <= static_cast<int>(levels.levels.size()) ? &levels.levels[level - 1] : nullptr);
  if (info) {
    hud.levelTitle->text = free ? Upper(info->name) : "MISSION " + std::to_string(level) + "  " + Upper(info->name);
    hud.briefingTitle->text = hud.levelTitle->text;
    if (free)
      if (auto* tw = gm->InstructionPanel->GetComponentInChildren<TypewriterText>(true)) tw->SetText(info->objective);
  }
}

void RegisterMainScene() {
  // WithPersistentObjects only wraps the builder here; building happens when the wrapped function
  // is run.
  World::RegisterScene(2, MyGameManager::kGameplayScene, WithPersistentObjects(BuildMainScene));
}

}  // namespace content
