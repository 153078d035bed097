#pragma once
// What the bot may ask of a control: is it up on screen (found and active down its whole path)?
// The question a player answers by looking, shared by every part of the bot.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sf::app {

inline bool ShownOnScreen(const World& world, const std::string& path) {
  const GameObject* o = world.Find(path);
  return o && o->activeInHierarchy();
}

}  // namespace sf::app
