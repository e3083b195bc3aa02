// Copies a scene cannot make: past the objects alive, the objects copied in one frame, or the
// copies of one template in one second. The copy is refused with an error line, not repeated
// every frame, and the frame goes on.
#include <gtest/gtest.h>

#include "support/world.h"

namespace kb {
namespace {

long objectCount(Engine& engine) {
  long n = 0;
  engine.forEachObject([&](const GameObject&) { ++n; });
  return n;
}

// Copies of `original` made in this frame until one is refused; how many were made.
int copyUntilRefused(Engine& engine, const GameObject& original, int most) {
  for (int i = 0; i < most; ++i)
    if (!engine.instantiate(original)) return i;
  return most;
}

TEST(SpawnLimits, EachLimitRefusesTheCopyThatWouldPassIt) {
  test::World world;
  Engine& engine = world.engine();
  const SpawnLimits::Bounds bounds = engine.spawnLimits().bounds();

  // One template: its copies in one second.
  GameObject& cone = engine.createObject("Cone");
  world.frames(1);
  EXPECT_EQ(copyUntilRefused(engine, cone, 1000), bounds.copiesPerSecond);
  EXPECT_EQ(world.log().errorCount(), 1);
  EXPECT_TRUE(world.log().contains("copies of it in one second"))
      << world.log().entries().back().text;
  world.frames(1);
  EXPECT_EQ(engine.instantiate(cone), nullptr) << "still the same second";
  world.seconds(1.0);
  EXPECT_NE(engine.instantiate(cone), nullptr) << "a new second";

  // Many templates: the objects copied in one frame.
  GameObject& crate = engine.createObject("Crate");
  for (int i = 0; i < 99; ++i) engine.createObject("Slat", &crate);  // 100 objects a copy
  world.frames(1);
  EXPECT_EQ(copyUntilRefused(engine, crate, 1000), bounds.spawnedPerFrame / 100);
  EXPECT_TRUE(world.log().contains("objects copied in one frame"));

  // Objects alive, over several frames and seconds.
  world.log().clear();
  int made = 0;
  for (int frame = 0; frame < 400 && world.log().errorCount() == 0; ++frame) {
    made += copyUntilRefused(engine, crate, 5);
    world.seconds(0.5);
  }
  EXPECT_TRUE(world.log().contains("the scene would pass 20000 objects")) << made;
  EXPECT_LE(objectCount(engine), bounds.objects);
  EXPECT_GT(objectCount(engine), bounds.objects - 100);
}

TEST(SpawnLimits, AHeartbeatCopyingItselfOnceASecondIsHeldAtTheLimit) {
  // Allowed by the file check (once a second), it still doubles every second: 2^30 objects in
  // half a minute unless held.
  test::World world;
  world.addScene("Runaway", R"({"objects": [
    {"name": "Beater", "id": "b", "components": [
      {"type": "Heartbeat", "interval": 0.5, "spawnTemplate": "b"}]}]})");
  ASSERT_TRUE(world.loadScene("Runaway"));
  world.seconds(30.0);
  EXPECT_EQ(objectCount(world.engine()), world.engine().spawnLimits().bounds().objects);
  EXPECT_GE(world.engine().time().time, 29.9) << "the frames went on";
}

TEST(SpawnLimits, TheFileCheckRefusesAHeartbeatCopyingItselfFasterThanOnceASecond) {
  struct Case {
    const char* components;
    const char* refusal;  // nullptr: the file loads
  } cases[] = {
      {R"({"type": "Heartbeat", "interval": 0.1, "spawnTemplate": "b"})", "at most once a second"},
      {R"({"type": "Heartbeat", "interval": 0.0, "spawnTemplate": "o"})",
       "interval must be above 0"},
      {R"({"type": "Heartbeat", "interval": -1})", "interval must be above 0"},
      {R"({"type": "Heartbeat", "interval": 0.5, "spawnTemplate": "b"})", nullptr},
      {R"({"type": "Heartbeat", "interval": 0.1, "spawnTemplate": "o"})", nullptr},
  };
  for (const Case& c : cases) {
    test::World world;
    world.addScene("S", std::string(R"({"objects": [{"name": "Other", "id": "o", "active": false},
      {"name": "Parent", "id": "b", "children": [{"name": "Beater", "components": [)") +
                            c.components + "]}]}]}");
    const bool loaded = world.loadScene("S");
    EXPECT_EQ(loaded, c.refusal == nullptr) << c.components;
    if (c.refusal) EXPECT_TRUE(world.log().contains(c.refusal)) << c.components;
  }
}

}  // namespace
}  // namespace kb
