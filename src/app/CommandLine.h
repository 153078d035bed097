#pragma once
// Placeholder until the runner's options land.
namespace sf::app {}
