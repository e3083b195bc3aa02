// The effects showcase in its real scene: jump arcs, the game-over tumble, frame timings of the
// coin and the explosion, the wrap of the sound lists at 30 and laser shots leaving the view.
#include <gtest/gtest.h>

#include "actors/demo.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/effect_synth.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Loads the real Showcase scene and drives its Demo component as a player would, by number keys or
// by clicking captions, then reads the effect from positions, sprites, sound counts and Demo's own
// fields. The constructor runs one frame before it looks up Demo, and a failed lookup leaves the
// pointer null. The last test needs no scene and asks EffectSynth for clips by name.
struct Showcase {
  World w;
  Demo* demo = nullptr;
  Showcase() {
    EXPECT_TRUE(w.loadAssetScene("Showcase"));
    w.frames(1);
    demo = w.component<Demo>("Demo");
  }
  Input& input() { return w.engine().service<Input>(); }
  // Relies on the digit key codes following Alpha0 in order, so n must be 0 to 9. The key is down
  // for one frame and up for the next, which makes two taps in a row count as two presses.
  void tap(int n) {
    const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + n);
    input().injectKey(key, true);
    w.frames(1);
    input().injectKey(key, false);
    w.frames(1);
  }
  int played(const std::string& clip) {
    return w.engine().service<AudioSystem>().countPlayed(clip);
  }
  const Sprite& spriteOf(const std::string& object) {
    return w.component<SpriteRenderer>(object)->sprite;
  }
};

TEST(Showcase, HoldingOneJumpsAgainOnEveryLandingWithCappedFall) {
  Showcase s;
  ASSERT_NE(s.demo, nullptr);
  s.input().injectKey(KeyCode::Alpha1, true);
  float highest = 0.0f, fastestFall = 0.0f, last = 0.0f;
  for (int i = 0; i < 180; ++i) {
    s.w.frames(1);
    const float y = s.w.find("Player")->transform().position().y;
    highest = std::max(highest, y);
    // Speed is taken from the change in height per frame, so it measures what is seen on screen.
    // Falling from 0.83 the player reaches the cap of 3 after 0.2 s and keeps to it; a whole jump
    // takes about 0.71 s, so several fit into the 180 frames.
    fastestFall = std::min(fastestFall, (y - last) / s.w.frameSeconds);
    last = y;
  }
  EXPECT_GT(highest, 0.7f);  // a rise from 5 u/s under 15 u/s^2 peaks near 0.83
  EXPECT_LT(highest, 0.9f);
  EXPECT_GE(fastestFall, -3.0f - 1e-3f);
  EXPECT_GE(s.demo->jumpSoundIndex, 3) << "it jumped again after landing";
  // Each jump takes the next clip in the list, so four jumps or so play four different clips once
  // each.
  EXPECT_EQ(s.played("fx_jump_00"), 1);
  EXPECT_EQ(s.played("fx_jump_01"), 1);
}

TEST(Showcase, GameOverSignRisesTumblesAndSnapsBackAfterTwoSeconds) {
  Showcase s;
  s.tap(3);
  EXPECT_EQ(s.spriteOf("GameOverSign"), s.demo->gameOverSprites[1]);
  // Still early in the two seconds, when the sign must be both lifted and turned.
  s.w.seconds(0.3);
  Transform& sign = s.w.find("GameOverSign")->transform();
  EXPECT_GT(sign.position().y, 1.0f);
  EXPECT_GT(std::abs(sign.eulerAngles().z), 3.0f);
  s.w.seconds(1.8);  // past 2 s since the press
  EXPECT_FALSE(s.demo->aniGameOver);
  // Height and angle are put back to their resting values at the end, not left where the tumble
  // stopped.
  EXPECT_FLOAT_EQ(sign.position().y, 0.0f);
  EXPECT_NEAR(sign.eulerAngles().z, 0.0f, 1e-4);
  EXPECT_EQ(s.spriteOf("GameOverSign"), s.demo->gameOverSprites[0]);
}

TEST(Showcase, CoinShowsEachFrameOnceThenRestsAndTheExplosionEndsBlank) {
  Showcase s;
  ASSERT_EQ(s.demo->coinSprites.size(), 8u);
  s.input().injectKey(KeyCode::Alpha5, true);
  s.input().injectKey(KeyCode::Alpha6, true);
  std::vector<std::string> coinSeen, boomSeen;
  for (int i = 0; i < 90; ++i) {
    s.w.frames(1);
    // Both keys are released after the first frame, so each effect is started by one press.
    s.input().injectKey(KeyCode::Alpha5, false);
    s.input().injectKey(KeyCode::Alpha6, false);
    const std::string c = s.spriteOf("Coin").name, b = s.spriteOf("Explosion").name;
    // A sprite stays up for several frames, so a name is noted only when it differs from the last
    // one.
    if (coinSeen.empty() || coinSeen.back() != c) coinSeen.push_back(c);
    if (boomSeen.empty() || boomSeen.back() != b) boomSeen.push_back(b);
  }
  std::vector<std::string> coinFrames;
  for (const Sprite& f : s.demo->coinSprites) coinFrames.push_back(f.name);
  // The coin rests on its first sprite, so that name closes the list of eight and makes nine
  // entries.
  coinFrames.push_back(coinFrames.front());
  EXPECT_EQ(coinSeen, coinFrames);  // 0 .. 7, then 0 again
  EXPECT_FALSE(s.demo->aniCoin);
  ASSERT_FALSE(boomSeen.empty());
  EXPECT_EQ(boomSeen.back(), "") << "an explosion ends with no sprite";
  EXPECT_EQ(boomSeen.size(), s.demo->explosionSprites.size() + 2);  // blank, frames, blank
}

// On a touch screen there are no number keys: each effect's caption is its button, pressed once.
TEST(Showcase, PressingACaptionPlaysItsEffectOnce) {
  Showcase s;
  const struct {
    const char* caption;
    const char* clip;
  } cases[] = {{"Caption 1  Jump", "fx_jump_00"},   {"Caption 2  Power-up", "fx_powerup_00"},
               {"Caption 3  Game over", "fx_gameover_00"}, {"Caption 4  Laser", "fx_laser_00"},
               {"Caption 5  Coin", "fx_coin_00"},   {"Caption 6  Explosion", "fx_explosion_00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    Button* caption = s.w.component<Button>(c.caption);
    ASSERT_NE(caption, nullptr);
    // All six effects share one scene, so a count of 1 also shows that no other caption set off
    // the same clip.
    ASSERT_TRUE(caption->click());
    s.w.seconds(0.5);
    EXPECT_EQ(s.played(c.clip), 1);
  }
  // About three seconds have passed since the jump caption was clicked, time for several more
  // jumps had the press stuck.
  EXPECT_EQ(s.demo->jumpSoundIndex, 1) << "one press is one jump, not a held key";
}

TEST(Showcase, TheThirtyFirstTriggerPlaysTheFirstClipAgain) {
  Showcase s;
  for (int i = 0; i < 31; ++i) {
    s.tap(2);
    s.w.seconds(0.8);  // the flash lasts 0.75 s; a press while lit is ignored
  }
  // Presses 1 to 30 play clips 00 to 29 and press 31 starts over with 00, which leaves the index
  // at 1.
  EXPECT_EQ(s.played("fx_powerup_00"), 2);
  EXPECT_EQ(s.played("fx_powerup_29"), 1);
  EXPECT_EQ(s.demo->powerUpSoundIndex, 1);
}

TEST(Showcase, LaserShotsFlyAlongTheSpawnUpAxisAndDieOutOfView) {
  Showcase s;
  s.tap(4);
  s.tap(4);
  ASSERT_EQ(s.demo->laserShots.size(), 2u);
  const float start = s.demo->laserShots[0]->transform().position().y;
  s.w.seconds(0.25);
  // At 12 units a second a quarter of a second gives 3 units; the margin of 0.3 is worth 0.025 s
  // of flight.
  EXPECT_NEAR(s.demo->laserShots[0]->transform().position().y - start, 12.0f * 0.25f, 0.3f);
  s.w.seconds(1.5);  // well above the top of the view
  // A shot that leaves the view is also taken out of the list, so no dead entry remains.
  EXPECT_TRUE(s.demo->laserShots.empty());
}

TEST(EffectSynth, MakesThirtyVariationsPerFamilyAndNothingElse) {
  for (const char* family : {"jump", "powerup", "gameover", "laser", "coin", "explosion"}) {
    auto first = EffectSynth::make(std::string("fx_") + family + "_00");
    auto last = EffectSynth::make(std::string("fx_") + family + "_29");
    ASSERT_TRUE(first && last) << family;
    EXPECT_FALSE(first->empty());
    EXPECT_GT(first->peak(), 0.1f);
    EXPECT_EQ(last->name(), std::string("fx_") + family + "_29");
    EXPECT_NE(first->frameCount(), 0u);
  }
  // A name needs the fx_ prefix, a known family and exactly two digits from 00 to 29. So 30 is out
  // of range, 7 is too short, and -1 and 0x are not two digits.
  for (const char* bad :
       {"fx_jump_30", "fx_jump_7", "fx_jump_-1", "fx_jump_0x", "fx_bell_00", "jump_00", ""})
    EXPECT_FALSE(EffectSynth::make(bad)) << bad;
}

}  // namespace
