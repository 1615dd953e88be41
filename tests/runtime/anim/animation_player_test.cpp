/*
 * Drives an animation player frame by frame at a fixed step and checks the poses it leaves on the
 * transforms. The fixture registers two keyed animations that move a child object by name and one
 * that poses its root through a function. Each test starts animations on numbered tracks, runs a
 * known number of frames and compares the result with the value worked out from the keys.
 */
#include "runtime/anim/animation_player.h"

#include <gtest/gtest.h>

#include "runtime/core/engine.h"

namespace {

constexpr float kDt = 1.f / 60;

class AnimationTracks : public ::testing::Test {
 protected:
  // Declared first because the initializers below create objects in it.
  rt::Engine engine;
  rt::GameObject* character = engine.CreateObject("character");
  rt::GameObject* arm = engine.CreateObject("arm", &character->transform());
  rt::AnimationPlayer* player = character->AddComponent<rt::AnimationPlayer>();

  void SetUp() override {
    // idle: the arm bobs up one unit and back over a second.
    player->AddAnimation({"idle", 1, {{"arm", {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1, {0, 0, 0}}}}}, nullptr});
    // cheer: the arm swings to 90 degrees in half a second and stays.
    player->AddAnimation({"cheer", 0.5f, {{"arm", {{0, {}, 0}, {0.5f, {}, 90}}}}, nullptr});
    // breathe: procedural scale of the whole character.
    player->AddAnimation({"breathe", 2, {}, [](rt::GameObject& root, float t) {
                            root.transform().SetLocalScale(rt::Vec3(1 + 0.1f * t, 1, 1));
                          }});
    // Runs before any animation is set, so the tests' frame counts measure animation time alone.
    engine.Frame(kDt);  // Start
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
};

TEST_F(AnimationTracks, LoopingAnimationPosesAndWraps) {
  player->SetAnimation(0, "idle", true);
  EXPECT_EQ(player->CurrentAnimation(0), "idle");
  Run(15);  // 0.25 s
  // A quarter second is halfway between the keys at 0 and 0.5 s, so y is half of 1.
  EXPECT_NEAR(arm->transform().localPosition().y, 0.5f, 1e-3);
  Run(75);  // 1.5 s: wrapped to the middle of the second pass
  EXPECT_NEAR(arm->transform().localPosition().y, 1.f, 1e-3);
  EXPECT_FALSE(player->IsComplete(0));
}

TEST_F(AnimationTracks, SwitchingRestartsTheTrackAndOneShotHoldsItsEnd) {
  std::vector<std::string> completed;
  // Joins track and name, so cheer ending on track 0 is recorded as "0cheer".
  player->onComplete = [&](int track, const std::string& name) { completed.push_back(std::to_string(track) + name); };
  player->SetAnimation(0, "idle", true);
  Run(20);
  player->SetAnimation(0, "cheer", false);
  EXPECT_EQ(player->CurrentAnimation(0), "cheer");
  EXPECT_FLOAT_EQ(player->TrackTime(0), 0);
  Run(15);
  EXPECT_NEAR(arm->transform().localRotation(), 45, 1e-2);
  // 45 frames in all make 0.75 s, past cheer's 0.5 s end; the single entry below shows that
  // completion is reported once and that the interrupted idle reports none.
  Run(30);
  EXPECT_FLOAT_EQ(arm->transform().localRotation(), 90);
  EXPECT_TRUE(player->IsComplete(0));
  EXPECT_EQ(completed, (std::vector<std::string>{"0cheer"}));
  EXPECT_EQ(player->CurrentAnimation(0), "cheer") << "a finished one-shot stays the current animation";
}

TEST_F(AnimationTracks, TracksAreIndependent) {
  player->SetAnimation(0, "idle", true);
  player->SetAnimation(1, "breathe", true);
  Run(60);
  EXPECT_EQ(player->CurrentAnimation(0), "idle");
  EXPECT_EQ(player->CurrentAnimation(1), "breathe");
  // 60 frames are 1 s into breathe, giving 1 + 0.1 * 1.
  EXPECT_NEAR(character->transform().localScale().x, 1.1f, 1e-3);
  player->ClearTrack(1);
  EXPECT_EQ(player->CurrentAnimation(1), "");
  EXPECT_EQ(player->CurrentAnimation(0), "idle");
  // A track that was never set reads as an empty name.
  EXPECT_EQ(player->CurrentAnimation(7), "");
}

TEST_F(AnimationTracks, UnknownAnimationIsAClearError) {
  try {
    player->SetAnimation(0, "dance", true);
    FAIL() << "no throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("dance"), std::string::npos);
  }
  // The refused call leaves the track empty.
  EXPECT_EQ(player->CurrentAnimation(0), "");
}

TEST_F(AnimationTracks, StopsWithGameTime) {
  player->SetAnimation(0, "idle", true);
  engine.time().timeScale = 0;
  Run(30);
  EXPECT_FLOAT_EQ(player->TrackTime(0), 0);
}

}  // namespace
