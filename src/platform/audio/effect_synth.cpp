/*
 * Builds short retro effects in code: each maker works out lengths and pitches from a variation
 * number, draws tones or noise onto a canvas and returns it as a named clip. No randomness is
 * drawn here; the parameters come from spread(), so the same number leads to the same settings.
 * Requests by name go through familyOf(), which splits the name into a table row and a number, and
 * make() then calls that row's function. The names written by clipName() and the prefixes in the
 * table have to stay in step.
 */
#include "platform/audio/effect_synth.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/audio/synth_canvas.h"
#include "platform/checks/input_checks.h"

namespace kb {

namespace {

// A fixed spread of values over the variations, so neighbours differ audibly.
double spread(int v, double lo, double hi, int stride = 7) {
  // The strides used here (7, 11, 13) share no factor with 30, so variations 0 to 29 each get a
  // different k and both ends are reached. With stride 7, v = 1 gives k = 7, and a 0.16 to 0.32
  // range yields about 0.199.
  const int k = (v * stride) % EffectSynth::kVariations;
  return lo + (hi - lo) * k / (EffectSynth::kVariations - 1);
}

// The zero-padded number matters, since familyOf() accepts exactly two digits: variation 3 of
// "jump" becomes "fx_jump_03".
std::string clipName(const char* family, int v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "fx_%s_%02d", family, v);
  return buf;
}

Tone square(double hz, double endHz, double decay) {
  Tone t;
  t.frequency = hz;
  t.endFrequency = endHz;
  t.harmonics = {1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f};  // odd partials: a hollow, chip-like tone
  t.attack = 0.002;
  t.release = 0.02;
  t.decay = decay;
  return t;
}

}  // namespace

AudioClip EffectSynth::jump(int v) {
  const double len = spread(v, 0.16, 0.32);
  auto c = SynthCanvas::ofSeconds(len, 1);
  // A different stride from the length's keeps pitch and duration from rising together across the
  // variations.
  const double base = spread(v, 220.0, 520.0, 11);
  c.addTone(square(base, base * spread(v, 1.8, 3.0, 13), 6.0), 0.0, len, 1.0f);
  return c.toClip(clipName("jump", v), 0.7f);
}

AudioClip EffectSynth::powerUp(int v) {
  // Gives 4 to 7 notes; seven is also the size of ratios below, so more steps would read past its
  // end.
  const int steps = 4 + v % 4;
  const double note = spread(v, 0.045, 0.08);
  // The last note overruns its slot by 0.6 of a note, at most 0.048 s, which the extra 0.1 s
  // holds.
  auto c = SynthCanvas::ofSeconds(note * steps + 0.1, 1);
  const double root = spread(v, 330.0, 660.0, 11);
  const double ratios[] = {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0};
  for (int i = 0; i < steps; ++i) {
    Tone t = square(root * ratios[i], 0.0, 8.0);
    t.vibratoHz = 18.0;
    t.vibratoDepth = 0.01 * (v % 3);
    c.addTone(t, i * note, note * 1.6, 0.8f);
  }
  return c.toClip(clipName("powerup", v), 0.7f);
}

AudioClip EffectSynth::gameOver(int v) {
  const double note = spread(v, 0.16, 0.28);
  auto c = SynthCanvas::ofSeconds(note * 4 + 0.5, 1);
  const double root = spread(v, 260.0, 420.0, 11);
  const double ratios[] = {1.0, 0.84, 0.71, 0.5};
  for (int i = 0; i < 4; ++i) {
    // Only the last note gets an end pitch, sinking from 0.5 to 0.45 of the root; it also lasts
    // 0.45 s longer, within the 0.5 s tail.
    Tone t = square(root * ratios[i], i == 3 ? root * 0.45 : 0.0, 2.5);
    t.vibratoHz = i == 3 ? 6.0 : 0.0;
    t.vibratoDepth = i == 3 ? 0.02 : 0.0;
    c.addTone(t, i * note, i == 3 ? note + 0.45 : note, 0.9f);
  }
  return c.toClip(clipName("gameover", v), 0.7f);
}

AudioClip EffectSynth::laser(int v) {
  const double len = spread(v, 0.12, 0.3);
  auto c = SynthCanvas::ofSeconds(len, 1);
  Tone t = square(spread(v, 1400.0, 2600.0, 11), spread(v, 120.0, 400.0, 13), spread(v, 4.0, 14.0));
  // Replaces the odd partials set by square() with a falling series that includes even ones.
  t.harmonics = {1.0f, 0.5f, 0.25f, 0.12f, 0.0f, 0.0f};
  c.addTone(t, 0.0, len, 1.0f);
  return c.toClip(clipName("laser", v), 0.65f);
}

AudioClip EffectSynth::coin(int v) {
  const double first = spread(v, 0.05, 0.09);
  auto c = SynthCanvas::ofSeconds(first + 0.35, 1);
  const double hz = spread(v, 900.0, 1500.0, 11);
  c.addTone(square(hz, 0.0, 10.0), 0.0, first, 0.8f);
  // Starts exactly where the first note stops, at 1.33 to 1.5 times its pitch, and fills the
  // canvas to its end.
  c.addTone(square(hz * spread(v, 1.33, 1.5, 13), 0.0, 9.0), first, 0.35, 0.8f);
  return c.toClip(clipName("coin", v), 0.7f);
}

AudioClip EffectSynth::explosion(int v) {
  const double len = spread(v, 0.6, 1.2);
  auto c = SynthCanvas::ofSeconds(len, 1);
  NoiseHit boom{0.002,
                0.1,
                spread(v, 3.0, 7.0),
                static_cast<float>(spread(v, 0.04, 0.2, 11)),
                false,
                static_cast<std::uint32_t>(101 + v)};
  c.addNoise(boom, 0.0, len, 1.0f);
  Tone thump;
  thump.frequency = spread(v, 70.0, 120.0, 13);
  thump.endFrequency = 35.0;
  thump.decay = 7.0;
  // The low thump covers only the first 60% of the clip, leaving the noise alone for the rest.
  c.addTone(thump, 0.0, len * 0.6, 0.9f);
  return c.toClip(clipName("explosion", v), 0.8f);
}

namespace {
struct Family {
  std::string_view prefix;
  AudioClip (*make)(int);
};
constexpr Family kFamilies[] = {
    {"fx_jump_", EffectSynth::jump},         {"fx_powerup_", EffectSynth::powerUp},
    {"fx_gameover_", EffectSynth::gameOver}, {"fx_laser_", EffectSynth::laser},
    {"fx_coin_", EffectSynth::coin},         {"fx_explosion_", EffectSynth::explosion}};

// The family a name belongs to and its variation, or null.
const Family* familyOf(std::string_view name, int& variation) {
  for (const Family& f : kFamilies) {
    if (!name.starts_with(f.prefix)) continue;
    const std::string_view digits = name.substr(f.prefix.size());
    const std::optional<int> v = checks::parseNumber<int>(digits);
    // "fx_coin_7", "fx_coin_007" and "fx_coin_30" are all refused. Giving up at once is correct
    // because no prefix in the table begins another, so no later row could match.
    if (!v || digits.size() != 2 || *v < 0 || *v >= EffectSynth::kVariations) return nullptr;
    variation = *v;
    return &f;
  }
  return nullptr;
}
}  // namespace

std::optional<AudioClip> EffectSynth::make(std::string_view name) {
  int variation = 0;
  if (const Family* f = familyOf(name, variation)) return f->make(variation);
  return std::nullopt;
}

// Shares familyOf() with make(), so the two agree on which names exist.
bool EffectSynth::knows(std::string_view name) {
  int variation = 0;
  return familyOf(name, variation) != nullptr;
}

}  // namespace kb
