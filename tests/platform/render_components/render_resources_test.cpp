// With a real renderer attached, the RenderSystem resolves meshes and textures by name on
// first use, keeps them, and reports a texture it cannot make once, naming the file, and
// shows the missing-texture checker in its place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/render/image_io.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "support/world.h"

namespace kb {
namespace {

// A hidden window with a renderer of its own; the test is skipped where no GL context can be made.
class RenderResources : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      WindowOptions o;
      o.width = 320;
      o.height = 180;
      o.hidden = true;
      window = std::make_unique<Window>(o);
      renderer = std::make_unique<Renderer>(FontPaths::inAssets(test::assetDir().string()));
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no GL context can be made here: " << e.what();
    }
  }
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;  // destroyed first, while its window's context lives
};

TEST_F(RenderResources, NamesResolveOnceThroughTheRenderer) {
  // An asset folder of our own: a good picture, and text saved under a picture's name.
  const auto assets = std::filesystem::temp_directory_path() / "kb_render_resources_test";
  std::filesystem::create_directories(assets / "textures");
  writePng((assets / "textures" / "good.png").string(), 2, 2, std::vector<std::uint8_t>(16, 200));
  std::ofstream(assets / "textures" / "not_png.png") << "this is not a picture";
  test::World w;
  auto& rs = w.engine().service<RenderSystem>();
  rs.attachRenderer(renderer.get(), assets);
  rs.setFramebufferSize(window->drawableSize());
  w.addScene("S", R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Plane", "texture": "checker"}]},
    {"name": "Tiles", "components": [{"type": "MeshRenderer", "mesh": "Box", "texture": "checker"}]},
    {"name": "Odd", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "texture": "no_such_texture"}]},
    {"name": "Plain", "components": [{"type": "MeshRenderer", "mesh": "Quad"}]},
    {"name": "Text", "components": [{"type": "MeshRenderer", "mesh": "Box", "texture": "not_png"}]},
    {"name": "Good", "components": [{"type": "MeshRenderer", "mesh": "Box", "texture": "good"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(3);
  const RenderFrame& f = rs.lastFrame();
  ASSERT_EQ(f.draws.size(), 6u);
  EXPECT_EQ(f.draws[0].mesh, renderer->primitive(Primitive::Plane));
  EXPECT_EQ(f.draws[1].mesh, renderer->primitive(Primitive::Box));
  EXPECT_EQ(f.draws[3].mesh, renderer->primitive(Primitive::Quad));
  EXPECT_NE(f.draws[0].texture, kNoTexture);
  EXPECT_EQ(f.draws[0].texture, f.draws[1].texture);  // one texture for one name
  EXPECT_EQ(f.draws[3].texture, kNoTexture);
  // Both bad names show the one checker; the good file is a texture of its own.
  EXPECT_NE(f.draws[2].texture, kNoTexture);
  EXPECT_NE(f.draws[2].texture, f.draws[0].texture);
  EXPECT_EQ(f.draws[4].texture, f.draws[2].texture);
  EXPECT_NE(f.draws[5].texture, kNoTexture);
  EXPECT_NE(f.draws[5].texture, f.draws[2].texture);
  EXPECT_EQ(renderer->textureSize(f.draws[5].texture), glm::ivec2(2, 2));
  EXPECT_EQ(w.log().errorCount(), 2);  // once per name, not once per frame
  EXPECT_TRUE(w.log().contains("no_such_texture.png"));
  EXPECT_TRUE(w.log().contains("not_png.png is not a PNG image"));
  EXPECT_EQ(renderer->lastStats().meshesDrawn, 6);
  rs.attachRenderer(nullptr, {});
}

// Meshes made in code are drawn by name; a broken or unknown one is named once and drawn as a
// box, and the rest of the scene carries on.
TEST_F(RenderResources, MeshesMadeInCodeDrawByName) {
  test::World w;
  auto& rs = w.engine().service<RenderSystem>();
  rs.attachRenderer(renderer.get(), test::assetDir());
  MeshData wedge;
  wedge.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  wedge.indices = {0, 1, 2};
  rs.registerMesh("wedge", wedge);
  wedge.indices = {0, 1, 9};
  rs.registerMesh("broken", wedge);
  w.addScene("S", R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "A", "components": [{"type": "MeshRenderer", "meshName": "wedge"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "meshName": "wedge"}]},
    {"name": "C", "components": [{"type": "MeshRenderer", "meshName": "broken"}]},
    {"name": "D", "components": [{"type": "MeshRenderer", "meshName": "nowhere"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(3);
  const RenderFrame& f = rs.lastFrame();
  ASSERT_EQ(f.draws.size(), 4u);
  const MeshId box = renderer->primitive(Primitive::Box);
  EXPECT_NE(f.draws[0].mesh, box);
  EXPECT_EQ(f.draws[0].mesh, f.draws[1].mesh);  // uploaded once
  EXPECT_EQ(f.draws[2].mesh, box);
  EXPECT_EQ(f.draws[3].mesh, box);
  EXPECT_EQ(w.log().errorCount(), 2);
  EXPECT_TRUE(w.log().contains("mesh \"broken\" is drawn as a box: mesh index out of range"));
  EXPECT_TRUE(w.log().contains("mesh \"nowhere\" is not registered"));
  rs.attachRenderer(nullptr, {});
}

}  // namespace
}  // namespace kb
