/*
 * Adds a relative yaw step in each Update, unscaled by delta time.
 */
#include "player/CrocoRotate.h"

#include "platform/core/Transform.h"

void CrocoRotate::Update() { transform()->Rotate(sf::Vec3(0.f, kDegreesPerFrame, 0.f)); }
