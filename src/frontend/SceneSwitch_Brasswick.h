#pragma once
// The same hand-over to the menu scene as SwitchSplashScene, under the name other scenes carry
// it by: load "MainMenu" behind the loading screen at start, or directly with LoadScene().
#include "frontend/SwitchSplashScene.h"

class SceneSwitch_Brasswick : public sf::BehaviourOf<SceneSwitch_Brasswick, SwitchSplashScene> {};
