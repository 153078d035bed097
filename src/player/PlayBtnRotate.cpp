/*
 * Adds a relative roll step in each Update; a negative value reverses the spin.
 */
#include "player/PlayBtnRotate.h"

#include "platform/core/Transform.h"

void PlayBtnRotate::Update() { transform()->Rotate(sf::Vec3(0.f, 0.f, rotate)); }
