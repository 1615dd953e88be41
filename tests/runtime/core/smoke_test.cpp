/*
 * Runs one frame of 1/60 second on a fresh engine and expects it counted once.
 */
#include <gtest/gtest.h>

#include "runtime/core/engine.h"

TEST(Smoke, EngineRunsAFrame) {
  rt::Engine engine;
  engine.Frame(1.f / 60);
  EXPECT_EQ(engine.time().frameCount, 1);
}
