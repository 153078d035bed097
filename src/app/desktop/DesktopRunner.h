#pragma once
// Runs the game in a window until it is closed or the game quits.
namespace sf::app {

class GameApp;

/// Returns the exit status; -1 when no window could be opened (the caller falls back to headless).
int RunDesktop(GameApp& app);

}  // namespace sf::app
