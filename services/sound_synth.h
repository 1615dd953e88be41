// The game's sounds, synthesised into mono 16-bit PCM at start-up (no sound files are shipped).
// Each clip starts and ends at silence so that cutting one off with another does not click.
#pragma once
#include <memory>

#include "runtime/host/audio.h"

namespace boltfall {

using ClipPtr = std::shared_ptr<const rt::AudioClip>;

// Sample rate of every synthesised clip, in hertz.
constexpr int kSynthSampleRate = 44100;

ClipPtr SynthScrewOut();      // a quick ratchet of a screw backing out, ending in a light lift
ClipPtr SynthScrewIn();       // a rising ratchet that seats with a soft thunk
ClipPtr SynthClick();         // a short, soft button tick
ClipPtr SynthPopup();         // a rounded upward "bloop" of a panel opening
ClipPtr SynthWinFanfare();    // a bright four-note arpeggio with a sparkle on top
ClipPtr SynthMetalClank();    // a plate striking metal: bright, ringing partials
ClipPtr SynthMetalThud();     // a heavier, lower metal knock
// A calm, seamlessly looping music track (soft pads under a slow plucked arpeggio).
ClipPtr SynthMusicLoop();

}  // namespace boltfall
