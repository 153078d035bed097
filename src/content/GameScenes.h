#pragma once
// Every scene of the game, registered by name and build index.
namespace content {

void RegisterGameScenes();

}  // namespace content
