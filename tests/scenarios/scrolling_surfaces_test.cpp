// Surfaces of the real levels whose textures scroll: the harbour's water and its advert column,
// and the sea of the promenade. Each carries its own picture, and the picture moves while the
// level plays.
#include <gtest/gtest.h>

#include <filesystem>

#include "actors/offset_material.h"
#include "app/game_app.h"
#include "levelplay/game_manager.h"
#include "platform/render/mesh_renderer.h"
#include "platform/settings/settings.h"
#include "support/level_start.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

TEST(ScrollingSurfaces, TheHarbourWaterAndAdvertColumnAndTheSeaScrollTheirOwnPictures) {
  struct Case {
    int level;
    const char* path;  // below the level's root; empty: the first object named "Water"
  };
  const Case cases[] = {{3, ""}, {3, "Advert Column/Screen"}, {8, ""}};
  for (const Case& c : cases) {
    World w;
    gameManager* gm = startLevel(w, c.level);
    ASSERT_NE(gm, nullptr);
    GameObject* root = gm->AllLevelsData[c.level - 1].Levels.get();
    ASSERT_NE(root, nullptr);
    GameObject* surface = *c.path ? root->findPath(c.path) : w.find("Water");
    ASSERT_NE(surface, nullptr) << c.level << " " << c.path;
    ASSERT_TRUE(surface->activeInHierarchy()) << c.level << " " << c.path;
    auto* mesh = surface->getComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(surface->getComponent<OffsetMaterial>(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(assetDirectory() / "textures" / (mesh->texture + ".png")))
        << mesh->texture;
    w.frames(1);
    const float before = mesh->textureOffset.y;
    w.seconds(1.0);
    // Fifty physics steps of a hundredth each: half the picture has gone by.
    EXPECT_NEAR(mesh->textureOffset.y - before, 0.5f, 0.03f) << c.level << " " << c.path;
    EXPECT_EQ(mesh->textureOffset.x, 0.0f);
  }
}

}  // namespace
