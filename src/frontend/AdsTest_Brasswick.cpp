/*
 * Switches between two panels or leaves them by loading the trial level. The handlers are
 * registered under their own names, so that they can be called by name.
 */
#include "frontend/AdsTest_Brasswick.h"

#include "platform/core/World.h"

namespace {
void SetActive(const sf::Ref<sf::GameObject>& obj, bool active) {
  // An unassigned panel is skipped, so the other one still switches.
  if (obj) obj->SetActive(active);
}
}  // namespace

void AdsTest_Brasswick::BtnMainMenu() {
  SetActive(MainMenuPannel, true);
  SetActive(selectionPannel, false);
}

void AdsTest_Brasswick::BtnSelection() {
  SetActive(MainMenuPannel, false);
  SetActive(selectionPannel, true);
}

void AdsTest_Brasswick::BtnGamePlay() {
  if (sf::World* w = gameObject()->world()) w->LoadScene(kTrialLevelScene);
}

void AdsTest_Brasswick::RegisterMethods(sf::Methods<AdsTest_Brasswick>& m) {
  m.Add("BtnMainMenu", &AdsTest_Brasswick::BtnMainMenu);
  m.Add("BtnSelection", &AdsTest_Brasswick::BtnSelection);
  m.Add("BtnGamePlay", &AdsTest_Brasswick::BtnGamePlay);
}
