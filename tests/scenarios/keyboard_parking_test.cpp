// Level 1 parked on the keyboard alone: from the start of the drive, a short script of key
// presses (each a key going down and, later, up; nothing else) takes the car up the street and
// into the bay at the kerb, as a player would: pedal, ease over, straighten, let it roll in.
#include <gtest/gtest.h>

#include "support/driving_level.h"

using namespace kb;
using namespace kb::test;

namespace {

struct Press {
  KeyCode key;
  double down, up;  // seconds from the start of the drive
};

struct KeyboardParking : DrivingLevel {};

TEST_F(KeyboardParking, Level1ParksInAtMostTwelvePresses) {
  start(1);
  // The car waits at x = 1.5 facing up the street (+Z); the bay lies at x = 4.6, z = 17.6 to
  // 24.4, past a parked car at z = 2 and short of one at z = 36.
  const std::vector<Press> script = {
      {KeyCode::UpArrow, 0.0, 2.6},      // away up the street, then let it roll
      {KeyCode::RightArrow, 4.8, 5.35},  // past the parked car, ease over towards the kerb
      {KeyCode::LeftArrow, 5.7, 6.25},   // and straighten; it rolls to a stop in the bay
  };
  ASSERT_LE(script.size(), 12u);
  bool parked = false;
  for (int frame = 0; frame < 20 * 60 && !parked; ++frame) {
    const double t = frame / 60.0;
    for (const Press& p : script) {
      if (std::abs(t - p.down) < 0.5 / 60) input().injectKey(p.key, true);
      if (std::abs(t - p.up) < 0.5 / 60) input().injectKey(p.key, false);
    }
    world.frames(1);
    parked = gm->phase() == LevelPhase::Parking;
  }
  EXPECT_TRUE(parked) << "stopped at " << carPos().x << ", " << carPos().z;
  EXPECT_EQ(gm->HitCount, 0);
}

}  // namespace
