/*
 * Builds the two ad trial scenes in code and registers their builders. Each builder makes a
 * camera, a canvas and one test component first, because the button columns need that component as
 * their target. It then makes the panels, puts ad callers on those that stand for an ad place, and
 * last stores the panels in the test component's fields.
 */
#include "content/AdTrialScenes.h"

#include "ads/Adscaller_VNX.h"
#include "content/AdPlaces.h"
#include "content/PersistentObjects.h"
#include "frontend/AdsTest_Brasswick.h"
#include "frontend/DestroyAdsLoadPannel.h"
#include "frontend/GamePlayTest_Brasswick.h"
#include "frontend/MenuPanelBuilder.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

using namespace sf;

namespace content {

namespace {

// Centres a button column on the 1280 wide canvas: a button 400 wide would start at 440.
constexpr float kColumnX = (1280.f - MenuPanelBuilder::kButtonWidth) / 2.f;

// Shares its name with the component, which it hides inside this namespace; hence the sf:: in the
// AddComponent call.
void Camera(World& w) {
  GameObject* cam = w.Create("Main Camera");
  cam->AddComponent<sf::Camera>()->backgroundColor = {0.06f, 0.08f, 0.13f};
  cam->AddComponent<AudioListener>();
}

}  // namespace

void BuildAdsTestScene(World& w) {
  Camera(w);
  GameObject* canvas = MenuPanelBuilder::Canvas(w, "AdsTestCanvas");
  MenuPanelBuilder ui(canvas);
  // The component sits on an object of its own rather than on a panel, so hiding a panel does not
  // switch it off.
  auto* test = w.Create("AdsTest_Brasswick")->AddComponent<AdsTest_Brasswick>();

  GameObject* menu = ui.Screen("MainMenuPannel", "AD TRIAL: MAIN MENU", true);
  ui.Label(menu, "Place", {0.f, 120.f, 1280.f, 40.f}, "Each visit of this panel runs the main menu's ad rule.");
  ui.Column(menu, kColumnX, 220.f, {{"BtnSelection", "SELECTION"}, {"BtnGamePlay", "TRIAL LEVEL"}}, test);

  GameObject* selection = ui.Screen("selectionPannel", "AD TRIAL: SELECTION");
  ui.Label(selection, "Place", {0.f, 120.f, 1280.f, 40.f}, "Each visit of this panel runs the selection ad rule.");
  ui.Column(selection, kColumnX, 220.f, {{"BtnMainMenu", "MAIN MENU"}, {"BtnGamePlay", "TRIAL LEVEL"}}, test);

  PlaceAdCaller(menu, Adscaller_VNX::AdLocation::MainMenu);
  PlaceAdCaller(selection, Adscaller_VNX::AdLocation::Selection);
  test->MainMenuPannel = menu;
  test->selectionPannel = selection;
}

void BuildGamePlayTestScene(World& w) {
  Camera(w);
  GameObject* canvas = MenuPanelBuilder::Canvas(w, "GamePlayTestCanvas");
  MenuPanelBuilder ui(canvas);
  auto* test = w.Create("GamePlayTest_Brasswick")->AddComponent<GamePlayTest_Brasswick>();

  GameObject* gameOn = ui.Screen("gameOn", "AD TRIAL: LEVEL RUNNING", true);
  ui.Column(gameOn, kColumnX, 200.f,
            {{"btnPause", "PAUSE"}, {"btnGameOver", "GAME OVER"}, {"btnGameSuccess", "LEVEL COMPLETE"}}, test);

  // The three end panels differ only in name and title. Their buttons carry the same names, so the
  // test component gets the same two actions from each of them.
  auto endPanel = [&](const char* name, const char* title) {
    GameObject* panel = ui.Screen(name, title);
    ui.Column(panel, kColumnX, 240.f, {{"btnBack", "BACK TO THE LEVEL"}, {"btnBackMainMenu", "MAIN MENU"}}, test);
    return panel;
  };
  GameObject* pause = endPanel("pasuePannel", "AD TRIAL: PAUSED");
  GameObject* over = endPanel("gameOverPannel", "AD TRIAL: GAME OVER");
  GameObject* success = endPanel("gameSuccessPannel", "AD TRIAL: LEVEL COMPLETE");

  // The loading panel is shown by its own button and takes itself away 0.3 s later.
  GameObject* loading = ui.Notice(canvas, "lodingPannel", "Loading an ad...");
  loading->AddComponent<DestroyAdsLoadPannel>();
  // Fourth row of the column: the three buttons above start at y = 200, and three steps of height
  // plus gap lead just below them. The button gets no target, as Opens on the next statement gives
  // it its work.
  Button* showLoading = ui.ButtonAt(gameOn, {kColumnX, 200.f + 3 * (MenuPanelBuilder::kButtonHeight + MenuPanelBuilder::kButtonGap),
                                             MenuPanelBuilder::kButtonWidth, MenuPanelBuilder::kButtonHeight},
                                    {"ShowLoading", "LOADING PANEL"}, nullptr, MenuButtonStyle::Quiet);
  MenuPanelBuilder::Opens(showLoading, loading);

  PlaceAdCaller(pause, Adscaller_VNX::AdLocation::Pause);
  // Needs the caller that the line before has just added. Only the pause place gets the loading
  // panel; the two game-end callers are left without one.
  pause->GetComponent<Adscaller_VNX>()->AdloadP = loading;
  PlaceAdCaller(over, Adscaller_VNX::AdLocation::GameEnd);
  PlaceAdCaller(success, Adscaller_VNX::AdLocation::GameEnd);
  test->gameOn = gameOn;
  test->pasuePannel = pause;
  test->gameOverPannel = over;
  test->gameSuccessPannel = success;
  test->lodingPannel = loading;
}

// Passes on the builder functions, so registering builds no scene yet. The level's name comes from
// the test component's own constant, which keeps the two in step.
void RegisterAdTrialScenes() {
  World::RegisterScene(3, "AdsTest", WithPersistentObjects(BuildAdsTestScene));
  World::RegisterScene(4, AdsTest_Brasswick::kTrialLevelScene, WithPersistentObjects(BuildGamePlayTestScene));
}

}  // namespace content
