#include "services/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace boltfall {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kSr = float(kSynthSampleRate);
constexpr float kEdgeFade = 0.004f;  // seconds of fade at both ends of every effect
constexpr float kEffectPeak = 0.8f;  // peak level of effects, of full scale
constexpr float kMusicPeak = 0.45f;  // the music sits under the effects

// A float buffer that synthesis voices are mixed into, then normalised into a clip.
struct Buffer {
  explicit Buffer(float seconds) : samples(size_t(seconds * kSr), 0.f) {}
  std::vector<float> samples;
  size_t size() const { return samples.size(); }
};

// Small deterministic noise source (xorshift), in -1..1.
struct Noise {
  uint32_t state = 0x9E3779B9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / float(UINT32_MAX) * 2.f - 1.f;
  }
};

// A sine of fixed pitch from phase 0: a unit vector turned by one step a sample (in double, so it
// stays on the unit circle over any clip length), which spares a sin call per sample.
struct Oscillator {
  explicit Oscillator(float hz) {
    const double step = double(kTwoPi) * hz / kSr;
    turnCos = std::cos(step), turnSin = std::sin(step);
  }
  double turnCos = 1, turnSin = 0, re = 1, im = 0;
  float Next() {
    const float v = float(im);
    const double r = re * turnCos - im * turnSin;
    im = re * turnSin + im * turnCos;
    re = r;
    return v;
  }
};

// exp(-t / seconds) at t = 0, 1/kSr, 2/kSr...: one multiplication a sample instead of an exp.
struct Decay {
  explicit Decay(float seconds) : factor(std::exp(-1.0 / (double(seconds) * kSr))) {}
  double factor, level = 1;
  float Next() {
    const float v = float(level);
    level *= factor;
    return v;
  }
};

// A decaying sine partial starting at `start` seconds.
void AddPartial(Buffer& b, float start, float freq, float amp, float decaySeconds, float length) {
  const size_t s0 = size_t(start * kSr), n = size_t(length * kSr);
  Oscillator osc(freq);
  Decay decay(decaySeconds);
  for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    const float t = float(i) / kSr;
    const float attack = std::min(1.f, t / 0.002f);
    b.samples[s0 + i] += amp * attack * decay.Next() * osc.Next();
  }
}

// A short band-limited noise tick (a one-pole low-pass over white noise) with a fast decay.
void AddTick(Buffer& b, Noise& noise, float start, float amp, float decaySeconds, float brightness) {
  const size_t s0 = size_t(start * kSr), n = size_t(decaySeconds * 6 * kSr);
  float lp = 0;
  for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    const float t = float(i) / kSr;
    lp += brightness * (noise.Next() - lp);
    b.samples[s0 + i] += amp * std::exp(-t / decaySeconds) * lp;
  }
}

// A pitch sweep (exponential glide) with a smooth bell envelope.
void AddSweep(Buffer& b, float start, float f0, float f1, float amp, float length) {
  const size_t s0 = size_t(start * kSr), n = size_t(length * kSr);
  float phase = 0;
  for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    const float u = float(i) / float(n);
    const float freq = f0 * std::pow(f1 / f0, u);
    phase += kTwoPi * freq / kSr;
    if (phase >= kTwoPi) phase -= kTwoPi;
    const float env = std::sin(3.14159265f * u) * std::exp(-2.f * u);
    b.samples[s0 + i] += amp * env * (std::sin(phase) + 0.25f * std::sin(2 * phase));
  }
}

float NoteHz(int semitonesFromA4) { return 440.f * std::pow(2.f, float(semitonesFromA4) / 12.f); }

ClipPtr Finish(Buffer& b, const char* name, float peak, bool edgeFades) {
  const size_t fade = edgeFades ? size_t(kEdgeFade * kSr) : 0;
  for (size_t i = 0; i < fade && i < b.size(); ++i) {
    const float g = float(i) / float(fade);
    b.samples[i] *= g;
    b.samples[b.size() - 1 - i] *= g;
  }
  float max = 0;
  for (float s : b.samples) max = std::max(max, std::fabs(s));
  const float gain = max > 0 ? peak / max : 0;
  auto clip = std::make_shared<rt::AudioClip>();
  clip->name = name;
  clip->sampleRate = kSynthSampleRate;
  clip->samples.reserve(b.size());
  for (float s : b.samples) clip->samples.push_back(int16_t(std::lround(std::clamp(s * gain, -1.f, 1.f) * 32767.f)));
  return clip;
}

// Ratchet clicks at the given times, each with a tiny metallic ring.
void AddRatchet(Buffer& b, Noise& noise, const std::vector<float>& times, float ringHz) {
  for (size_t i = 0; i < times.size(); ++i) {
    AddTick(b, noise, times[i], 0.9f, 0.0035f, 0.55f);
    AddPartial(b, times[i], ringHz * (1.f + 0.03f * float(i)), 0.18f, 0.012f, 0.06f);
  }
}

}  // namespace

ClipPtr SynthScrewOut() {
  Buffer b(0.34f);
  Noise noise;
  AddRatchet(b, noise, {0.005f, 0.045f, 0.080f, 0.110f, 0.135f, 0.155f}, 2600.f);
  AddSweep(b, 0.17f, 500.f, 1400.f, 0.35f, 0.16f);  // the screw lifting free
  return Finish(b, "screw_remove", kEffectPeak, true);
}

ClipPtr SynthScrewIn() {
  Buffer b(0.36f);
  Noise noise;
  AddRatchet(b, noise, {0.005f, 0.030f, 0.058f, 0.090f, 0.126f, 0.166f}, 2200.f);
  AddPartial(b, 0.21f, 140.f, 0.9f, 0.045f, 0.14f);  // seating thunk
  AddPartial(b, 0.21f, 1850.f, 0.2f, 0.03f, 0.12f);
  AddTick(b, noise, 0.21f, 0.6f, 0.006f, 0.25f);
  return Finish(b, "screw_insert", kEffectPeak, true);
}

ClipPtr SynthClick() {
  Buffer b(0.07f);
  Noise noise;
  AddPartial(b, 0.0f, 1500.f, 0.8f, 0.010f, 0.07f);
  AddPartial(b, 0.0f, 3100.f, 0.25f, 0.005f, 0.05f);
  AddTick(b, noise, 0.0f, 0.35f, 0.003f, 0.6f);
  return Finish(b, "ui_click", kEffectPeak * 0.8f, true);
}

ClipPtr SynthPopup() {
  Buffer b(0.2f);
  AddSweep(b, 0.0f, 380.f, 980.f, 0.8f, 0.18f);
  AddPartial(b, 0.07f, 1960.f, 0.12f, 0.04f, 0.12f);
  return Finish(b, "popup", kEffectPeak, true);
}

ClipPtr SynthWinFanfare() {
  Buffer b(1.5f);
  // C5 E5 G5 C6, bell-like (fundamental plus soft upper partials), the last note held.
  const int notes[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i) {
    const float start = 0.12f * float(i);
    const float hold = i == 3 ? 0.6f : 0.25f;
    const float f = NoteHz(notes[i]);
    AddPartial(b, start, f, 0.7f, hold, 1.4f - start);
    AddPartial(b, start, 2 * f, 0.22f, hold * 0.6f, 1.4f - start);
    AddPartial(b, start, 3.01f * f, 0.10f, hold * 0.4f, 1.4f - start);
  }
  // A sparkle: quick high partials over the held chord.
  for (int i = 0; i < 6; ++i) AddPartial(b, 0.42f + 0.07f * float(i), NoteHz(27 + 2 * (i % 3)), 0.08f, 0.08f, 0.3f);
  return Finish(b, "game_win", kEffectPeak, true);
}

ClipPtr SynthMetalClank() {
  Buffer b(0.7f);
  Noise noise;
  // Inharmonic partials of a struck plate.
  const float partials[][3] = {{523.f, 0.6f, 0.22f}, {1247.f, 0.45f, 0.15f}, {2113.f, 0.3f, 0.10f},
                               {3061.f, 0.2f, 0.07f}, {4420.f, 0.12f, 0.05f}};
  for (const auto& p : partials) AddPartial(b, 0.f, p[0], p[1], p[2], 0.7f);
  AddTick(b, noise, 0.f, 0.7f, 0.004f, 0.8f);
  return Finish(b, "metal_1", kEffectPeak, true);
}

ClipPtr SynthMetalThud() {
  Buffer b(0.6f);
  Noise noise;
  const float partials[][3] = {{196.f, 0.8f, 0.16f}, {463.f, 0.45f, 0.11f}, {877.f, 0.25f, 0.08f},
                               {1391.f, 0.15f, 0.05f}};
  for (const auto& p : partials) AddPartial(b, 0.f, p[0], p[1], p[2], 0.6f);
  AddTick(b, noise, 0.f, 0.9f, 0.008f, 0.3f);
  return Finish(b, "metal_2", kEffectPeak, true);
}

ClipPtr SynthMusicLoop(const std::atomic<bool>* stop) {
  auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  constexpr float kChordSeconds = 4.f;  // one chord per bar at 60 bpm
  constexpr int kChords = 4;
  constexpr float kStep = 0.5f;  // arpeggio step, seconds
  constexpr float kPluckSeconds = 2.5f;  // pluck length, long enough to decay to silence
  constexpr size_t kStopCheckSamples = 8192;  // how often a long loop looks at `stop`
  Buffer b(kChordSeconds * kChords);
  // Cmaj7 - Am7 - Fmaj7 - G6, semitones from A4.
  const int chords[kChords][4] = {{-9, -5, -2, 2}, {-12, -9, -5, -2}, {-16, -12, -9, -5}, {-14, -10, -7, -5}};
  const size_t chordSamples = size_t(kChordSeconds * kSr);
  for (int c = 0; c < kChords; ++c) {
    const size_t s0 = size_t(c) * chordSamples;
    // Pad: soft detuned sines with a slow swell and release inside the bar, so bars join (and
    // the loop wraps) through silence-free crossfades of equal shape.
    std::vector<Oscillator> pad, detuned;
    for (int n = 0; n < 4; ++n) {
      pad.emplace_back(NoteHz(chords[c][n] - 12));
      detuned.emplace_back(NoteHz(chords[c][n] - 12) * 1.003f);
    }
    for (size_t i = 0; i < chordSamples; ++i) {
      if (i % kStopCheckSamples == 0 && stopped()) return nullptr;
      const float u = float(i) / float(chordSamples);
      const float env = std::sin(3.14159265f * u);
      float v = 0;
      for (int n = 0; n < 4; ++n) v += pad[size_t(n)].Next() + 0.5f * detuned[size_t(n)].Next();
      b.samples[s0 + i] += 0.09f * env * v;
    }
    // Plucked arpeggio up and down the chord; the last tails wrap round to the loop's start so
    // the loop point has no seam.
    const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int k = 0; k < 8; ++k) {
      const size_t start = s0 + size_t(float(k) * kStep * kSr);
      const float f = NoteHz(chords[c][order[k]]);
      Oscillator tone(f), octave(2 * f);
      Decay body(0.35f), overtone(0.18f);
      for (size_t i = 0; i < size_t(kPluckSeconds * kSr); ++i) {
        if (i % kStopCheckSamples == 0 && stopped()) return nullptr;
        const float t = float(i) / kSr;
        const float env = std::min(1.f, t / 0.004f) * body.Next();
        b.samples[(start + i) % b.size()] += env * (0.28f * tone.Next() + 0.06f * octave.Next() * overtone.Next());
      }
    }
  }
  return Finish(b, "music", kMusicPeak, false);
}

}  // namespace boltfall
