// Each car model on flat ground with the ratings its levels give it: it creeps, stops from
// 10 km/h and turns on full lock as its handling table says, so the table stays the truth about
// the tuning.
#include "cars/car_handling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cars/car_shape.h"
#include "platform/input/input.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// The ratings of the player's car in level 1's file.
nlohmann::json levelRatings() {
  std::ifstream in(assetDir() / "scenes" / "levels" / "Level1.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  nlohmann::json found;
  auto walk = [&](const nlohmann::json& o, auto& self) -> void {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c["type"] == "CarBody" && c.contains("ModelSpecs")) found = c["ModelSpecs"];
    for (const auto& ch : o.value("children", nlohmann::json::array())) self(ch, self);
  };
  for (const auto& o : scene["objects"]) walk(o, walk);
  return found;
}

struct Figures {
  float creep = 0, stop = 0, circle = 0;
};

Figures measure(int model, const nlohmann::json& ratings) {
  World w;
  const nlohmann::json scene = {
      {"objects",
       {{{"name", "Floor"},
         {"position", {0, -0.5, 0}},
         {"components", {{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}}}},
        {{"name", "Car"},
         {"position", {0, 1.0, 0}},
         {"components",
          {{{"type", "CarBody"}, {"model", model}, {"ModelSpecs", ratings}},
           {{"type", "CarController"}, {"topSpeed", 14}}}}}}}};
  w.addScene("Flat", scene.dump());
  Figures f;
  if (!w.loadScene("Flat")) return f;
  auto* car = w.component<CarController>("Car");
  auto& input = w.engine().service<Input>();
  auto pos = [&] { return w.find("Car")->transform().position(); };
  w.seconds(1.0);
  // Creeping on a light pedal.
  input.injectAxis("Vertical", 0.3f);
  w.seconds(5.0);
  f.creep = car->speed() * 3.6f;
  // Up to 10 km/h, then the brake pedal down, until the car no longer rolls forwards.
  input.injectAxis("Vertical", 1.0f);
  for (int i = 0; i < 600 && car->speed() < 10.0f / 3.6f; ++i) w.frames(1);
  const glm::vec3 from = pos();
  input.injectAxis("Vertical", -1.0f);
  for (int i = 0; i < 600 && car->speed() > 0.01f; ++i) w.frames(1);
  f.stop = glm::distance(from, pos());
  // Full lock at creeping pace: the circle from the distance driven and the angle turned.
  input.injectAxis("Horizontal", 1.0f);
  input.injectAxis("Vertical", 0.3f);
  w.seconds(4.0);
  float driven = 0.0f, turned = 0.0f;
  glm::vec3 last = pos(), lastFwd = w.find("Car")->transform().forward();
  for (int i = 0; i < 4 * 60; ++i) {
    w.frames(1);
    const glm::vec3 fwd = w.find("Car")->transform().forward();
    driven += glm::distance(glm::vec2(last.x, last.z), glm::vec2(pos().x, pos().z));
    turned += std::abs(std::atan2(lastFwd.z * fwd.x - lastFwd.x * fwd.z, glm::dot(lastFwd, fwd)));
    last = pos();
    lastFwd = fwd;
  }
  f.circle = turned > 0.0f ? 2.0f * driven / turned : 0.0f;
  return f;
}

TEST(CarHandling, EachModelCreepsStopsAndTurnsAsItsTableSays) {
  const nlohmann::json ratings = levelRatings();
  ASSERT_EQ(ratings.size(), static_cast<std::size_t>(carShapeCount()));
  for (int i = 0; i < carShapeCount(); ++i) {
    const Figures f = measure(i, ratings);
    const CarHandling& h = carHandling(i);
    std::printf(
        "%-11s creep %.2f km/h (table %.2f), stop from 10 km/h %.2f m (table %.2f), "
        "turning circle %.2f m (table %.2f)\n",
        carShape(i).name, f.creep, h.creepMeasured, f.stop, h.stopFrom10, f.circle,
        h.turningCircle);
    EXPECT_NEAR(f.creep, h.creepMeasured, 0.3f) << carShape(i).name;
    EXPECT_NEAR(f.stop, h.stopFrom10, 0.1f) << carShape(i).name;
    EXPECT_NEAR(f.circle, h.turningCircle, 0.4f) << carShape(i).name;
    // Parking-friendly bounds whatever the tuning: under a metre to stop from walking-plus
    // pace, a circle a town street can take.
    EXPECT_LT(f.stop, 1.0f) << carShape(i).name;
    EXPECT_LT(f.circle, 14.0f) << carShape(i).name;
  }
}

}  // namespace
