/*
 * Hands the quit request straight to the application and keeps no state.
 */
#include "player/closedemo.h"

#include "platform/core/Application.h"

void closedemo::CloseDemo() { sf::Application::Quit(); }
