// Models a scene names by file, drawn: a node of a still model as a MeshRenderer's mesh (the
// item store's hats), and another look of an avatar as a SkinnedMeshRenderer's body. A name
// that cannot be drawn says so once and leaves the renderer's fallback.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/render/render_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/world.h"

using namespace kb;

namespace {

TEST(ModelViews, EveryHatPartIsAMeshTheSizeOfAHat) {
  test::World w;
  std::ifstream in(test::assetDir() / "models" / "items" / "manifest.json");
  ASSERT_TRUE(in) << "no manifest: run tools/art/make_models.sh";
  const nlohmann::json manifest = nlohmann::json::parse(in);
  ASSERT_EQ(manifest["hats"].size(), 5u);
  RenderSystem& rs = w.engine().service<RenderSystem>();
  for (const auto& [hat, parts] : manifest["hats"].items())
    for (const auto& part : parts) {
      const std::string name = "items/hats.glb#" + part["node"].get<std::string>();
      const MeshData* mesh = rs.modelMesh(name);
      ASSERT_NE(mesh, nullptr) << name;
      EXPECT_GE(mesh->indices.size(), 12u) << name;
      for (const glm::vec3& p : mesh->positions) {
        ASSERT_LT(std::abs(p.x), 0.4f) << name;
        ASSERT_LT(std::abs(p.z), 0.4f) << name;
        ASSERT_GT(p.y, -0.1f) << name;
        ASSERT_LT(p.y, 0.35f) << name;
      }
    }
  EXPECT_EQ(w.log().errorCount(), 0);
}

TEST(ModelViews, ANameThatCannotBeDrawnSaysSoOnce) {
  struct Case {
    const char* name;
    const char* says;
  } cases[] = {
      {"items/hats.glb#Sombrero", "model items/hats.glb: has no node \"Sombrero\""},
      {"items/nothing.glb#Cap", "nothing.glb: cannot be opened"},
  };
  for (const Case& c : cases) {
    test::World w;
    RenderSystem& rs = w.engine().service<RenderSystem>();
    EXPECT_EQ(rs.modelMesh(c.name), nullptr) << c.name;
    EXPECT_EQ(rs.modelMesh(c.name), nullptr) << c.name;
    EXPECT_EQ(w.log().errorCount(), 1) << c.name;
    ASSERT_FALSE(w.log().entries().empty());
    EXPECT_NE(w.log().entries().back().text.find(c.says), std::string::npos)
        << w.log().entries().back().text;
  }
}

// Bodies in a look of their own, in the animator's pose; a look that does not fit the avatar
// leaves the avatar's own mesh, after one error line for all the bodies that name it.
TEST(ModelViews, ABodyWearsTheLookItNamesOrTheAvatarsOwn) {
  test::World w;
  w.addScene("People", R"({"objects": [
    {"name": "Own", "components": [{"type": "Animator", "avatar": "Humanoid"},
                                   {"type": "SkinnedMeshRenderer"}]},
    {"name": "Stocky", "components": [{"type": "Animator", "avatar": "Humanoid"},
        {"type": "SkinnedMeshRenderer", "model": "people/stocky.glb"}]},
    {"name": "Skirt", "components": [{"type": "Animator", "avatar": "Humanoid"},
        {"type": "SkinnedMeshRenderer", "model": "people/long_hair.glb"}]},
    {"name": "Hat", "components": [{"type": "Animator", "avatar": "Humanoid"},
        {"type": "SkinnedMeshRenderer", "model": "items/hats.glb"}]},
    {"name": "Hat Again", "components": [{"type": "Animator", "avatar": "Humanoid"},
        {"type": "SkinnedMeshRenderer", "model": "items/hats.glb"}]}]})");
  ASSERT_TRUE(w.loadScene("People"));
  w.frames(2);
  auto shown = [&](const char* name) {
    return w.component<SkinnedMeshRenderer>(name)->shownMesh();
  };
  const SkinnedMeshData* own = &w.component<Animator>("Own")->avatarData()->mesh;
  EXPECT_EQ(shown("Own"), own);
  EXPECT_NE(shown("Stocky"), own);
  EXPECT_NE(shown("Skirt"), own);
  EXPECT_NE(shown("Stocky"), shown("Skirt"));
  EXPECT_EQ(shown("Hat"), own);
  EXPECT_EQ(shown("Hat Again"), own);
  EXPECT_EQ(w.log().errorCount(), 1);
  EXPECT_EQ(w.log().count("model items/hats.glb: has no skinned mesh; Humanoid keeps its own look"),
            1);
  // Every vertex of a look follows a bone the avatar's pose moves.
  const std::size_t bones = w.component<Animator>("Stocky")->skinMatrices().size();
  for (const SkinnedVertex& v : shown("Stocky")->vertices) ASSERT_LT(v.bones.x, float(bones));
}

}  // namespace
