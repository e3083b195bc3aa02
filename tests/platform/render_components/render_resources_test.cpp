// With a real renderer attached, the RenderSystem resolves meshes and textures by name on
// first use, keeps them, and reports a texture it cannot make once, drawing it untextured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "support/world.h"

namespace kb {
namespace {

TEST(RenderResources, NamesResolveOnceThroughTheRenderer) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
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
  test::World w;
  auto& rs = w.engine().service<RenderSystem>();
  rs.attachRenderer(renderer.get(), test::assetDir());
  rs.setFramebufferSize(window->drawableSize());
  w.addScene("S", R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Plane", "texture": "checker"}]},
    {"name": "Tiles", "components": [{"type": "MeshRenderer", "mesh": "Box", "texture": "checker"}]},
    {"name": "Odd", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "texture": "no_such_texture"}]},
    {"name": "Plain", "components": [{"type": "MeshRenderer", "mesh": "Quad"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(3);
  const RenderFrame& f = rs.lastFrame();
  ASSERT_EQ(f.draws.size(), 4u);
  EXPECT_EQ(f.draws[0].mesh, renderer->primitive(Primitive::Plane));
  EXPECT_EQ(f.draws[1].mesh, renderer->primitive(Primitive::Box));
  EXPECT_EQ(f.draws[3].mesh, renderer->primitive(Primitive::Quad));
  EXPECT_NE(f.draws[0].texture, kNoTexture);
  EXPECT_EQ(f.draws[0].texture, f.draws[1].texture);  // one texture for one name
  EXPECT_EQ(f.draws[2].texture, kNoTexture);
  EXPECT_EQ(f.draws[3].texture, kNoTexture);
  EXPECT_EQ(w.log().errorCount(), 1);
  EXPECT_EQ(renderer->lastStats().meshesDrawn, 4);
  rs.attachRenderer(nullptr, {});
}

}  // namespace
}  // namespace kb
