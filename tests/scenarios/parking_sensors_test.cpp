// The parking sensors in level 1's street: backing slowly towards the parked car behind the bay,
// the beeps come quicker as the gap closes and the HUD's rear bar shows the distance; with the
// sound volume off there are no beeps.
#include "player/parking_sensors.h"

#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "platform/ui/text.h"
#include "progress/progress_keys.h"
#include "support/driving_level.h"

using namespace kb;
using namespace kb::test;

namespace {

struct Sensors : DrivingLevel {
  ParkingSensors* sensors = nullptr;
  struct Beep {
    double at;
    float distance;
  };
  std::vector<Beep> beeps;
  float nearestShown = 1e9f;

  // Backs up on a light pedal towards the car parked at x = 4.6, z = 2 until nearly touching.
  void backTowardsTheParkedCar() {
    start(1);
    sensors = carObj->getComponent<ParkingSensors>();
    ASSERT_NE(sensors, nullptr);
    placeCar({4.6f, 0.9f, 11.0f}, 0.0f);
    input().injectAxis("Vertical", -0.3f);
    int last = sensors->beeps();
    for (int i = 0; i < 60 * 20; ++i) {
      world.frames(1);
      if (sensors->beeps() != last) beeps.push_back({i / 60.0, sensors->rear()});
      last = sensors->beeps();
      if (sensors->rear() < 0.25f) break;
    }
    input().injectAxis("Vertical", 0.0f);
  }
  GameObject* rearBar() { return world.findAny("Sensor Rear"); }
  GameObject* frontBar() { return world.findAny("Sensor Front"); }
};

TEST_F(Sensors, BeepQuickerAsTheGapClosesAndTheRearBarShowsIt) {
  backTowardsTheParkedCar();
  ASSERT_GE(beeps.size(), 6u);
  EXPECT_LT(beeps.front().distance - beeps.back().distance, 2.0f);
  EXPECT_GT(beeps.front().distance, 1.2f) << "the first beeps come with a gap left";
  const double firstGap = beeps[1].at - beeps[0].at;
  const double lastGap = beeps[beeps.size() - 1].at - beeps[beeps.size() - 2].at;
  EXPECT_GT(firstGap, 2.5 * lastGap) << "quicker close up";
  ASSERT_TRUE(rearBar()->activeInHierarchy());
  EXPECT_FALSE(frontBar()->activeInHierarchy()) << "only the end that is close";
  const std::string shown = rearBar()->findChild("Distance")->getComponent<Text>()->text;
  EXPECT_EQ(shown.rfind("REAR 0.", 0), 0u) << shown;
  EXPECT_EQ(gm->HitCount, 0);
}

TEST_F(Sensors, AreSilentWithTheSoundVolumeOff) {
  settingsOf(world.engine()).setFloat(keys::GSound, -80.0f);  // the sound slider at its bottom
  backTowardsTheParkedCar();
  EXPECT_TRUE(beeps.empty());
  EXPECT_TRUE(rearBar()->activeInHierarchy()) << "the bar still shows the distance";
}

}  // namespace
