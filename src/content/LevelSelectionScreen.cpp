// The level selection: one row per level of data/levels.json in a scrolling list (its number,
// name and briefing; a lock or the video over a closed one), the arrows, Back, the coin balance,
// the "level locked" notice and the ad trigger.
#include <string>

#include "content/LevelData.h"
#include "content/MenuScreens.h"
#include "content/SelectionScreenParts.h"
#include "frontend/LevelSelection.h"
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

constexpr float kRowHeight = 112.f;
constexpr float kRowGap = 12.f;
constexpr float kListWidth = 640.f;
constexpr float kListTop = 196.f;
constexpr float kListHeight = 400.f;
// One arrow press moves the list by a quarter of its scroll range.
constexpr float kScrollStep = 0.25f;

}  // namespace

void BuildLevelSelectionScreen(MenuSceneParts& parts) {
  const LevelData levels = LevelData::Load();  // the list the gameplay scene plays
  MenuPanelBuilder& ui = parts.ui;
  GameObject* panel = parts.levelSelectionPannel;
  ui.Dress(panel, "SELECT A LEVEL");
  auto* screen = panel->AddComponent<LevelSelection>();
  screen->levelSelectionPannel = panel;
  screen->GameTypePannel = parts.GameTypePanel;
  screen->pleaseWaitPannel = WaitNotice(parts);
  screen->LevelBasedScene = MyGameManager::kGameplayScene;
  TakeMenuSounds(*screen, parts);
  screen->TotalCoins = ui.CoinBadge(panel, "TotalCoins");
  screen->SelectLevelText = ui.Label(panel, "SelectLevelText", {240.f, 110.f, 800.f, 50.f}, "", 26.f);

  const int n = static_cast<int>(levels.levels.size());
  ScrollView* scroll = UiFactory::CreateScrollView(panel, "myscroll", {(1280.f - kListWidth) * 0.5f, kListTop, kListWidth, kListHeight},
                                                   n * (kRowHeight + kRowGap) + kRowGap);
  screen->myscroll = scroll;
  GameObject* list = scroll->content->gameObject();
  const float w = kListWidth - 2.f * kRowGap;
  for (int k = 1; k <= n; ++k) {
    const LevelInfo& info = levels.levels[k - 1];
    const std::string num = std::to_string(k);
    Button* level = ui.ButtonAt(list, {kRowGap, kRowGap + (k - 1) * (kRowHeight + kRowGap), w, kRowHeight},
                                {"Level" + num, ""}, nullptr);
    level->onClick.AddCall(screen, "SelectLevelPress", k);
    level->gameObject()->GetComponent<Image>()->cornerRadius = 14.f;
    GameObject* row = level->gameObject();
    UiFactory::CreateText(row, "Number", {10.f, 0.f, 100.f, kRowHeight}, num, 64.f, Vec4(1.f));
    screen->LevelText.push_back(
        UiFactory::CreateText(row, "LevelText", {120.f, 10.f, w - 140.f, 40.f}, info.name, 30.f, Vec4(1.f), TextAlign::MiddleLeft));
    UiFactory::CreateText(row, "Objective", {120.f, 50.f, w - 140.f, 56.f}, info.objective, 15.f,
                          Vec4(0.86f, 0.9f, 0.96f, 1.f), TextAlign::UpperLeft);
    screen->BtnLevels.push_back(row);

    // Over a closed level, covering the whole row so that no part of it starts the level: its
    // lock, or (the first closed one) the video that opens it. Each keeps the level's number.
    const DesignRect over{0.f, 0.f, w, kRowHeight};
    Button* lock = ui.ButtonAt(row, over, {"btnLocked", "LOCKED"}, screen, MenuButtonStyle::Quiet);
    lock->gameObject()->GetComponent<Image>()->color = {0.08f, 0.09f, 0.12f, 0.9f};
    lock->gameObject()->GetComponent<Image>()->cornerRadius = 14.f;
    UiFactory::CreateText(lock->gameObject(), "Number", {10.f, 0.f, 100.f, kRowHeight}, num, 64.f, Vec4(0.55f, 0.6f, 0.68f, 1.f));
    lock->gameObject()->SetActive(false);
    screen->BtnLocked.push_back(lock->gameObject());
    Button* video = ui.ButtonAt(row, over, {"VideoWatched", "WATCH A VIDEO TO OPEN LEVEL " + num}, nullptr);
    video->onClick.AddCall(screen, "VideoWatched", k);
    video->gameObject()->GetComponent<Image>()->color = {0.85f, 0.55f, 0.1f, 0.95f};
    video->gameObject()->GetComponent<Image>()->cornerRadius = 14.f;
    UiFactory::CreateText(video->gameObject(), "Number", {10.f, 0.f, 100.f, kRowHeight}, num, 64.f, Vec4(1.f));
    video->gameObject()->SetActive(false);
    screen->BtnVideo.push_back(video->gameObject());
  }
  // The arrows' steps are negative: "up" moves the list towards its top (normalized position 1),
  // "down" towards its bottom.
  const float arrowX = (1280.f + kListWidth) * 0.5f + 20.f;
  ui.ButtonAt(panel, {arrowX, kListTop, 100.f, 70.f}, {"ScrollUpButton", "UP"}, nullptr, MenuButtonStyle::Quiet)
      ->onClick.AddCall(screen, "ScrollUpButton", -kScrollStep);
  ui.ButtonAt(panel, {arrowX, kListTop + kListHeight - 70.f, 100.f, 70.f}, {"ScrollDownButton", "DOWN"}, nullptr,
              MenuButtonStyle::Quiet)
      ->onClick.AddCall(screen, "ScrollDownButton", -kScrollStep);
  ui.BackButton(panel, screen, "btn_back");

  parts.MessagePannel = ui.Notice(panel, "MessagePannel", "LEVEL LOCKED. Win the level before it, or watch the video on the first locked one.");
  screen->MessagePannel = parts.MessagePannel;

  // The ad trigger: the ad caller of the selection place goes on this object.
  GameObject* ad = parts.world.Create("Interstitial", panel);
  ad->SetActive(false);
  screen->Interstitial = ad;
}

}  // namespace content
