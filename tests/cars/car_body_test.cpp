// The car models: each shape builds a body with wheels and lamps; in a level the player's car is
// the chosen one, in look, size and handling; the brake and reverse lamps follow the driving.
#include "cars/car_body.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cars/car_shape.h"
#include "levelplay/game_manager.h"
#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_images.h"
#include "platform/render/sprite.h"
#include "platform/settings/settings.h"
#include "platform/vehicle/car_controller.h"
#include "support/level_start.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Each car in both forms: from its model of assets/models, and from primitives when the
// models are missing (one error line per missing file, and the car still drives).
void expectFiveCars(World& w, std::initializer_list<const char*> parts) {
  w.addScene("Cars", R"({"objects": [
    {"name": "C0", "components": [{"type": "CarBody", "model": 0, "standOnOrigin": true}]},
    {"name": "C1", "components": [{"type": "CarBody", "model": 1, "standOnOrigin": true}]},
    {"name": "C2", "components": [{"type": "CarBody", "model": 2, "standOnOrigin": true}]},
    {"name": "C3", "components": [{"type": "CarBody", "model": 3, "standOnOrigin": true}]},
    {"name": "C4", "components": [{"type": "CarBody", "model": 4, "standOnOrigin": true}]},
    {"name": "Again", "components": [{"type": "CarBody", "model": 0, "standOnOrigin": true}]}]})");
  ASSERT_TRUE(w.loadScene("Cars"));
  ASSERT_EQ(carShapeCount(), 5);
  for (int i = 0; i < 5; ++i) {
    GameObject* car = w.find("C" + std::to_string(i));
    for (const char* part : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"})
      EXPECT_NE(car->findChild(part), nullptr) << i << " " << part;
    for (const char* part : parts) EXPECT_NE(car->findChild(part), nullptr) << i << " " << part;
    // Standing on its origin: the tyres touch the ground, and the wheel has something to spin.
    const GameObject* wheel = car->findChild("Wheel FL");
    EXPECT_NEAR(wheel->transform().position().y, carShape(i).wheelRadius, 1e-4f) << i;
    EXPECT_GE(wheel->children().size(), 1u) << i;
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(carShape(i).length == carShape(j).length &&
                   carShape(i).roofTop == carShape(j).roofTop &&
                   carShape(i).paint == carShape(j).paint)
          << i << " looks like " << j;
  }
}

TEST(CarShapes, FiveModelsOfDifferentSizesEachWithFourWheelsAndItsLamps) {
  World w;
  // The body is one mesh and each wheel one more, so a car costs two draw calls.
  expectFiveCars(w, {"Body"});
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w.find("C" + std::to_string(i))->children().size(), 5u) << i;
    EXPECT_NE(w.find("C" + std::to_string(i))->findChild("Wheel FL")->findChild("Wheel"), nullptr);
  }
  EXPECT_EQ(w.log().errorCount(), 0);
}

TEST(CarShapes, WithoutTheirModelsCarsAreBuiltFromPrimitives) {
  World w;
  const auto empty = std::filesystem::temp_directory_path() / "kerbside-no-models";
  std::filesystem::create_directories(empty);
  w.engine().service<AssetDirectory>().root = empty;
  expectFiveCars(w,
                 {"Windscreen", "Bonnet", "Roof", "Head Lamp L", "Brake Lamp R", "Reverse Lamp L"});
  EXPECT_NE(w.find("C2")->findChild("Bed"), nullptr);
  EXPECT_NE(w.find("C4")->findChild("Load Box"), nullptr);
  EXPECT_EQ(w.log().errorCount(), 5);  // one per missing file, not one per car
  EXPECT_EQ(w.log().count("hatchback.glb: cannot be opened (missing?)"), 1)
      << w.log().entries().back().text;
}

// Parked and passing cars are the game's models in a paint of their own. Every car of a model
// draws the same mesh with the same palette whatever its paint (so they batch together): the
// paint is the draw's colour, and the palette tints one swatch only; the trim and the rest keep
// their colours.
TEST(CarShapes, StillCarsOfOneModelShareTheirMeshAndPaletteWhateverTheirPaint) {
  World w;
  w.addScene("Street", R"({"objects": [
    {"name": "Parked", "components": [{"type": "CarBody", "model": 1, "paint": "#3366CC"}]},
    {"name": "Own", "components": [{"type": "CarBody", "model": 1}]},
    {"name": "Other", "components": [{"type": "CarBody", "model": 0, "paint": "#3366CC"}]}]})");
  ASSERT_TRUE(w.loadScene("Street"));
  auto bodyOf = [&](const char* car) {
    return w.find(car)->findChild("Body")->getComponent<MeshRenderer>();
  };
  EXPECT_EQ(bodyOf("Parked")->color, Color::hex(0x3366CC));
  EXPECT_EQ(bodyOf("Own")->color, Color::hex(carShape(1).paint));
  EXPECT_EQ(bodyOf("Parked")->meshName, bodyOf("Own")->meshName);
  EXPECT_EQ(bodyOf("Parked")->texture, bodyOf("Own")->texture);
  EXPECT_NE(bodyOf("Parked")->meshName, bodyOf("Other")->meshName);
  const std::optional<RgbaImage> palette = paletteImage(bodyOf("Own")->texture);
  ASSERT_TRUE(palette) << bodyOf("Own")->texture;
  const std::size_t swatches = (bodyOf("Own")->texture.size() - 8 + 1) / 9;  // "palette:" …
  int tinted = 0;
  bool trim = false;
  for (std::size_t i = 0; i < swatches * 4; i += 4) {
    const std::uint8_t* p = &palette->rgba[i];
    tinted += p[3] == 255;
    EXPECT_TRUE(p[3] == 0 || p[3] == 255) << i / 4;
    trim = trim || (p[3] == 0 && (std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]) ==
                                     carShape(1).trim);
  }
  EXPECT_EQ(tinted, 1);  // the paint, and nothing else
  EXPECT_TRUE(trim);
  const MeshRenderer* wheel =
      w.find("Parked")->findChild("Wheel RR")->findChild("Wheel")->getComponent<MeshRenderer>();
  EXPECT_EQ(wheel->texture, bodyOf("Parked")->texture);
  EXPECT_EQ(w.log().errorCount(), 0);
}

// Each test calls start() with the stored car choice before using the other helpers, because car
// is null until then.
struct Level : ::testing::Test {
  World world;
  GameObject* car = nullptr;
  void start(int equipped) {
    // Stored before the level starts, because the level's cars take their model from this setting.
    settingsOf(world.engine()).setInt("EquipedItem", equipped);
    // The ASSERT macros need a function returning void, so the car is handed over through the
    // field.
    ASSERT_NE(startLevel(world, 1), nullptr);
    GameObject* level = world.findAny("Level 1");
    ASSERT_NE(level, nullptr);
    car = level->findPath("Missions/Driving/Car");
    ASSERT_NE(car, nullptr);
    level->findPath("Missions/OnFoot")->setActive(false);  // as if the car had been entered
    car->parent()->setActive(true);
    world.frames(2);
  }
  CarController* controller() { return car->getComponent<CarController>(); }
  // The named axes a player's keys or pedals set.
  void drive(float throttle, float steer) {
    // Both axes are written on every call, so drive(-1, 0) also straightens the wheel after an
    // earlier turn.
    world.engine().service<Input>().injectAxis("Vertical", throttle);
    world.engine().service<Input>().injectAxis("Horizontal", steer);
  }
  // Counts entries of error level only, so the same words in an ordinary log line do not add to
  // the result.
  int errorsNaming(const std::string& text) {
    int n = 0;
    for (const auto& e : world.log().entries())
      if (e.level == LogLevel::Error && e.text.find(text) != std::string::npos) ++n;
    return n;
  }
};

// The size comes from the shape table, while top speed and grip come from ratings, 95 and 45 for
// this car, turned into physical values by CarBody's own functions. The test uses the same
// functions, so retuning the formulas does not break it.
TEST_F(Level, TheChosenCarIsTheCarInLookSizeAndHandling) {
  start(3);
  EXPECT_EQ(car->getComponent<CarBody>()->shownModel(), 3);
  const CarShape& sports = carShape(3);
  EXPECT_FLOAT_EQ(controller()->size.z, sports.length);
  EXPECT_FLOAT_EQ(controller()->wheelRadius, sports.wheelRadius);
  EXPECT_FLOAT_EQ(controller()->topSpeed, CarBody::topSpeedFor(95));
  EXPECT_FLOAT_EQ(controller()->grip, CarBody::gripFor(45));
  // The car the player walks to is the same model.
  GameObject* parked = world.findAny("Level 1")->findPath("Missions/OnFoot/ParkedCar");
  EXPECT_EQ(parked->getComponent<CarBody>()->shownModel(), 3);
  EXPECT_TRUE(world.log().contains("CarBody: driving car 3 (Sports car)"));
}

// The models run from 0 to 4, so 7 names none. The car falls back to model 0 with a single error
// line, and the stored choice is left at 7 rather than overwritten.
TEST_F(Level, AChoiceThatNamesNoCarDrivesCarZeroWithOneErrorLine) {
  start(7);
  EXPECT_EQ(car->getComponent<CarBody>()->shownModel(), 0);
  EXPECT_EQ(errorsNaming("names no car"), 1);
  EXPECT_EQ(settingsOf(world.engine()).getInt("EquipedItem"), 7);
}

TEST_F(Level, TheFasterCarPullsAwayAndTheLampsFollowBrakingAndReversing) {
  start(3);
  MeshRenderer* brake = car->findChild("Brake Lamps")->getComponent<MeshRenderer>();
  MeshRenderer* reverse = car->findChild("Reverse Lamps")->getComponent<MeshRenderer>();
  const Color brakeOff = brake->color, reverseOff = reverse->color;
  drive(1.0f, 0.0f);
  world.seconds(2.0);
  const float fast = controller()->speed();
  EXPECT_GT(fast, 5.0f);
  EXPECT_EQ(brake->color, brakeOff);
  drive(-1.0f, 0.0f);
  world.seconds(0.2);
  EXPECT_NE(brake->color, brakeOff);  // braking against the motion
  EXPECT_EQ(reverse->color, reverseOff);
  world.seconds(4.0);  // stopped, then backing up
  EXPECT_LT(controller()->speed(), -0.5f);
  EXPECT_NE(reverse->color, reverseOff);
  EXPECT_EQ(brake->color, brakeOff);
  // The wheels turn with the steering.
  drive(0.0f, 1.0f);
  world.seconds(0.5);
  const glm::quat body = car->transform().rotation();
  const glm::quat wheel = car->findChild("Wheel FL")->transform().rotation();
  const glm::vec3 wheelAxle = wheel * glm::vec3(1, 0, 0), bodyAxle = body * glm::vec3(1, 0, 0);
  EXPECT_LT(glm::dot(wheelAxle, bodyAxle), 0.99f);
}

// Only the order is checked, a higher rating giving a higher value, so the formulas can be retuned
// freely.
TEST(CarHandling, RatingsMakeAFasterStrongerGrippierCar) {
  EXPECT_LT(CarBody::engineForceFor(20), CarBody::engineForceFor(90));
  EXPECT_LT(CarBody::topSpeedFor(40), CarBody::topSpeedFor(95));
  EXPECT_LT(CarBody::gripFor(45), CarBody::gripFor(80));
}

}  // namespace
