#pragma once
// Runs the game without a window: N frames of a fixed time step with scripted input, then an
// optional JSON dump and a short summary on stdout.
namespace sf::app {

class GameApp;

/// Returns the process exit status (0, or 2 for a bad input script or dump path).
int RunHeadless(GameApp& app);

}  // namespace sf::app
