#include "platform/sdl/mixer_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "runtime/core/math.h"

#include "runtime/core/log.h"

namespace {

std::shared_ptr<rt::AudioClip> Tone(float seconds, int sampleRate = 22050) {
  auto clip = std::make_shared<rt::AudioClip>();
  clip->name = "tone";
  clip->sampleRate = sampleRate;
  clip->samples.resize(size_t(seconds * sampleRate));
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = int16_t(8000 * std::sin(2 * rt::kPi * 440 * float(i) / sampleRate));
  return clip;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

TEST(MixerAudio, PlaysStopsAndLoopsOnItsOwnChannels) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  platform::MixerAudio audio;
  ASSERT_TRUE(audio.deviceOpen());
  int music = audio.OpenChannel(), effects = audio.OpenChannel();
  EXPECT_NE(music, effects);

  audio.Play(music, Tone(2), true, 0.5f);
  audio.Play(effects, Tone(2, 44100), false, 1);
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_TRUE(audio.IsPlaying(effects));
  audio.SetMuted(music, true);
  EXPECT_TRUE(audio.IsPlaying(music)) << "a muted source keeps playing silently";
  audio.Stop(effects);
  EXPECT_FALSE(audio.IsPlaying(effects));
  EXPECT_TRUE(audio.IsPlaying(music));

  // Unknown channels, empty clips and a clip that is already gone are ignored.
  audio.Play(99, Tone(1), false, 1);
  audio.Play(effects, std::make_shared<rt::AudioClip>(), false, 1);
  EXPECT_FALSE(audio.IsPlaying(99));
  EXPECT_FALSE(audio.IsPlaying(effects));
}

TEST(MixerAudio, AClipDroppedByTheGameKeepsPlayingUntilReplaced) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  platform::MixerAudio audio;
  ASSERT_TRUE(audio.deviceOpen());
  int channel = audio.OpenChannel();
  audio.Play(channel, Tone(2), true, 1);
  audio.Play(audio.OpenChannel(), Tone(1), false, 1);  // converts again: the first clip is gone
  EXPECT_TRUE(audio.IsPlaying(channel));
  audio.Play(channel, Tone(2), false, 1);
  EXPECT_TRUE(audio.IsPlaying(channel));
}

// The device opens at the first clip played: channels opened and muted before then keep their
// place and their volume. Heard in what the device plays: the disk driver writes it to a file.
TEST(MixerAudio, ChannelsSetUpBeforeTheFirstClipKeepTheirState) {
  const std::string file = ::testing::TempDir() + "boltfall-mixer-" + std::to_string(getpid()) + ".raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
  {
    platform::MixerAudio audio;
    const int music = audio.OpenChannel(), effects = audio.OpenChannel();
    audio.SetMuted(music, true);
    EXPECT_FALSE(audio.IsPlaying(music));
    audio.Play(effects, Tone(1), false, 0.5f);
    ASSERT_TRUE(audio.deviceOpen());
    EXPECT_TRUE(audio.IsPlaying(effects));
    audio.Play(music, Tone(1), true, 1);
    EXPECT_TRUE(audio.IsPlaying(music)) << "a muted channel plays silently";
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // about ten mixing buffers
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::remove(file.c_str());
  ASSERT_GE(bytes.size(), 4096u) << "the device wrote too little";
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  // The tone peaks at 8,000: at half volume 4,000; the muted music would add as much again twice.
  EXPECT_NEAR(peak, 4000, 300) << "effects at half volume, music muted before the device opened";
}

TEST(MixerAudio, NoDeviceMeansOneWarningAndSilentCalls) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  rt::LogCapture log;
  platform::MixerAudio audio;
  EXPECT_FALSE(audio.deviceOpen());
  int channel = audio.OpenChannel();
  audio.Play(channel, Tone(1), true, 1);
  audio.SetMuted(channel, true);
  audio.Stop(channel);
  EXPECT_FALSE(audio.IsPlaying(channel));
  EXPECT_EQ(log.Count("No sound", rt::LogLevel::Warning), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
