#pragma once
// A fresh world for one test: quiet log, clean time, input and random state, stepped at 60 fps.
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace sf::test {

class WorldTest : public ::testing::Test {
protected:
  WorldTest() {
    Debug::SetEcho(false);
    Debug::ClearRecord();
    Input::Reset();
    Random::InitState(1);
    AudioMixer::Global().Reset();  // volume and pause are process-wide
    Application::ResetQuit();
    world = std::make_unique<World>();
  }
  ~WorldTest() override {
    world.reset();
    Time::Reset();
    Input::Reset();
  }
  /// Runs `frames` frames of `dt` seconds.
  void Run(int frames = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) world->Step(dt);
  }
  std::unique_ptr<World> world;
};

}  // namespace sf::test
