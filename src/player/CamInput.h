#pragma once
// The hero camera's input of one frame, filled late in every frame.
struct CamInput {
  float mX = 0.f;         ///< "Mouse X"
  float mY = 0.f;         ///< "Mouse Y" (kept for callers; the states read the axis themselves)
  float mSW = 0.f;        ///< "Mouse ScrollWheel": zoom
  bool doFPS = false;     ///< first-person request: key 1 pressed this frame
  bool do3rdP = false;    ///< third-person request: key 2 pressed this frame
  bool doOrbit = false;   ///< orbit request: key 3 pressed this frame
  bool doLShift = false;  ///< Left Shift held: the pitch input is frozen in third person and orbit
};
