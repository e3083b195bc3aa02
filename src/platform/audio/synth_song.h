// Describes a short looping piece (chords per bar, bass, a melody pattern, optional drums) and
// renders it. Every note ends inside the loop, so the clip starts and ends in silence and
// repeats without a seam.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace kb {

// A note of a per-bar pattern, in beats from the bar's start and diatonic steps above the
// bar's chord root.
struct PatternNote {
  double beat = 0.0;
  double beats = 1.0;
  int step = 0;
};

struct Song {
  double bpm = 120.0;
  int tonic = 60;  // MIDI note of the key's first degree
  bool minor = false;
  std::vector<int> chordRoots;                // diatonic degree of each bar's chord (0 = tonic)
  std::vector<PatternNote> bass;              // per bar, two octaves below the tonic
  std::vector<PatternNote> melodyA, melodyB;  // alternate bars, an octave above the tonic
  bool drums = false;
  float padLevel = 0.35f;
};

AudioClip renderSong(const Song& song, std::string name);
// A silent clip exactly as long as renderSong's, made without rendering anything.
AudioClip silentSong(const Song& song, std::string name);

}  // namespace kb
