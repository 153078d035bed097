#pragma once
// The hero camera's states, stored as int in the scene.
enum class CameraState : int {
  FirstPerson = 0,  ///< at the head bone, looking where the hero looks
  ThirdPerson = 1,  ///< behind the hero, following its heading
  Orbit = 2,        ///< behind the hero, turned freely by the look input
};
