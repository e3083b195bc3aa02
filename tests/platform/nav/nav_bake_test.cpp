// Navigation meshes baked ahead of time: a bake is loaded instead of a build when the colliders
// are the same, walked on like a built mesh, and checked against the scene files it came from;
// changed colliders, a damaged file or a renamed one fall back to building.
#include "platform/nav/nav_bake.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// A floor with a wall across its middle (x from -6 to 6), and one agent south of the wall.
std::string yard(float wallX = 0.0f) {
  return R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Wall", "position": [)" +
         std::to_string(wallX) +
         R"(, 1, 0], "components": [{"type": "BoxCollider", "size": [12, 2, 1]}]},
    {"name": "Walker", "position": [0, 0, -8], "components": [{"type": "NavMeshAgent", "speed": 4}]}]})";
}

struct Session {
  World w;
  NavSystem& nav() { return w.engine().service<NavSystem>(); }
  void load(const std::string& scene) {
    w.addScene("Yard", scene);
    ASSERT_TRUE(w.loadScene("Yard"));
    w.frames(3);  // past the first physics step, which builds or loads the mesh
  }
};

std::vector<std::filesystem::path> bakes(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) out.push_back(e.path());
  return out;
}

void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct Baked : ::testing::Test {
  TempDir dir;
  std::filesystem::path navDir() const { return dir.path() / "nav"; }
  std::filesystem::path file;
  int polygons = 0;
  void SetUp() override {
    write(dir.path() / "Yard.json", yard());
    Session baking;
    baking.nav().bakeInto(navDir(), dir.path(), {"Yard.json"});
    baking.load(yard());
    polygons = baking.nav().mesh().polygonCount();
    const auto found = bakes(navDir());
    ASSERT_EQ(found.size(), 1u);
    file = found.front();
    EXPECT_EQ(file.filename().string(), bakedNavFileName(baking.nav().fingerprint()));
    EXPECT_TRUE(baking.w.log().contains("Navigation mesh baked into " + file.string()));
  }
};

TEST_F(Baked, TheNextRunLoadsTheBakeAndWalksRoundTheWallOnIt) {
  Session run;
  run.nav().useBakedMeshes(navDir());
  run.load(yard());
  EXPECT_TRUE(run.nav().meshFromBake());
  EXPECT_EQ(run.nav().mesh().polygonCount(), polygons);
  auto* walker = run.w.component<NavMeshAgent>("Walker");
  ASSERT_TRUE(walker->isOnNavMesh());
  walker->SetDestination({0, 0, 8});
  run.w.seconds(15.0);
  EXPECT_LT(glm::distance(run.w.find("Walker")->transform().position(), glm::vec3(0, 0, 8)), 0.5f);
  EXPECT_EQ(run.w.log().errorCount(), 0);

  const BakeCheck fresh = checkBakedNavMesh(file, dir.path());
  EXPECT_EQ(fresh.error, "");
  EXPECT_EQ(fresh.warning, "");
  write(dir.path() / "Yard.json", yard() + "\n");
  const BakeCheck stale = checkBakedNavMesh(file, dir.path());
  EXPECT_EQ(stale.error, "") << "still usable";
  EXPECT_NE(stale.warning.find("was baked from an older Yard.json"), std::string::npos)
      << stale.warning;
}

TEST_F(Baked, OtherCollidersOrADamagedFileAreBuiltInstead) {
  struct Case {
    const char* what;
    std::string damage;  // written over the bake; empty: left alone
    float wallX;
    int errors;
    const char* checkSays;  // what the log and the check say of the file
  };
  const Case cases[] = {
      {"the wall moved: no bake for these colliders", "", 3.0f, 0, ""},
      {"cut short", "KBNAVMSH\x01", 0.0f, 1, "is cut short or damaged"},
      {"not a bake at all", "hello", 0.0f, 1, "is not a baked navigation mesh"},
  };
  std::string intact;
  {
    std::ifstream in(file, std::ios::binary);
    intact.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const Case& c : cases) {
    write(file, c.damage.empty() ? intact : c.damage);
    Session run;
    run.nav().useBakedMeshes(navDir());
    run.load(yard(c.wallX));
    EXPECT_FALSE(run.nav().meshFromBake()) << c.what;
    EXPECT_TRUE(run.w.component<NavMeshAgent>("Walker")->isOnNavMesh()) << c.what;
    EXPECT_EQ(run.w.log().errorCount(), c.errors) << c.what;
    if (c.errors) {
      EXPECT_TRUE(run.w.log().contains("Navigation mesh " + file.string() + " " + c.checkSays))
          << c.what;
      EXPECT_TRUE(run.w.log().contains("; building it instead")) << c.what;
      EXPECT_NE(checkBakedNavMesh(file, dir.path()).error.find(c.checkSays), std::string::npos)
          << c.what;
    } else {
      EXPECT_EQ(checkBakedNavMesh(file, dir.path()).error, "") << c.what;
    }
  }
  write(file, intact);
  const auto renamed = navDir() / "0000000000000000.nav";
  std::filesystem::rename(file, renamed);
  EXPECT_NE(checkBakedNavMesh(renamed, dir.path()).error.find("is named for another mesh"),
            std::string::npos);
}

}  // namespace
