/*
 * Queues its own removal by method name when it starts.
 */
#include "enemies/RagdollOff.h"

#include "platform/core/World.h"

void RagdollOff::Start() { Invoke("Off", kLifetime); }

void RagdollOff::Off() { sf::Destroy(gameObject()); }
