// The game's sounds, made in code at start-up instead of shipped as files. Each generator is
// deterministic: the same call gives the same samples, on every run.
#pragma once

#include "platform/audio/audio_clip.h"

namespace kb {

class SoundSynth {
 public:
  static constexpr float kDefaultEngineHz = 55.0f;

  static AudioClip click();  // short interface click, mono
  static AudioClip type();   // typewriter tick for each typed letter, ~30 ms, mono
  // Loopable engine hum; `hz` is the firing pitch (clamped 20..400). About 1 s, mono; the
  // length is chosen so every partial completes whole cycles and the loop has no seam.
  static AudioClip engine(float hz = kDefaultEngineHz);
  static AudioClip alarm();  // a pair of beeps for a running-out countdown, mono
  static AudioClip win();    // rising arpeggio, ~1.5 s, mono
  static AudioClip fail();   // falling figure, ~1.5 s, mono
  static AudioClip crash();  // noise burst with a thump, mono
  static AudioClip coin();   // two quick rising notes, mono
  static AudioClip beep();   // one short high beep, ~70 ms, mono (parking sensors)
  // Seamless stereo loops with chords, bass and a melody.
  static AudioClip musicMenu();      // 9.6 s, gentle
  static AudioClip musicGameplay();  // 16 s, with drums
  static AudioClip musicLevel();     // 12 s, with drums
  // Silent stand-ins of the loops, as long as the real ones, for runs nobody hears: the voice
  // clock needs the length, not the samples.
  static AudioClip musicMenuStandIn();
  static AudioClip musicGameplayStandIn();
  static AudioClip musicLevelStandIn();
};

}  // namespace kb
