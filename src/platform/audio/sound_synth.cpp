/*
 * Builds short effect clips and looping tunes from numbers alone. An effect opens a mono canvas of
 * fixed length, adds tones and noise to it at offsets in seconds, and lets toClip scale the
 * loudest sample to a given peak. Gains inside one effect therefore only set the balance between
 * its layers; the peak sets how loud the clip is. Each tune is described once as a Song, which
 * goes either to renderSong or to silentSong. No state is kept between calls.
 */
#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/synth_canvas.h"
#include "platform/audio/synth_song.h"

namespace kb {

namespace {

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, and note 60 gives
// 440 * 2^(-9/12), about 261.6 Hz.
double midiToHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A bell-ish note for jingles.
Tone chime(double hz, double decay) {
  Tone t;
  t.frequency = hz;
  t.harmonics = {1.0f, 0.5f, 0.22f, 0.1f, 0.0f, 0.0f};
  t.attack = 0.004;
  t.release = 0.08;
  t.decay = decay;
  return t;
}

}  // namespace

AudioClip SoundSynth::click() {
  auto canvas = SynthCanvas::ofSeconds(0.015, 1);
  Tone tick;
  tick.frequency = 2100.0;
  tick.harmonics = {1.0f, 0.35f, 0.0f, 0.0f, 0.0f, 0.0f};
  tick.attack = 0.0005;
  tick.release = 0.004;
  // A decay this steep leaves about 1% of the level at the end of the 15 ms: e^(-320 * 0.0145) is
  // roughly 0.01.
  tick.decay = 320.0;
  canvas.addTone(tick, 0.0, 0.015, 1.0f);
  canvas.addNoise(NoiseHit{0.0003, 0.003, 500.0, 0.7f, true, 7}, 0.0, 0.015, 0.4f);
  return canvas.toClip("click", 0.8f);
}

AudioClip SoundSynth::type() {
  auto canvas = SynthCanvas::ofSeconds(0.03, 1);
  canvas.addNoise(NoiseHit{0.0003, 0.006, 220.0, 0.5f, true, 11}, 0.0, 0.03, 1.0f);
  Tone thock;
  thock.frequency = 190.0;
  thock.endFrequency = 140.0;
  thock.attack = 0.001;
  thock.release = 0.008;
  thock.decay = 150.0;
  canvas.addTone(thock, 0.0, 0.03, 0.5f);
  return canvas.toClip("type", 0.6f);
}

AudioClip SoundSynth::engine(float hz) {
  // The lower bound also keeps the divisions by pitch below away from zero.
  const double pitch = std::clamp(static_cast<double>(hz), 20.0, 400.0);
  // An even number of cycles in about a second, and a length that holds them exactly, so the
  // half-rate rumble and every harmonic also wrap cleanly.
  const double cycles = 2.0 * std::max(1.0, std::round(pitch / 2.0));
  // Rounding to whole frames shifts the length slightly, so the pitch is recomputed from it as
  // `exact`. At 55 Hz, round(27.5) is 28, giving 56 cycles in about 1.018 s; the hum then fits 56
  // cycles into those frames and the rumble 28.
  const auto frames = static_cast<std::size_t>(std::llround(cycles * SynthCanvas::kRate / pitch));
  const double exact = cycles * SynthCanvas::kRate / static_cast<double>(frames);
  const double seconds = static_cast<double>(frames) / SynthCanvas::kRate;
  SynthCanvas canvas(frames, 1);
  Tone hum;
  hum.frequency = exact;
  hum.harmonics = {1.0f, 0.6f, 0.42f, 0.25f, 0.16f, 0.1f};
  // No attack or release on either tone: a fade at the ends would be heard as a dip on every pass
  // of the loop.
  hum.attack = 0.0;
  hum.release = 0.0;
  canvas.addTone(hum, 0.0, seconds, 1.0f);
  Tone rumble;
  rumble.frequency = exact / 2.0;
  rumble.harmonics = {1.0f, 0.0f, 0.3f, 0.0f, 0.0f, 0.0f};
  rumble.attack = 0.0;
  rumble.release = 0.0;
  canvas.addTone(rumble, 0.0, seconds, 0.5f);
  return canvas.toClip("engine", 0.6f);
}

AudioClip SoundSynth::alarm() {
  auto canvas = SynthCanvas::ofSeconds(0.6, 1);
  Tone beep;
  beep.frequency = 880.0;
  beep.harmonics = {1.0f, 0.0f, 0.3f, 0.0f, 0.15f, 0.0f};
  beep.attack = 0.005;
  beep.release = 0.02;
  // The beeps fill 0 to 0.15 s and 0.3 to 0.45 s. The silence up to 0.6 s equals the gap between
  // them, so clips played back to back keep an even beat.
  for (double at : {0.0, 0.3}) canvas.addTone(beep, at, 0.15, 1.0f);
  return canvas.toClip("alarm", 0.7f);
}

AudioClip SoundSynth::beep() {
  auto canvas = SynthCanvas::ofSeconds(0.07, 1);
  Tone tone;
  tone.frequency = 1850.0;
  tone.harmonics = {1.0f, 0.0f, 0.2f, 0.0f, 0.0f, 0.0f};
  tone.attack = 0.003;
  tone.release = 0.015;
  canvas.addTone(tone, 0.0, 0.07, 1.0f);
  return canvas.toClip("beep", 0.6f);
}

AudioClip SoundSynth::win() {
  auto canvas = SynthCanvas::ofSeconds(1.5, 1);
  const int notes[] = {72, 76, 79, 84};  // C E G C, rising
  for (int i = 0; i < 4; ++i) {
    const double at = 0.13 * i;
    const bool last = i == 3;
    // Every note runs to the end of the 1.5 s canvas, so the chord piles up; the slower decay lets
    // the last note ring over the others.
    canvas.addTone(chime(midiToHz(notes[i]), last ? 2.0 : 5.0), at, 1.5 - at, last ? 1.0f : 0.8f);
  }
  // A quiet major chord under the final note.
  for (int note : {60, 64, 67}) {
    // The pad enters at 0.39 s, which is 0.13 * 3, the start of the last note, and 0.39 + 1.11
    // ends it with the canvas. Moving the arpeggio means moving these too.
    Tone pad = chime(midiToHz(note), 1.5);
    pad.attack = 0.05;
    canvas.addTone(pad, 0.39, 1.11, 0.25f);
  }
  return canvas.toClip("win", 0.8f);
}

AudioClip SoundSynth::fail() {
  auto canvas = SynthCanvas::ofSeconds(1.5, 1);
  const int notes[] = {67, 63, 60};  // G Eb C, falling
  for (int i = 0; i < 3; ++i) {
    Tone t = chime(midiToHz(notes[i]), 3.0);
    t.harmonics = {1.0f, 0.0f, 0.25f, 0.0f, 0.1f, 0.0f};
    // Notes start 0.25 s apart but last 0.3 s, so each overlaps the next by 0.05 s; the third ends
    // at 0.8 s, just after the sag begins at 0.75 s.
    canvas.addTone(t, 0.25 * i, 0.3, 0.8f);
  }
  Tone sag = chime(midiToHz(59), 1.2);
  sag.harmonics = {1.0f, 0.0f, 0.25f, 0.0f, 0.1f, 0.0f};
  // Slides from about 247 Hz down to 196 Hz, wavering by 1% of the pitch six times a second.
  sag.endFrequency = midiToHz(55);
  sag.vibratoHz = 6.0;
  sag.vibratoDepth = 0.01;
  canvas.addTone(sag, 0.75, 0.75, 0.9f);
  return canvas.toClip("fail", 0.8f);
}

AudioClip SoundSynth::crash() {
  auto canvas = SynthCanvas::ofSeconds(0.8, 1);
  canvas.addNoise(NoiseHit{0.002, 0.1, 5.0, 0.35f, false, 23}, 0.0, 0.8, 1.0f);
  canvas.addNoise(NoiseHit{0.001, 0.05, 12.0, 0.5f, true, 29}, 0.0, 0.5, 0.5f);
  Tone thump;
  thump.frequency = 90.0;
  thump.endFrequency = 35.0;
  thump.attack = 0.002;
  thump.release = 0.05;
  thump.decay = 9.0;
  canvas.addTone(thump, 0.0, 0.4, 0.9f);
  // A few inharmonic partials give the crunch of bent metal.
  for (double hz : {523.0, 1187.0, 1763.0}) {
    Tone metal;
    metal.frequency = hz;
    metal.attack = 0.001;
    metal.release = 0.05;
    metal.decay = 7.0;
    canvas.addTone(metal, 0.01, 0.6, 0.12f);
  }
  return canvas.toClip("crash", 0.85f);
}

AudioClip SoundSynth::coin() {
  auto canvas = SynthCanvas::ofSeconds(0.35, 1);
  Tone first = chime(midiToHz(83), 4.0);
  first.harmonics = {1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f};
  // The first note lasts only 0.07 s, so chime's 0.08 s release would be longer than the note
  // itself.
  first.release = 0.005;
  canvas.addTone(first, 0.0, 0.07, 0.8f);
  // The copy keeps the harmonics and attack; pitch, decay and release are replaced. It starts
  // where the first note ends and fills the rest: 0.07 + 0.28 = 0.35 s.
  Tone second = first;
  second.frequency = midiToHz(88);
  second.decay = 6.0;
  second.release = 0.05;
  canvas.addTone(second, 0.07, 0.28, 0.9f);
  return canvas.toClip("coin", 0.8f);
}

namespace {
// One chord root is one bar, so the length is 4 bars * 4 beats * 0.6 s = 9.6 s. Changing the tempo
// or the number of roots changes the loop's length.
Song musicMenuSong() {
  Song song;
  song.bpm = 100.0;
  song.tonic = 60;                 // C major
  song.chordRoots = {0, 5, 3, 4};  // I vi IV V
  song.bass = {{0, 2, 0}, {2, 1.5, 4}, {3.5, 0.5, 2}};
  song.melodyA = {{0, 1, 4}, {1, 1, 2}, {2, 1.5, 7}, {3.5, 0.5, 4}};
  song.melodyB = {{0, 1.5, 2}, {1.5, 0.5, 4}, {2, 2, 5}};
  song.padLevel = 0.4f;
  return song;
}
}  // namespace

AudioClip SoundSynth::musicMenu() {
  return renderSong(musicMenuSong(), "music_menu");
}
// Uses the same Song as the audible version, so an edit to the tune changes both lengths together;
// the clip name is the same too.
AudioClip SoundSynth::musicMenuStandIn() {
  return silentSong(musicMenuSong(), "music_menu");
}

namespace {
Song musicGameplaySong() {
  Song song;
  song.bpm = 120.0;
  song.tonic = 57;  // A minor
  song.minor = true;
  // The four-chord round is written twice, making 8 bars: 8 * 4 * 0.5 s = 16 s. Bass step 7 is the
  // chord root an octave up.
  song.chordRoots = {0, 5, 2, 6, 0, 5, 2, 6};  // i VI III VII
  song.bass = {{0, 0.5, 0}, {0.5, 0.5, 7}, {1, 0.5, 0}, {1.5, 0.5, 7},
               {2, 0.5, 0}, {2.5, 0.5, 7}, {3, 0.5, 4}, {3.5, 0.5, 7}};
  song.melodyA = {{0, 0.5, 7}, {0.5, 0.5, 4}, {1, 1, 2}, {2, 0.5, 4}, {2.5, 0.5, 7}, {3, 1, 9}};
  song.melodyB = {{0, 1, 4}, {1, 0.5, 2}, {1.5, 0.5, 0}, {2, 1.5, 2}, {3.5, 0.5, 4}};
  song.drums = true;
  song.padLevel = 0.28f;
  return song;
}
}  // namespace

AudioClip SoundSynth::musicGameplay() {
  return renderSong(musicGameplaySong(), "music_gameplay");
}
AudioClip SoundSynth::musicGameplayStandIn() {
  return silentSong(musicGameplaySong(), "music_gameplay");
}

namespace {
Song musicLevelSong() {
  Song song;
  song.bpm = 120.0;
  song.tonic = 62;                       // D major
  // Six bars at half a second a beat make 12 s. The melodies alternate by bar, so an even count
  // brings melodyA back at the loop point right after melodyB.
  song.chordRoots = {0, 4, 5, 3, 1, 4};  // I V vi IV ii V
  song.bass = {{0, 1, 0}, {1, 1, 4}, {2, 1, 0}, {3, 0.5, 4}, {3.5, 0.5, 6}};
  song.melodyA = {{0, 0.75, 4}, {0.75, 0.25, 5}, {1, 1, 4}, {2, 1, 2}, {3, 1, 0}};
  song.melodyB = {{0, 1, 2}, {1, 1, 4}, {2, 0.5, 7}, {2.5, 0.5, 5}, {3, 1, 4}};
  song.drums = true;
  song.padLevel = 0.3f;
  return song;
}
}  // namespace

AudioClip SoundSynth::musicLevel() {
  return renderSong(musicLevelSong(), "music_level");
}
AudioClip SoundSynth::musicLevelStandIn() {
  return silentSong(musicLevelSong(), "music_level");
}

}  // namespace kb
