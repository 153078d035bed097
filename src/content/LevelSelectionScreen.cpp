#include <string>

#include "content/LevelData.h"
#include "content/SceneParts.h"
#include "content/SelectionScreens.h"
#include "frontend/LevelSelection.h"
#include "frontend/LoadingBar.h"
#include "level/MyGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace sf;

namespace content {

namespace {

const Vec4 kCard = Rgb(0.05f, 0.07f, 0.11f, 0.82f);
const Vec4 kGold = Rgb(1.f, 0.8f, 0.25f);
constexpr float kRowHeight = 112.f;
constexpr float kRowGap = 12.f;
constexpr float kListWidth = 640.f;
// One arrow press moves the list by a quarter of its scroll range.
constexpr float kScrollStep = 0.25f;

Button* Op(GameObject* parent, const std::string& name, const DesignRect& r, const std::string& label, LevelSelection* screen,
           const std::string& op, const Vec4& color) {
  Button* b = UiFactory::CreateButton(parent, name, r, label, color);
  b->onClick.AddCall(screen, op);
  return b;
}

void BuildWaitNotice(GameObject* wait) {
  if (auto* img = wait->GetComponent<Image>()) img->color = Rgb(0.03f, 0.04f, 0.07f, 0.94f);
  UiFactory::CreateText(wait, "Text", {0.f, 280.f, 1280.f, 60.f}, "PLEASE WAIT", 44.f, kGold);
  Image* track = UiFactory::CreatePanel(wait, "Bar", {340.f, 370.f, 600.f, 26.f}, Rgb(0.16f, 0.18f, 0.22f));
  track->cornerRadius = 13.f;
  Image* fill = UiFactory::CreatePanel(track->gameObject(), "Loadingimg", {0.f, 0.f, 600.f, 26.f}, Rgb(0.25f, 0.7f, 1.f));
  fill->cornerRadius = 13.f;
  fill->fillAmount = LoadingBar::kStartFill;
  auto* bar = wait->AddComponent<LoadingBar>();
  bar->Loadingimg = fill;
  bar->sceneName = MyGameManager::kGameplayScene;
  wait->SetActive(false);
}

}  // namespace

void BuildLevelSelectionScreen(World&, const SelectionPanels& p) {
  const LevelData levels = LevelData::Load();  // the list the gameplay scene plays
  GameObject* panel = p.levelSelection;
  auto* screen = panel->AddComponent<LevelSelection>();
  screen->levelSelectionPannel = panel;
  screen->GameTypePannel = p.gameType;
  screen->pleaseWaitPannel = p.pleaseWait;
  screen->MessagePannel = p.message;
  screen->LevelBasedScene = MyGameManager::kGameplayScene;
  screen->buttonClicksound = p.click;
  screen->BtnClickClip = p.click;

  UiFactory::CreateText(panel, "Title", {0.f, 24.f, 1280.f, 64.f}, "SELECT A LEVEL", 46.f, kGold);
  screen->SelectLevelText = UiFactory::CreateText(panel, "SelectLevelText", {240.f, 92.f, 800.f, 40.f}, "", 24.f,
                                                  Rgb(0.8f, 0.84f, 0.9f));
  Image* coins = UiFactory::CreatePanel(panel, "Coins", {1000.f, 24.f, 240.f, 56.f}, kCard);
  coins->cornerRadius = 12.f;
  UiFactory::CreateText(coins->gameObject(), "Label", {14.f, 0.f, 100.f, 56.f}, "COINS", 20.f, kGold, TextAlign::MiddleLeft);
  screen->TotalCoins = UiFactory::CreateText(coins->gameObject(), "TotalCoins", {100.f, 0.f, 126.f, 56.f}, "0", 30.f,
                                             Vec4(1.f), TextAlign::MiddleRight);

  const int n = static_cast<int>(levels.levels.size());
  const float contentHeight = n * (kRowHeight + kRowGap) + kRowGap;
  ScrollView* scroll = UiFactory::CreateScrollView(panel, "myscroll", {(1280.f - kListWidth) * 0.5f, 196.f, kListWidth, 400.f},
                                                   contentHeight);
  screen->myscroll = scroll;
  GameObject* content = scroll->content->gameObject();
  for (int k = 1; k <= n; ++k) {
    const LevelInfo& info = levels.levels[k - 1];
    const std::string num = std::to_string(k);
    const float y = kRowGap + (k - 1) * (kRowHeight + kRowGap);
    Button* level = UiFactory::CreateButton(content, "Level" + num, {kRowGap, y, kListWidth - 2.f * kRowGap, kRowHeight}, "",
                                            Rgb(0.16f, 0.46f, 0.9f));
    level->onClick.AddCall(screen, "SelectLevelPress", k);
    level->gameObject()->GetComponent<Image>()->cornerRadius = 14.f;
    GameObject* row = level->gameObject();
    const float w = kListWidth - 2.f * kRowGap;
    UiFactory::CreateText(row, "Number", {10.f, 0.f, 100.f, kRowHeight}, num, 64.f, Vec4(1.f));
    screen->LevelText.push_back(
        UiFactory::CreateText(row, "LevelText", {120.f, 10.f, w - 140.f, 40.f}, info.name, 30.f, Vec4(1.f), TextAlign::MiddleLeft));
    UiFactory::CreateText(row, "Objective", {120.f, 50.f, w - 140.f, 56.f}, info.objective, 15.f, Rgb(0.86f, 0.9f, 0.96f),
                          TextAlign::UpperLeft);
    screen->BtnLevels.push_back(row);

    // Over a closed level, leaving its number in sight: its lock, or (the first closed one) the
    // video that opens it.
    const DesignRect over{110.f, 0.f, w - 110.f, kRowHeight};
    Button* lock = UiFactory::CreateButton(row, "Lock", over, "LOCKED", Rgb(0.08f, 0.09f, 0.12f, 0.88f));
    lock->onClick.AddCall(screen, "btnLocked");
    lock->gameObject()->GetComponent<Image>()->cornerRadius = 14.f;
    lock->gameObject()->SetActive(false);
    screen->BtnLocked.push_back(lock->gameObject());
    Button* video = UiFactory::CreateButton(row, "Video", over, "WATCH A VIDEO TO OPEN LEVEL " + num,
                                            Rgb(0.85f, 0.55f, 0.1f, 0.94f));
    video->onClick.AddCall(screen, "VideoWatched", k);
    video->gameObject()->GetComponent<Image>()->cornerRadius = 14.f;
    video->gameObject()->SetActive(false);
    screen->BtnVideo.push_back(video->gameObject());
  }
  // The arrows' steps are negative: "up" moves the list towards its top (normalized position 1),
  // "down" towards its bottom.
  const float arrowX = (1280.f + kListWidth) * 0.5f + 20.f;
  UiFactory::CreateButton(panel, "ScrollUpButton", {arrowX, 196.f, 90.f, 70.f}, "UP", Rgb(0.3f, 0.33f, 0.38f))
      ->onClick.AddCall(screen, "ScrollUpButton", -kScrollStep);
  UiFactory::CreateButton(panel, "ScrollDownButton", {arrowX, 526.f, 90.f, 70.f}, "DOWN", Rgb(0.3f, 0.33f, 0.38f))
      ->onClick.AddCall(screen, "ScrollDownButton", -kScrollStep);
  Op(panel, "BtnBack", {40.f, 630.f, 200.f, 64.f}, "BACK", screen, "btn_back", Rgb(0.3f, 0.33f, 0.38f));

  GameObject* message = p.message;
  if (auto* img = message->GetComponent<Image>()) img->color = Rgb(0.f, 0.f, 0.f, 0.55f);
  Image* card = UiFactory::CreatePanel(message, "Card", {390.f, 290.f, 500.f, 140.f}, kCard);
  card->cornerRadius = 14.f;
  UiFactory::CreateText(card->gameObject(), "Text", {20.f, 0.f, 460.f, 140.f},
                        "LEVEL LOCKED\nWin the level before it, or watch the video on the first locked one.", 26.f, Vec4(1.f));
  message->SetActive(false);

  // The ad trigger: the ad caller of the selection place sits here.
  GameObject* ad = panel->world()->Create("Interstitial", panel);
  ad->SetActive(false);
  screen->Interstitial = ad;

  BuildWaitNotice(p.pleaseWait);
}

}  // namespace content
