/*
 * Turns a Song into a clip bar by bar. renderSong lays down the chord pad, the bass, one of two
 * melodies and optional drums on a stereo canvas. Pitches go from scale degree to MIDI note to
 * hertz, so patterns written relative to a chord stay in key. silentSong repeats the length
 * calculation without drawing, and the two must stay in step. Both divide by the tempo, so bpm
 * must be above zero.
 */
#include "platform/audio/synth_song.h"

#include <array>
#include <cmath>
#include <map>

#include "platform/audio/synth_canvas.h"

namespace kb {

namespace {

// Semitones above the tonic for the seven degrees of each scale.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

double midiToHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

int degreeToMidi(const Song& song, int degree) {
  const auto& scale = song.minor ? kMinor : kMajor;
  // Division rounding down, so that index stays within 0..6 for negative degrees too. Degree 9 in
  // C major is octave 1, index 2: 60 + 12 + 4 = 76. Degree -1 is octave -1, index 6: 60 - 12 + 11
  // = 59.
  const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  const int index = degree - octave * 7;
  return song.tonic + octave * 12 + scale[static_cast<std::size_t>(index)];
}

// Has no decay, so the chord holds its level until the release.
Tone padTone(double hz) {
  Tone t;
  t.frequency = hz;
  t.harmonics = {1.0f, 0.0f, 0.12f, 0.0f, 0.0f, 0.0f};  // soft, a little hollow
  t.attack = 0.12;
  t.release = 0.25;
  return t;
}

Tone bassTone(double hz) {
  Tone t;
  t.frequency = hz;
  t.harmonics = {1.0f, 0.45f, 0.2f, 0.08f, 0.0f, 0.0f};
  t.attack = 0.008;
  t.release = 0.05;
  t.decay = 1.5;
  return t;
}

Tone leadTone(double hz) {
  Tone t;
  t.frequency = hz;
  t.harmonics = {1.0f, 0.3f, 0.18f, 0.06f, 0.03f, 0.0f};
  t.attack = 0.01;
  t.release = 0.06;
  t.decay = 2.2;
  t.vibratoHz = 5.0;
  t.vibratoDepth = 0.003;
  return t;
}

void addDrums(SynthCanvas& canvas, double barStart, double beat, int bar) {
  for (int b = 0; b < 4; ++b) {
    const double at = barStart + b * beat;
    if (b % 2 == 0) {
      Tone kick;
      kick.frequency = 120.0;
      kick.endFrequency = 45.0;
      kick.attack = 0.002;
      kick.release = 0.04;
      kick.decay = 18.0;
      canvas.addTone(kick, at, 0.16, 0.9f);
    } else {
      // Seeds depend on bar and beat, so successive hits differ in texture while each render stays
      // identical.
      NoiseHit snare{0.001, 0.03, 22.0, 0.45f, false, static_cast<std::uint32_t>(97 + bar * 4 + b)};
      canvas.addNoise(snare, at, 0.14, 0.35f, -0.1f);
    }
    NoiseHit hat{0.001, 0.01, 60.0, 0.6f, true, static_cast<std::uint32_t>(31 + bar * 8 + b)};
    canvas.addNoise(hat, at + beat / 2.0, 0.05, 0.18f, -0.3f);
  }
}

// One bar of the chord on `root`: a slightly detuned pair per triad tone, spread left and right.
SynthCanvas renderPad(const Song& song, int root, double bar) {
  auto pad = SynthCanvas::ofSeconds(bar, 2);
  for (int k = 0; k < 3; ++k) {
    // Every second scale degree makes a triad: root 4 in D major gives degrees 4, 6 and 8, MIDI
    // 69, 73 and 76.
    const double hz = midiToHz(degreeToMidi(song, root + 2 * k));
    const float pan = -0.5f + 0.5f * static_cast<float>(k);
    pad.addTone(padTone(hz * 1.002), 0.0, bar, song.padLevel, pan);
    // The partner is slightly flat and panned to the opposite side; for the middle tone both sit
    // in the centre.
    pad.addTone(padTone(hz * 0.998), 0.0, bar, song.padLevel, -pan);
  }
  return pad;
}

}  // namespace

AudioClip silentSong(const Song& song, std::string name) {
  const double bar = 4.0 * 60.0 / song.bpm;
  const auto bars = static_cast<int>(song.chordRoots.size());
  return AudioClip::silent(std::move(name), 2, SynthCanvas::frameAt(bars * bar), SynthCanvas::kRate);
}

AudioClip renderSong(const Song& song, std::string name) {
  const double beat = 60.0 / song.bpm;
  const double bar = 4.0 * beat;
  const auto bars = static_cast<int>(song.chordRoots.size());
  auto canvas = SynthCanvas::ofSeconds(bars * bar, 2);
  // The root alone is enough as a key because scale, tonic, level and bar length are fixed within
  // one song.
  std::map<int, SynthCanvas> pads;

  for (int i = 0; i < bars; ++i) {
    const double start = i * bar;
    const int root = song.chordRoots[static_cast<std::size_t>(i)];
    // Chords recur, and the pad is most of the work: each is rendered once.
    auto pad = pads.find(root);
    if (pad == pads.end()) pad = pads.emplace(root, renderPad(song, root, bar)).first;
    canvas.addCanvas(pad->second, SynthCanvas::frameAt(start));
    for (const PatternNote& n : song.bass) {
      // Two octaves down: root 5 in C major is 60 + 9 - 24 = 45, or 110 Hz.
      const double hz = midiToHz(degreeToMidi(song, root + n.step) - 24);
      canvas.addTone(bassTone(hz), start + n.beat * beat, n.beats * beat, 0.8f);
    }
    // Bars count from 0, so the first one plays melodyA.
    const auto& melody = i % 2 == 0 ? song.melodyA : song.melodyB;
    for (const PatternNote& n : melody) {
      const double hz = midiToHz(degreeToMidi(song, root + n.step) + 12);
      canvas.addTone(leadTone(hz), start + n.beat * beat, n.beats * beat, 0.45f, 0.2f);
    }
    if (song.drums) addDrums(canvas, start, beat, i);
  }
  return canvas.toClip(std::move(name), 0.7f);
}

}  // namespace kb
