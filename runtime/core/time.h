// Game clock of one Engine. Game time stops when timeScale is 0; unscaled time does not.
#pragma once

namespace rt {

struct Time {
  double time = 0;              // game seconds since start (scaled)
  double unscaledTime = 0;      // real seconds since start
  float deltaTime = 0;          // game seconds of the current frame
  float unscaledDeltaTime = 0;  // real seconds of the current frame
  float timeScale = 1;
  float fixedDeltaTime = 1.f / 60.f;  // physics step, seconds
  int frameCount = 0;
  int targetFrameRate = -1;  // frames per second the front end should aim at; -1 = platform default
};

}  // namespace rt
