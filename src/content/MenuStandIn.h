#pragma once
// "MainMenu" (build index 1) until the menu screens exist: a single screen that says the menu is
// not built yet and leads back into the gameplay scene.
namespace content {

void RegisterMenuStandIn();

}  // namespace content
