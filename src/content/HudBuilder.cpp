/*
 * Builds the gameplay scene's interface in code and hands its pieces to the level manager.
 * BuildHud makes the canvas and then runs one builder per group of controls or panels; these store
 * what they make in the manager's fields or in HudParts. Small helpers turn a rectangle, a label
 * and an operation name into a panel, button or touch zone, so the builders read much like layout
 * tables. Positions are in a 1280 by 720 design frame, and a child's rectangle is measured from
 * its parent's corner. Order matters: the HUD panel must exist before its notice, and touch zones
 * get their index from the order of creation.
 */
#include "content/HudBuilder.h"

#include <string>
#include <vector>

#include "content/AdPlaces.h"
#include "content/SceneParts.h"
#include "content/SettingsScreen.h"
#include "frontend/MenuPanelBuilder.h"
#include "level/CompletePanelScript.h"
#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputBindings.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchOnlyControls.h"
#include "platform/input/TouchZone.h"
#include "platform/kits/TypewriterText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

namespace {

const Vec4 kCard = Rgb(0.05f, 0.07f, 0.11f, 0.82f);
const Vec4 kDim = Rgb(0.f, 0.f, 0.f, 0.55f);
const Vec4 kBlue = Rgb(0.16f, 0.46f, 0.9f);
const Vec4 kGreen = Rgb(0.16f, 0.66f, 0.32f);
const Vec4 kRed = Rgb(0.8f, 0.2f, 0.18f);
const Vec4 kGrey = Rgb(0.3f, 0.33f, 0.38f);
const Vec4 kGold = Rgb(1.f, 0.8f, 0.25f);
const Vec4 kWhite = Rgb(1.f, 1.f, 1.f);
const Vec4 kSoft = Rgb(0.75f, 0.8f, 0.88f);

// The buttons a desktop player clicks stay on the screen whatever the input: a column under the
// minimap and a row at the bottom left, each labelled with its key. Sticks, pedals and fire zones
// are for touch screens only (TouchOnlyControls).
constexpr float kColumnX = 1110.f, kColumnW = 150.f, kColumnH = 44.f;
// Row 0 ends at 232 + 44 = 276, which leaves a gap of 6 before row 1 at 282. A taller kColumnH
// needs kRow1 moved as well.
constexpr float kRow0 = 232.f, kRow1 = 282.f;
constexpr float kBottomY = 640.f, kBottomW = 90.f, kBottomH = 48.f;
DesignRect Column(float y) { return {kColumnX, y, kColumnW, kColumnH}; }
// Slots are 90 wide with a gap of 10, so slots 0, 1 and 2 start at x 280, 380 and 480. The row
// begins to the right of the move stick, which ends at x 250.
DesignRect Bottom(int slot) { return {280.f + slot * (kBottomW + 10.f), kBottomY, kBottomW, kBottomH}; }
// "CAR" with the key "E" gives "CAR  [E]".
std::string WithKey(const std::string& label, const std::string& key) { return label + "  [" + key + "]"; }

// A bare grouping object with a rectangle and no image of its own. `parent` supplies the world, so
// it must not be null. Control layers pass false for `active` and stay hidden until something
// switches them on.
GameObject* Container(GameObject* parent, const std::string& name, const DesignRect& r, bool active = true) {
  GameObject* o = parent->world()->Create(name, parent);
  o->setLayer(5);
  o->AddComponent<RectTransform>()->SetRect(r.x, r.y, r.width, r.height);
  o->SetActive(active);
  return o;
}

// Returns the Image rather than its object, so that a caller can still adjust it, as the level
// name's strip does with its corner radius.
Image* Card(GameObject* parent, const std::string& name, const DesignRect& r, const Vec4& color = kCard) {
  Image* img = UiFactory::CreatePanel(parent, name, r, color);
  img->cornerRadius = 14.f;
  return img;
}

Text* Label(GameObject* parent, const std::string& name, const DesignRect& r, const std::string& text, float size,
            const Vec4& color = kWhite, TextAlign align = TextAlign::MiddleCenter) {
  return UiFactory::CreateText(parent, name, r, text, size, color, align);
}

// The click is bound by operation name, a plain string, so a misspelt name still compiles. With a
// null manager or an empty name nothing is bound; the settings and rate buttons use this and get
// their click actions separately.
Button* Btn(GameObject* parent, const std::string& name, const DesignRect& r, const std::string& label, MyGameManager* gm,
            const std::string& op, const Vec4& color = kBlue) {
  Button* b = UiFactory::CreateButton(parent, name, r, label, color);
  if (gm && !op.empty()) b->onClick.AddCall(gm, op);
  return b;
}

// A full-screen dimmer with a centred card, for the pause and end panels.
GameObject* Modal(GameObject* canvas, const std::string& name, float w, float h, const std::string& title,
                  const Vec4& titleColor, GameObject** cardOut) {
  // The dimmer covers the whole frame and is the object to show or hide. The card is its child and
  // goes back through `cardOut`, as the parent for the panel's contents.
  GameObject* panel = UiFactory::CreatePanel(canvas, name, DesignRect::Frame(), kDim)->gameObject();
  // For the pause panel, 420 by 434, the card's corner lands at x (1280 - 420) / 2 = 430 and y
  // (720 - 434) / 2 = 143.
  GameObject* card = Card(panel, "Card", {(1280.f - w) * 0.5f, (720.f - h) * 0.5f, w, h})->gameObject();
  Label(card, "Title", {0.f, 18.f, w, 56.f}, title, 44.f, titleColor);
  panel->SetActive(false);
  *cardOut = card;
  return panel;
}

// A touch zone on `parent`; listed in `tc` (its next index) when one is given.
TouchZone* Zone(TouchController* tc, GameObject* parent, const std::string& name, const DesignRect& r, const std::string& label,
                bool round) {
  // Sticks and fire pads are see-through discs; the square keys read as buttons over the bright sky.
  Image* img = UiFactory::CreatePanel(parent, name, r, round ? Rgb(1.f, 1.f, 1.f, 0.18f) : Shade(kGrey, 1.f) * Vec4(1.f, 1.f, 1.f, 0.85f));
  // Half the width as corner radius turns a square rectangle into a disc: 130 wide gives a radius
  // of 65. Round zones should therefore be given equal width and height.
  img->cornerRadius = round ? r.width * 0.5f : 12.f;
  if (!label.empty()) Label(img->gameObject(), "Label", {0.f, 0.f, r.width, r.height}, label, round ? 20.f : 18.f, Rgb(1.f, 1.f, 1.f, 0.9f));
  if (round) {
    // The knob is centred, since 0.35 + 0.3 + 0.35 makes the full width. On a 200-unit stick it
    // starts at 70 and is 60 wide, with a radius of 30.
    Image* knob = UiFactory::CreatePanel(img->gameObject(), "Knob", {r.width * 0.35f, r.height * 0.35f, r.width * 0.3f, r.height * 0.3f},
                                         Rgb(1.f, 1.f, 1.f, 0.35f));
    knob->cornerRadius = r.width * 0.15f;
    // The knob lies over the zone's own image and must not take the touches meant for it.
    knob->raycastTarget = false;
  }
  auto* z = img->gameObject()->AddComponent<TouchZone>();
  // The index is nothing but the order of these calls. Adding, removing or moving a zone in a
  // layer shifts the index of each zone after it.
  if (tc) tc->zones.push_back(z);
  return z;
}

// Puts the zone on the controller's own object, so here `tc` must not be null, unlike in the
// overload above.
TouchZone* Zone(TouchController* tc, const std::string& name, const DesignRect& r, const std::string& label, bool round) {
  return Zone(tc, tc->gameObject(), name, r, label, round);
}

TouchZone* Stick(TouchController* tc, const std::string& name, const DesignRect& r, const char* x, const char* y,
                 const std::string& label) {
  TouchZone* z = Zone(tc, name, r, label, true);
  z->axisX = x;
  z->axisY = y;
  // The stick radius is a little less than the disc's: a 200-unit stick gets 80, where the disc's
  // own radius is 100.
  z->stickRadius = r.width * 0.4f;
  return z;
}

// For a zone that stands for one key. Such zones have the square look; KeyCode::None is passed for
// those that only hold an index.
TouchZone* Key(TouchController* tc, const std::string& name, const DesignRect& r, KeyCode key, const std::string& label) {
  TouchZone* z = Zone(tc, name, r, label, false);
  z->key = key;
  return z;
}

// For a zone that stands for a named input button, such as "Fire1", instead of a key. An empty
// name is used where the zone only holds an index.
TouchZone* Hold(TouchController* tc, const std::string& name, const DesignRect& r, const char* button,
                const std::string& label, bool round) {
  TouchZone* z = Zone(tc, name, r, label, round);
  z->button = button;
  return z;
}

// A button that its key clicks too.
Button* KeyBtn(GameObject* parent, const std::string& name, const DesignRect& r, const std::string& label, KeyCode key,
               const std::string& keyLabel, MyGameManager* gm, const std::string& op, const Vec4& color) {
  Button* b = Btn(parent, name, r, WithKey(label, keyLabel), gm, op, color);
  // With KeyCode::None the label still names a key but no shortcut is added. That suits a key that
  // is handled elsewhere, which would otherwise act twice on one press.
  if (key != KeyCode::None) b->gameObject()->AddComponent<ButtonShortcut>()->key = key;
  return b;
}

// The HUD's weapon switch (robot) and landing button (flying car) share the top of the column.
void BuildFormButtons(GameObject* hud, MyGameManager* gm) {
  // The weapon key is the second fire's first key, which swaps the flying car's gun as well.
  const std::string weaponKey = InputBindings::KeyLabel("Fire2");
  const InputBinding* fire2 = InputBindings::Find("Fire2");
  // Falls back to KeyCode::None in three cases: there is no "Fire2" binding, the binding lists no
  // keys, or its first key's name is not recognised. KeyBtn then makes a button that can be
  // clicked but has no shortcut.
  const KeyCode weaponCode = fire2 && !fire2->keys.empty() ? KeyFromName(fire2->keys.front()).value_or(KeyCode::None) : KeyCode::None;
  gm->SweatchWeaponButton = KeyBtn(hud, "btnSwitchWeapon", Column(kRow0), "WEAPON", weaponCode, weaponKey, gm,
                                   "switchWeapons", kGrey)->gameObject();
  // "t" is the manager's own landing key; the button only names the key that drives it.
  gm->FlyCarButton = KeyBtn(hud, "btnLand", Column(kRow0), "LAND", KeyCode::None, InputBindings::KeyLabel("t"), gm, "FlyCarToCar", kGreen)->gameObject();
  // Both buttons fill the same rectangle, so just one of them should be active at a time. The
  // weapon button is the one that starts out shown.
  gm->FlyCarButton->SetActive(false);
}

// Creates the panel that holds the status card, clock, level name, pause and form buttons. It sets
// gm->GamePlayPanel, which BuildHud reads straight afterwards.
void BuildHudPanel(GameObject* canvas, MyGameManager* gm, HudParts& out) {
  GameObject* hud = Container(canvas, "GamePlayPanel", DesignRect::Frame());
  gm->GamePlayPanel = hud;

  GameObject* status = Card(hud, "Status", {20.f, 18.f, 340.f, 122.f})->gameObject();
  Label(status, "HP label", {14.f, 12.f, 50.f, 26.f}, "HP", 22.f, kGold, TextAlign::MiddleLeft);
  Slider* health = UiFactory::CreateSlider(status, "Health", {64.f, 14.f, 258.f, 22.f}, 0.f, 700.f, 700.f);
  // The slider serves as a plain health bar: the player can't drag it and its handle is hidden.
  // Fill and handle are each tested for null before they are touched.
  health->interactable = false;
  if (health->fill) health->fill->color = Rgb(0.3f, 0.85f, 0.35f);
  if (health->handle) health->handle->gameObject()->SetActive(false);
  gm->PlayerHSlider = health;
  Label(status, "Robots label", {14.f, 50.f, 180.f, 30.f}, "ENEMY ROBOTS", 20.f, kSoft, TextAlign::MiddleLeft);
  gm->RoboEnmyTxt = Label(status, "RoboEnemies", {200.f, 50.f, 122.f, 30.f}, "0/0", 26.f, kWhite, TextAlign::MiddleRight);
  Label(status, "Drones label", {14.f, 84.f, 180.f, 30.f}, "ENEMY DRONES", 20.f, kSoft, TextAlign::MiddleLeft);
  gm->FlyEnmyTxt = Label(status, "FlyEnemies", {200.f, 84.f, 122.f, 30.f}, "0/0", 26.f, kWhite, TextAlign::MiddleRight);

  GameObject* clock = Card(hud, "Clock", {555.f, 14.f, 170.f, 62.f})->gameObject();
  gm->TimeForGame = Label(clock, "Timer", {0.f, 0.f, 170.f, 62.f}, "00:00", 40.f, kWhite);
  // The mission's name sits on its own dark strip: bare, it is lost over bright buildings.
  Card(hud, "LevelNameBacking", {450.f, 80.f, 380.f, 30.f})->cornerRadius = 10.f;
  // The text box spans x 440 to 840 and the strip behind it 450 to 830, so both are centred on
  // 640. The text starts empty, and the caller gets it through `out` to fill in.
  out.levelTitle = Label(hud, "LevelName", {440.f, 80.f, 400.f, 30.f}, "", 20.f, kWhite);

  gm->btnPauseO = Btn(hud, "btnPause", {978.f, 20.f, 64.f, 64.f}, "II", gm, "btn_pause", kGrey)->gameObject();
  BuildFormButtons(hud, gm);
}

// The notice the play area shows near its edge: high in the middle, clear of the timer and the
// controls, readable over sky and buildings alike.
GameObject* BuildTurnBackNotice(GameObject* hud) {
  // Centred on x 640 (390 + 500 / 2). It starts at y 150, below the level name's strip, which ends
  // at 110.
  GameObject* card = Card(hud, "TurnBack", {390.f, 150.f, 500.f, 104.f}, Rgb(0.35f, 0.04f, 0.03f, 0.85f))->gameObject();
  Label(card, "Title", {0.f, 8.f, 500.f, 54.f}, "TURN BACK", 46.f, Rgb(1.f, 0.86f, 0.3f));
  Label(card, "Hint", {0.f, 62.f, 500.f, 32.f}, "You are leaving the city", 22.f, kWhite);
  // Hidden from the start; the object is returned so that other code can switch it on and off.
  card->SetActive(false);
  return card;
}

// Creates the robot's zones in the index order given in the header, 0 to 7. Zones that only a
// touch player needs are also added to `touchOnly`; the buttons for desktop players must stay out
// of that list.
void BuildRobotControls(GameObject* layerRoot, MyGameManager* gm, std::vector<Ref<GameObject>>& touchOnly) {
  GameObject* layer = Container(layerRoot, "TransGamePlay", DesignRect::Frame(), false);
  auto* tc = layer->AddComponent<TouchController>();
  layer->AddComponent<TouchLayer>();
  touchOnly.push_back(Stick(tc, "MoveStick", {50.f, 470.f, 200.f, 200.f}, "Horizontal", "Vertical", "MOVE")->gameObject());
  TouchZone* flyFire = Hold(tc, "FlyFire", {1120.f, 560.f, 130.f, 130.f}, "Fire1", "FIRE", true);
  // Index 1 belongs to the flying car, so on this layer the zone just holds the place. It has the
  // same rectangle as the robot's own fire zone at index 2, and without its graphic the two discs
  // don't show on top of each other.
  flyFire->SetGraphicVisible(false);
  touchOnly.push_back(flyFire->gameObject());
  // The weapon set fires while "Fire1" is held (pressed in one frame, let go in a later one).
  touchOnly.push_back(Hold(tc, "Fire", {1120.f, 560.f, 130.f, 130.f}, "Fire1", "FIRE", true)->gameObject());
  Key(tc, "Transform", Column(kRow1), KeyCode::E, WithKey("CAR", InputBindings::KeyLabel("e")));
  TouchZone* view = Key(tc, "View", Column(kRow1), KeyCode::C, "VIEW");
  // Index 4 is the flight view. It shares the second column row with the CAR button, so its
  // graphic must be off here or it would cover that button's label.
  view->SetGraphicVisible(false);
  touchOnly.push_back(view->gameObject());
  touchOnly.push_back(Stick(tc, "LookStick", {1040.f, 340.f, 200.f, 200.f}, "Mouse X", "Mouse Y", "LOOK")->gameObject());
  Key(tc, "FirstPerson", Bottom(0), KeyCode::Alpha1, WithKey("1ST", InputBindings::KeyLabel("1")));
  Key(tc, "ThirdPerson", Bottom(1), KeyCode::Alpha2, WithKey("3RD", InputBindings::KeyLabel("2")));
  // The orbit view is outside the shared layout: shown whenever the robot's controls are.
  TouchZone* orbit = Zone(nullptr, layer, "Orbit", Bottom(2), WithKey("ORBIT", InputBindings::KeyLabel("3")), false);
  // A null controller keeps this zone out of the index list. The key is set by hand because Key()
  // would have listed the zone, at index 8.
  orbit->key = KeyCode::Alpha3;
  gm->TransGamePlay = layer;
}

// Mirrors the robot's layer index for index, with the roles of the placeholders swapped: here 2, 3
// and 7 are hidden, while 1, 4 and 6 do the work. Change the order in one builder and the other
// must follow.
void BuildAirControls(GameObject* layerRoot, MyGameManager* gm, std::vector<Ref<GameObject>>& touchOnly) {
  GameObject* layer = Container(layerRoot, "AirGamePlay", DesignRect::Frame(), false);
  auto* tc = layer->AddComponent<TouchController>();
  layer->AddComponent<TouchLayer>();
  touchOnly.push_back(Stick(tc, "FlightStick", {50.f, 470.f, 200.f, 200.f}, "Horizontal", "Vertical", "TURN / SPEED")->gameObject());
  touchOnly.push_back(Hold(tc, "Fire", {1120.f, 560.f, 130.f, 130.f}, "Fire1", "FIRE", true)->gameObject());
  // Slots 2 and 3 of the shared layout belong to the robot; the flying car keeps them hidden.
  TouchZone* robotFire = Hold(tc, "RobotFire", {1120.f, 560.f, 130.f, 130.f}, "", "", true);
  // Created with no button name and no label, purely so that the zones after it keep their index.
  robotFire->SetGraphicVisible(false);
  touchOnly.push_back(robotFire->gameObject());
  TouchZone* transform = Key(tc, "Transform", Column(kRow1), KeyCode::None, "");
  transform->SetGraphicVisible(false);
  // This zone lies exactly under the visible VIEW button. It has no key, and key emulation is off
  // as well, so that a touch there doesn't also act as a transform key.
  transform->SetKeyEmulation(false);
  touchOnly.push_back(transform->gameObject());
  Key(tc, "View", Column(kRow1), KeyCode::C, WithKey("VIEW", InputBindings::KeyLabel("c")));
  touchOnly.push_back(Stick(tc, "LookStick", {1040.f, 340.f, 200.f, 200.f}, "Mouse X", "Mouse Y", "PITCH / ROLL")->gameObject());
  // Uses the "Fire2" input button, whose first key is also the shortcut of the HUD's WEAPON
  // button. It stays out of `touchOnly` because desktop players click it too.
  Hold(tc, "NextWeapon", Bottom(0), "Fire2", WithKey("GUN", InputBindings::KeyLabel("Fire2")), false);
  // Slot 7 is the robot's third-person view; landing is the HUD's LAND button (or T).
  TouchZone* spare = Key(tc, "Spare", Bottom(1), KeyCode::None, "");
  spare->SetGraphicVisible(false);
  touchOnly.push_back(spare->gameObject());
  gm->AirGamePlay = layer;
}

// The car's zones lie outside the shared index layout: 0 and 1 steer, 2 brakes and 3 accelerates.
// There are two nested containers, and the inner one starts active, so switching on CarCanvas is
// enough to show the controls, while CarPanel can be hidden on its own.
void BuildCarControls(GameObject* canvas, MyGameManager* gm, std::vector<Ref<GameObject>>& touchOnly) {
  GameObject* layer = Container(canvas, "CarCanvas", DesignRect::Frame(), false);
  GameObject* panel = Container(layer, "CarPanel", DesignRect::Frame());
  auto* tc = panel->AddComponent<TouchController>();
  touchOnly.push_back(Hold(tc, "SteerLeft", {40.f, 560.f, 120.f, 120.f}, "SteerLeft", "<", true)->gameObject());
  touchOnly.push_back(Hold(tc, "SteerRight", {180.f, 560.f, 120.f, 120.f}, "SteerRight", ">", true)->gameObject());
  touchOnly.push_back(Hold(tc, "Brake", {990.f, 590.f, 110.f, 100.f}, "Brake", "BRAKE", false)->gameObject());
  // Both pedals end on the same line: 540 + 150 and 590 + 100 are each 690.
  touchOnly.push_back(Hold(tc, "Accelerate", {1120.f, 540.f, 130.f, 150.f}, "Accelerate", "GAS", false)->gameObject());
  // E and T belong to the robot and the flying car; the car's two buttons get keys of their own.
  KeyBtn(panel, "btnToRobot", Column(kRow0), "ROBOT", KeyCode::R, InputBindings::KeyLabel("r"), gm, "btnCarToTransformer", kBlue);
  KeyBtn(panel, "btnFly", Column(kRow1), "FLY", KeyCode::F, InputBindings::KeyLabel("f"), gm, "CarToFlyCar", kGreen);
  gm->CarCanvas = layer;
  gm->CarPanel = panel;
}

// The first flight's lessons: the desktop keys and mouse first, then the touch screen's sticks.
std::string FlightTutorialText() {
  // The look button and the two fire entries are read from the bindings, so they follow a change
  // there. W, S, A, D, C and T are written into the text and must be edited by hand if those
  // controls change.
  const std::string look = InputBindings::MouseName(InputBindings::kLookButton);
  return "W / S: faster, slower.   A / D: turn.\n"
         "Hold the " + look + " and move the mouse: pitch and roll.\n"
         "Fire: " + InputBindings::KeyboardText("Fire1") + ".\n"
         "Next gun: " + InputBindings::KeyboardText("Fire2") + ".\n"
         "C: camera view.   T or LAND: drive again, or come down onto a green-lit pad.\n"
         "On a touch screen: left stick to turn and speed, right stick to pitch and roll.";
}

void BuildPanels(GameObject* canvas, MyGameManager* gm, HudParts& out) {
  // One variable serves all the modal panels, and each Modal call overwrites it. A panel's
  // contents must therefore be added before the next Modal call, or they land on the wrong card.
  GameObject* card = nullptr;
  gm->pausePanel = Modal(canvas, "PausePanel", 420.f, 434.f, "PAUSED", kWhite, &card);
  Btn(card, "btnResume", {60.f, 100.f, 300.f, 62.f}, "RESUME", gm, "btn_resume", kGreen);
  Btn(card, "btnRestart", {60.f, 180.f, 300.f, 56.f}, "RESTART", gm, "btn_Replay", kBlue);
  // The empty operation name leaves the click unbound; Closes and Opens below give it its two
  // effects.
  Button* settingsButton = Btn(card, "btnSettings", {60.f, 254.f, 300.f, 56.f}, "SETTINGS", gm, "", kBlue);
  Btn(card, "btnMenu", {60.f, 328.f, 300.f, 56.f}, "MAIN MENU", gm, "btn_MainMenu", kGrey);
  PlaceAdCaller(gm->pausePanel.get(), Adscaller_VNX::AdLocation::Pause);
  BuildNativeAdPanel(gm->pausePanel.get(), {880.f, 240.f, 360.f, 360.f});  // below the minimap

  // The settings screen over the pause panel: the level stays paused under it, its Back returns
  // to the pause panel.
  MenuPanelBuilder ui(canvas);
  SettingsClicks clicks;
  // front() on an empty list is undefined, so without clips the click sound keeps its default.
  if (!gm->BtnClickClip.empty()) clicks.buttonClicksound = gm->BtnClickClip.front();
  GameObject* settings = BuildSettingsScreen(ui, gm->pausePanel.get(), clicks);
  MenuPanelBuilder::Closes(settingsButton, gm->pausePanel.get());
  // The settings screen can be opened only after it has been built, so this stands apart from the
  // button's creation. One click closes the pause panel and opens the settings.
  MenuPanelBuilder::Opens(settingsButton, settings);

  // A plain card instead of a Modal, so the scene is not dimmed behind the briefing. It takes the
  // lower left, x 40 to 640 and y 400 to 680.
  GameObject* brief = Card(canvas, "InstructionPanel", {40.f, 400.f, 600.f, 280.f})->gameObject();
  out.briefingTitle = Label(brief, "Title", {24.f, 16.f, 552.f, 40.f}, "MISSION", 30.f, kGold, TextAlign::MiddleLeft);
  Text* objective = Label(brief, "Objective", {24.f, 64.f, 552.f, 130.f}, "", 22.f, kWhite, TextAlign::UpperLeft);
  auto* typewriter = objective->gameObject()->AddComponent<TypewriterText>();
  // At 45 letters per second, an objective of 90 letters takes two seconds to appear.
  typewriter->lettersPerSecond = 45.f;
  Btn(brief, "btn_Done", {376.f, 206.f, 200.f, 56.f}, "READY", gm, "btn_Done", kGreen);
  brief->SetActive(false);
  gm->InstructionPanel = brief;

  gm->TutorialPanel = Modal(canvas, "TutorialPanel", 700.f, 440.f, "FLYING CAR", kGold, &card);
  Label(card, "Lines", {40.f, 84.f, 620.f, 260.f}, FlightTutorialText(), 20.f, kWhite, TextAlign::UpperLeft);
  Btn(card, "btnGotIt", {250.f, 360.f, 200.f, 56.f}, "GOT IT", gm, "DeActiveTutorialPanel", kGreen);

  gm->LevelComplete = Modal(canvas, "LevelComplete", 560.f, 470.f, "MISSION COMPLETE", kGold, &card);
  // The script sits on the panel itself, not on the card, and is given the three value texts
  // created below. Their "00:00" and "0" are only starting values.
  auto* complete = gm->LevelComplete->AddComponent<CompletePanelScript>();
  PlaceAdCaller(gm->LevelComplete.get(), Adscaller_VNX::AdLocation::GameEnd);
  Label(card, "Time label", {60.f, 96.f, 200.f, 40.f}, "TIME", 24.f, kSoft, TextAlign::MiddleLeft);
  complete->RemTime = Label(card, "Time", {260.f, 96.f, 240.f, 40.f}, "00:00", 30.f, kWhite, TextAlign::MiddleRight);
  Label(card, "Coins label", {60.f, 142.f, 200.f, 40.f}, "COINS", 24.f, kSoft, TextAlign::MiddleLeft);
  complete->TotalCoins = Label(card, "Coins", {260.f, 142.f, 240.f, 40.f}, "0", 30.f, kGold, TextAlign::MiddleRight);
  Label(card, "Score label", {60.f, 188.f, 200.f, 40.f}, "SCORE", 24.f, kSoft, TextAlign::MiddleLeft);
  complete->field = Label(card, "Score", {260.f, 188.f, 240.f, 40.f}, "0", 30.f, kWhite, TextAlign::MiddleRight);
  complete->targetScore = 500.f;
  gm->nextButton = Btn(card, "btnNext", {60.f, 250.f, 440.f, 60.f}, "NEXT MISSION", gm, "btn_Next", kGreen)->gameObject();
  Btn(card, "btnReplay", {60.f, 322.f, 212.f, 52.f}, "REPLAY", gm, "btn_Replay", kBlue);
  Btn(card, "btnMenu", {288.f, 322.f, 212.f, 52.f}, "MAIN MENU", gm, "btn_MainMenu", kGrey);
  // Made with no manager and no operation, so Btn binds nothing. Its listener needs the rate-us
  // panel, which is created further down, and is added at the end of this function.
  Button* rate = Btn(card, "btnRateUs", {60.f, 390.f, 440.f, 50.f}, "RATE SHIFTFORM", nullptr, "", Rgb(0.85f, 0.55f, 0.1f));

  gm->GameOver = Modal(canvas, "GameOver", 520.f, 400.f, "MISSION FAILED", kRed, &card);
  PlaceAdCaller(gm->GameOver.get(), Adscaller_VNX::AdLocation::GameEnd);
  // The reason starts as the robot's destruction. The manager gets the text object, so another
  // reason can be shown in the same place.
  gm->GameOverReason = Label(card, "Hint", {40.f, 86.f, 440.f, 40.f}, MyGameManager::kRobotDestroyed, 22.f, kSoft);
  Btn(card, "btnReplay", {60.f, 140.f, 400.f, 58.f}, "TRY AGAIN", gm, "btn_Replay", kGreen);
  gm->btnSkip = Btn(card, "btnSkip", {60.f, 212.f, 400.f, 54.f}, "SKIP MISSION (WATCH VIDEO)", gm, "btn_Skip",
                    Rgb(0.85f, 0.55f, 0.1f))->gameObject();
  Btn(card, "btnMenu", {60.f, 280.f, 400.f, 54.f}, "MAIN MENU", gm, "btn_MainMenu", kGrey);

  // The free mode's end: usually the clock, but the robot may be destroyed first.
  gm->TimeUpPanel = Modal(canvas, "TimeUpPanel", 520.f, 330.f, "RIDE OVER", kGold, &card);
  PlaceAdCaller(gm->TimeUpPanel.get(), Adscaller_VNX::AdLocation::GameEnd);
  gm->TimeUpReason = Label(card, "Hint", {40.f, 86.f, 440.f, 40.f}, MyGameManager::kTimeRanOut, 22.f, kSoft);
  Btn(card, "btnReplay", {60.f, 140.f, 400.f, 58.f}, "PLAY AGAIN", gm, "btn_Replay", kGreen);
  Btn(card, "btnMenu", {60.f, 212.f, 400.f, 54.f}, "MAIN MENU", gm, "btn_MainMenu", kGrey);

  gm->RateUsPanel = Modal(canvas, "RateUsPanel", 520.f, 300.f, "ENJOYING SHIFTFORM?", kGold, &card);
  Label(card, "Ask", {40.f, 86.f, 440.f, 60.f}, "A rating in the store helps us build more missions.", 22.f, kSoft);
  Btn(card, "btnRate", {60.f, 160.f, 190.f, 58.f}, "RATE NOW", gm, "btn_Rate", kGreen);
  Btn(card, "btnLater", {270.f, 160.f, 190.f, 58.f}, "LATER", gm, "btnRateLatter", kGrey);

  // "Rate" on the complete panel swaps it for the rate-us panel.
  Ref<GameObject> completePanel = gm->LevelComplete.get(), ratePanel = gm->RateUsPanel.get();
  // The handles are captured by value, since this function's locals are gone by the time of a
  // click. Each one is tested before use, so an empty handle is skipped.
  rate->onClick.AddListener([completePanel, ratePanel] {
    if (completePanel) completePanel->SetActive(false);
    if (ratePanel) ratePanel->SetActive(true);
  });
}

}  // namespace

// `gm` is dereferenced throughout and must not be null. The returned pointers refer to objects in
// the world's scene; HudParts merely points at them.
HudParts BuildHud(World& world, MyGameManager* gm) {
  HudParts out;
  GameObject* canvas = UiFactory::CreateCanvas(world, "GameCanvas", 0);
  out.canvas = canvas;
  BuildHudPanel(canvas, gm, out);
  // Relies on BuildHudPanel having just set GamePlayPanel. The notice is a child of that panel, so
  // it belongs to the HUD and not to the canvas directly.
  out.turnBackNotice = BuildTurnBackNotice(gm->GamePlayPanel.get());
  GameObject* touch = Container(canvas, "TouchControls", DesignRect::Frame());
  gm->TouchControls = touch;
  // A single list on the canvas collects the touch-only zones of all three layers; the builders
  // append to it by reference.
  auto* touchOnly = canvas->AddComponent<TouchOnlyControls>();
  BuildRobotControls(touch, gm, touchOnly->objects);
  BuildAirControls(touch, gm, touchOnly->objects);
  // The car's layer goes directly on the canvas, not under TouchControls, so switching that
  // container off leaves the car's buttons alone.
  BuildCarControls(canvas, gm, touchOnly->objects);
  BuildPanels(canvas, gm, out);
  return out;
}

}  // namespace content
