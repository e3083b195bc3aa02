// Scene files: every kind of field reads, and a broken file is refused whole with a message
// naming the file, the object path and the field.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/type_builder.h"
#include "platform/scenefile/scene_file.h"
#include "support/probe.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// The values have a gap, so reading "Angry" as its position in the list would give 1 and not 3.
enum class Mood { Calm = 0, Angry = 3 };

// The initializers matter: an entry written as {} in a scene file must keep them.
struct Stage : Record {
  bool timed = false;
  float limit = 0;
  Ref<GameObject> content;
};

// Holds a vector, a colour, an enumeration and lists of records, component references and strings,
// so one scene object can exercise all of these readers.
class Kinds : public Component {
 public:
  glm::vec3 offset{0};
  Color tint;
  Mood mood = Mood::Calm;
  std::vector<Stage> stages;
  std::vector<Ref<Probe>> probes;
  std::vector<std::string> words;
};

}  // namespace

// The names are the spellings a scene file may use, and a rejected value's message lists them, as
// in "Mood (Calm, Angry)".
KB_ENUM(Mood, {{"Calm", 0}, {"Angry", 3}});
// The quoted names are the keys looked up in the JSON and the ones printed in error paths such as
// Kinds.stages[0].limit.
KB_RECORD(Stage) {
  t.field("timed", &Stage::timed).field("limit", &Stage::limit).field("content", &Stage::content);
}
KB_COMPONENT(Kinds) {
  t.field("offset", &Kinds::offset)
      .field("tint", &Kinds::tint)
      .field("mood", &Kinds::mood)
      .field("stages", &Kinds::stages)
      .field("probes", &Kinds::probes)
      .field("words", &Kinds::words);
}

namespace {

TEST(SceneFile, ReadsEveryKindOfField) {
  World world;
  // References are written as ids, not names: "l0" resolves to a GameObject, while "p" is the id
  // of an object too but resolves to the Probe component on it, because the field's type asks for
  // one. Both targets are nested under Root, so ids reach across the hierarchy.
  world.addScene("K", R"({"objects": [
    {"name": "Root", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
      {"name": "Level0", "id": "l0", "active": false},
      {"name": "P", "id": "p", "components": [{"type": "Probe", "speed": 2}]}]},
    {"name": "K", "components": [{"type": "Kinds", "offset": [0.5, 0, -1], "tint": "#FF800080",
      "mood": "Angry", "words": ["a", "b"], "probes": ["p", null],
      "stages": [{"timed": true, "limit": 75.5, "content": "l0"}, {}]}]}
  ]})");
  // If loading fails, the last log entry carries the loader's reason into the test output.
  ASSERT_TRUE(world.loadScene("K")) << world.log().entries().back().text;
  auto* k = world.component<Kinds>("K");
  EXPECT_EQ(k->offset, glm::vec3(0.5f, 0, -1));
  // The colour text is read as RRGGBBAA: in #FF800080 green and alpha are both hex 80, which is
  // 128 of 255, about 0.502.
  EXPECT_NEAR(k->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(k->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(k->mood, Mood::Angry);
  ASSERT_EQ(k->stages.size(), 2u);
  EXPECT_TRUE(k->stages[0].timed);
  EXPECT_FLOAT_EQ(k->stages[0].limit, 75.5f);
  EXPECT_EQ(k->stages[0].content.get(), world.findAny("Level0"));
  // The second stage was written as {}, so its reference stays empty.
  EXPECT_FALSE(k->stages[1].content);
  EXPECT_EQ(k->probes[0].get(), world.component<Probe>("P"));
  EXPECT_EQ(k->words, (std::vector<std::string>{"a", "b"}));
  // Turning +Z by 90 degrees about Y gives +X, so the x part of forward is 1 within rounding.
  EXPECT_NEAR(world.findAny("Root")->transform().forward().x, 1.0f, 1e-5);
}

// The objects text is the JSON array alone; the test wraps it into a scene. The description also
// becomes part of the test's name.
struct BadCase {
  const char* what;
  const char* objects;
  const char* expected;  // the message must contain this
};

// GoogleTest finds this by argument-dependent lookup and prints the description instead of the
// struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BrokenFile : public ::testing::TestWithParam<BadCase> {};

// A good scene is loaded first, so the test can show that a refused file neither removes what is
// running nor leaves some of its own objects behind.
TEST_P(BrokenFile, IsRefusedWithAMessageAndNothingLoaded) {
  World world;
  world.addScene("Good", R"({"objects": [{"name": "Survives"}]})");
  ASSERT_TRUE(world.loadScene("Good"));
  world.addScene("Bad", std::string(R"({"objects": )") + GetParam().objects + "}");
  EXPECT_FALSE(world.loadScene("Bad"));
  // This must stop the test, since back() on an empty list is undefined.
  ASSERT_FALSE(world.log().entries().empty());
  const std::string msg = world.log().entries().back().text;
  // Only a part of the message has to match, so a case can leave out the path when it is not the
  // point.
  EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
  EXPECT_NE(world.find("Survives"), nullptr);
  EXPECT_EQ(world.findAny("Btn"), nullptr);
}

// The numeric cases sit where a plain cast would go wrong quietly: 4294967297 is 2^32 + 1 and
// would wrap to 1, 3000000000 is above the 32-bit maximum of 2147483647, and 1e300 is far beyond a
// float's limit of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFile,
    ::testing::Values(
        BadCase{"unknown field", R"([{"name": "Btn", "components": [{"type": "Probe", "sped": 1}]}])",
                "Bad: Btn: Probe.sped: unknown field"},
        BadCase{"wrong type", R"([{"name": "Btn", "children": [{"name": "In", "components": [{"type": "Probe", "speed": "fast"}]}]}])",
                "Bad: Btn/In: Probe.speed: expected float, got a string"},
        BadCase{"dangling reference", R"([{"name": "Btn", "components": [{"type": "Probe", "target": "nowhere"}]}])",
                "Bad: Btn: Probe.target: \"nowhere\" is not an object of this file"},
        BadCase{"reference of the wrong type", R"([{"name": "O", "id": "o"}, {"name": "Btn", "components": [{"type": "Probe", "partner": "o"}]}])",
                "Probe.partner: \"o\" is not a Probe"},
        BadCase{"bad array element", R"([{"name": "Btn", "components": [{"type": "Probe", "items": [null, 3]}]}])",
                "Probe.items[1]: expected the id of an object"},
        BadCase{"unknown component", R"([{"name": "Btn", "components": [{"type": "Rocket"}]}])",
                "Btn: unknown component type \"Rocket\""},
        BadCase{"unknown operation", R"([{"name": "Btn", "id": "b", "components": [{"type": "Probe", "id": "p", "clicked": [{"target": "p", "operation": "Fly"}]}]}])",
                "Probe.clicked[0]: Probe has no operation \"Fly\""},
        // Values of the wrong type or out of their field's range.
        BadCase{"name given as a number", R"([{"name": 5}])", "name: expected string"},
        BadCase{"bound call's component given as a number",
                R"([{"name": "Btn", "id": "b", "components": [{"type": "Probe", "id": "p", "clicked": [{"target": "p", "operation": "Bump", "component": 3}]}]}])",
                "Probe.clicked[0]: a bound call's \"component\" must be a type name"},
        BadCase{"int field given 1e10", R"([{"name": "Btn", "components": [{"type": "Probe", "counter": 1e10}]}])",
                "Btn: Probe.counter: the number 10000000000.0 does not fit a 32-bit integer"},
        BadCase{"int field given 2^32 + 1", R"([{"name": "Btn", "components": [{"type": "Probe", "counter": 4294967297}]}])",
                "does not fit a 32-bit integer"},
        BadCase{"int argument out of range",
                R"([{"name": "Btn", "components": [{"type": "Probe", "id": "p", "clicked": [{"target": "p", "operation": "Add", "argument": 3000000000}]}]}])",
                "does not fit a 32-bit integer"},
        BadCase{"float field beyond a float", R"([{"name": "Btn", "components": [{"type": "Probe", "speed": 1e300}]}])",
                "Btn: Probe.speed: the number 1e+300 does not fit a float"},
        BadCase{"name longer than a name may be", R"([{"name": "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"}])",
                "n...: the name is longer than 255 bytes"},
        BadCase{"argument of the wrong type", R"([{"name": "Btn", "components": [{"type": "Probe", "id": "p", "clicked": [{"target": "p", "operation": "Add", "argument": "x"}]}]}])",
                "Probe.clicked[0]: the argument must be an int"},
        BadCase{"duplicate id", R"([{"name": "Btn", "id": "x"}, {"name": "Other", "id": "x"}])",
                "Other: the id \"x\" is used twice"},
        BadCase{"unknown object key", R"([{"name": "Btn", "colour": 1}])", "Btn: unknown key \"colour\""},
        BadCase{"bad enumeration", R"([{"name": "Btn", "components": [{"type": "Kinds", "mood": "Sad"}]}])",
                "Kinds.mood: \"Sad\" is not a value of Mood (Calm, Angry)"},
        BadCase{"bad record field", R"([{"name": "Btn", "components": [{"type": "Kinds", "stages": [{"limit": true}]}]}])",
                "Kinds.stages[0].limit: expected float"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "2^32 + 1" becomes
      // "2_32___1". Descriptions must still differ after this replacement, because test names have
      // to be unique.
      std::string n = info.param.what;
      // The cast below is needed because isalnum is undefined for negative char values.
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(SceneFile, NotJsonAndMissingFilesAreClearErrors) {
  TempDir dir;
  const auto bad = dir.path() / "Broken.json";
  // The temporary stream is destroyed at the end of this statement, so the text is flushed and
  // closed before the file is validated.
  std::ofstream(bad) << "{ \"objects\": [ ";
  EXPECT_NE(validateSceneFile(bad).find("not valid JSON"), std::string::npos);
  EXPECT_NE(validateSceneFile(dir.path() / "None.json").find("cannot be read"), std::string::npos);
}

TEST(SceneFile, EveryShippedSceneValidates) {
  int seen = 0;
  // The level files under scenes/levels too.
  for (auto& e : std::filesystem::recursive_directory_iterator(assetDir() / "scenes")) {
    // This also passes over the directories that the recursive walk yields.
    if (e.path().extension() != ".json") continue;
    ++seen;
    // An empty string means the file is valid; comparing against it makes a failure print the
    // validator's message.
    EXPECT_EQ(validateSceneFile(e.path()), "") << e.path();
  }
  // Without this, an empty scenes folder would pass with nothing checked.
  EXPECT_GT(seen, 0);
}

}  // namespace

namespace kb::test {
namespace {

TEST(SceneFileLimits, ObjectsNestedTooDeeplyAreRefusedWithoutOverflowingTheStack) {
  // 20,000 objects deep, built as JSON directly so that only the loader's own limit applies.
  nlohmann::json root = {{"name", "Leaf"}};
  // Each round wraps the previous tree in a new parent. Moving it keeps a round cheap, where
  // copying would duplicate the whole growing tree every time.
  for (int i = 0; i < 20000; ++i) root = {{"name", "Box"}, {"children", nlohmann::json::array({std::move(root)})}};
  const SceneBuild built = buildScene({{"objects", nlohmann::json::array({std::move(root)})}}, "Deep", nullptr);
  EXPECT_TRUE(built.roots.empty());
  // The failure text is cut to 300 characters in case the path in it is huge.
  EXPECT_NE(built.error.find("nested deeper than"), std::string::npos) << built.error.substr(0, 300);
  // A full path of 20,000 "Box/" steps would take about 80,000 characters.
  EXPECT_LT(built.error.size(), 400u) << "the object path in the message is not cut short";
}

}  // namespace
}  // namespace kb::test
