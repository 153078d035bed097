/*
 * Switches between the panel of a running level and the pause, game-over and success panels. Each
 * of the three opening actions shows its panel and hides gameOn, while both ways out go through
 * HideEndPanels first. Panels that are not set are skipped.
 */
#include "frontend/GamePlayTest_Brasswick.h"

#include "platform/core/World.h"

namespace {
void SetActive(const sf::Ref<sf::GameObject>& obj, bool active) {
  if (obj) obj->SetActive(active);
}
}  // namespace

void GamePlayTest_Brasswick::btnPause() {
  // The other two panels are not touched here, so one that is already showing stays up.
  SetActive(pasuePannel, true);
  SetActive(gameOn, false);
}

void GamePlayTest_Brasswick::btnGameOver() {
  SetActive(gameOverPannel, true);
  SetActive(gameOn, false);
}

void GamePlayTest_Brasswick::btnGameSuccess() {
  SetActive(gameSuccessPannel, true);
  SetActive(gameOn, false);
}

void GamePlayTest_Brasswick::HideEndPanels() {
  SetActive(gameOverPannel, false);
  SetActive(gameSuccessPannel, false);
  SetActive(pasuePannel, false);
}

void GamePlayTest_Brasswick::btnBack() {
  HideEndPanels();
  SetActive(gameOn, true);
}

void GamePlayTest_Brasswick::btnBackMainMenu() {
  HideEndPanels();
  // Unlike btnBack, this leaves gameOn as it was. Without a world the panels are hidden but no
  // scene loads.
  if (sf::World* w = gameObject()->world()) w->LoadScene(kMenuSceneIndex);
}

void GamePlayTest_Brasswick::RegisterMethods(sf::Methods<GamePlayTest_Brasswick>& m) {
  m.Add("btnPause", &GamePlayTest_Brasswick::btnPause);
  m.Add("btnGameOver", &GamePlayTest_Brasswick::btnGameOver);
  m.Add("btnGameSuccess", &GamePlayTest_Brasswick::btnGameSuccess);
  m.Add("btnBack", &GamePlayTest_Brasswick::btnBack);
  m.Add("btnBackMainMenu", &GamePlayTest_Brasswick::btnBackMainMenu);
}
