/*
 * Checks generated sound clips by measuring their samples, with no playback. Peak gives loudness
 * over a range and CrossingsPerSecond gives a rough pitch, and the cases compare these with fixed
 * bounds or between clips. The effects are held to a length, a loudness and quiet ends, the music
 * to a smooth wrap and a lower peak.
 */
#include "services/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace boltfall {
namespace {

int Peak(const rt::AudioClip& c, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < c.samples.size(); ++i) peak = std::max(peak, std::abs(int(c.samples[i])));
  return peak;
}

// Zero crossings per second over the clip's loud part: a rough brightness measure.
double CrossingsPerSecond(const rt::AudioClip& c) {
  // Zero counts as positive: -1 to 0 is a crossing, 0 to 1 is not. A steady 440 Hz tone crosses
  // twice a cycle, so it measures about 880.
  int crossings = 0;
  for (size_t i = 1; i < c.samples.size(); ++i)
    if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++crossings;
  return crossings / c.length();
}

TEST(SoundSynth, EffectsAreShortLoudAndStartAndEndAtSilence) {
  struct Case {
    ClipPtr clip;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {SynthScrewOut(), 0.2f, 0.5f}, {SynthScrewIn(), 0.2f, 0.5f},     {SynthClick(), 0.03f, 0.12f},
      {SynthPopup(), 0.1f, 0.35f},   {SynthWinFanfare(), 0.8f, 2.f},  {SynthMetalClank(), 0.3f, 1.f},
      {SynthMetalThud(), 0.3f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip->name);
    EXPECT_EQ(c.clip->sampleRate, kSynthSampleRate);
    EXPECT_GE(c.clip->length(), c.minSeconds);
    EXPECT_LE(c.clip->length(), c.maxSeconds);
    EXPECT_GT(Peak(*c.clip, 0, c.clip->samples.size()), 20000);
    EXPECT_LT(Peak(*c.clip, 0, c.clip->samples.size()), 32767);
    // A clip that begins or ends far from zero makes an audible click, so both end samples must
    // stay near it.
    EXPECT_LT(std::abs(c.clip->samples.front()), 200);
    EXPECT_LT(std::abs(c.clip->samples.back()), 200);
  }
}

TEST(SoundSynth, TheClankRingsBrighterThanTheThudAndTheClickIsTheShortest) {
  EXPECT_GT(CrossingsPerSecond(*SynthMetalClank()), 1.5 * CrossingsPerSecond(*SynthMetalThud()));
  EXPECT_LT(SynthClick()->length(), SynthPopup()->length());
}

TEST(SoundSynth, MusicLoopsWithoutASeamAndStaysUnderTheEffects) {
  const ClipPtr music = SynthMusicLoop();
  ASSERT_GE(music->length(), 8.f);
  const auto& s = music->samples;
  // The jump from the last sample to the first is no bigger than a step inside the loop.
  int maxStep = 0;
  for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
  const int peak = Peak(*music, 0, s.size());
  EXPECT_GT(peak, 8000);
  EXPECT_LT(peak, 20000);
  // Never silent for long: every half second carries sound.
  const size_t half = size_t(music->sampleRate / 2);
  // The windows do not overlap, and a tail shorter than half a second is not measured: 8.3 seconds
  // give 16 windows.
  for (size_t from = 0; from + half <= s.size(); from += half) EXPECT_GT(Peak(*music, from, from + half), 1000) << from;
}

TEST(SoundSynth, MusicAskedToStopGivesUpWithNoClip) {
  // Set before the call, so the synth sees the request from its start.
  const std::atomic<bool> stop{true};
  EXPECT_EQ(SynthMusicLoop(&stop), nullptr);
}

}  // namespace
}  // namespace boltfall
