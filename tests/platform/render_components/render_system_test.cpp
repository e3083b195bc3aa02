// The frame the RenderSystem builds from a scene: cameras in depth order with their views,
// draws placed by their objects and kept until they change, what is inactive or disabled left
// out, layers, lights and the interface overlay. Headless, so no GL is needed.
#include "platform/render/render_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera_view.h"
#include "support/world.h"

namespace kb {
namespace {

// Finds the first source whose object has this name. Sources and draws run in parallel, so the
// index also picks the object's MeshDraw. On a miss it returns null and leaves the index as it
// was, so callers assert on the result before using it.
const GameObject* objectNamed(const std::string& name, const std::vector<DrawSource>& sources,
                              std::size_t* index) {
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (sources[i].object->name == name) {
      *index = i;
      return sources[i].object;
    }
  return nullptr;
}

class RenderSystemTest : public ::testing::Test {
 protected:
  // Loads the scene and runs one frame. The reference returned belongs to the RenderSystem inside
  // w, so it must not outlive the fixture.
  const RenderFrame& frame(const std::string& json) {
    w.engine().service<RenderSystem>();  // scenes without renderers bring none
    w.addScene("S", json);
    // An ASSERT would not compile here, since it returns nothing from a function that has a value
    // to return.
    EXPECT_TRUE(w.loadScene("S"));
    w.frames(1);
    return w.engine().service<RenderSystem>().lastFrame();
  }
  const std::vector<DrawSource>& sources() {
    return w.engine().service<RenderSystem>().lastSources();
  }
  test::World w;
};

TEST_F(RenderSystemTest, CamerasComeInDepthOrderWithTheirViews) {
  const RenderFrame& f = frame(R"({"objects": [
    {"name": "Minimap", "position": [0, 40, 0], "rotation": [90, 0, 0], "components": [
      {"type": "Camera", "depth": 1, "orthographic": true, "orthographicSize": 20,
       "clearFlags": "SolidColor", "clearColor": "#102030", "viewportRect": [0.75, 0.7, 0.25, 0.3],
       "cullingMask": 5}]},
    {"name": "Main", "position": [1, 2, 3], "components": [
      {"type": "Camera", "depth": -1, "fieldOfView": 50, "nearClip": 0.5, "farClip": 200}]},
    {"name": "Overlay", "components": [{"type": "Camera", "depth": 0, "clearFlags": "Depth"}]},
    {"name": "Off", "components": [{"type": "Camera", "enabled": false}]},
    {"name": "Inactive", "active": false, "components": [{"type": "Camera"}]}
  ]})");
  // The scene lists depths 1, -1 and 0, so the expected order, Main, Overlay, Minimap, differs
  // from the order of listing. The disabled camera and the one on an inactive object drop out.
  ASSERT_EQ(f.cameras.size(), 3u);
  const RenderCamera& main = f.cameras[0];
  EXPECT_EQ(main.depth, -1.0f);
  EXPECT_EQ(main.position, glm::vec3(1, 2, 3));
  EXPECT_EQ(main.fovYDegrees, 50.0f);
  EXPECT_EQ(main.nearPlane, 0.5f);
  EXPECT_EQ(main.farPlane, 200.0f);
  EXPECT_EQ(main.projection, Projection::Perspective);
  EXPECT_EQ(main.clear, ClearFlags::ColourAndDepth);  // skybox: the sky colour
  EXPECT_EQ(main.cullingMask, kAllLayers);

  EXPECT_EQ(f.cameras[1].clear, ClearFlags::DepthOnly);

  const RenderCamera& mini = f.cameras[2];
  EXPECT_EQ(mini.projection, Projection::Orthographic);
  EXPECT_EQ(mini.orthographicSize, 20.0f);
  EXPECT_EQ(mini.viewport, glm::vec4(0.75f, 0.7f, 0.25f, 0.3f));
  // The mask goes through as bits: 5 is layers 0 and 2.
  EXPECT_EQ(mini.cullingMask, 5u);
  EXPECT_NEAR(mini.clearColour.r, 0x10 / 255.0f, 1e-5);
  EXPECT_NEAR(mini.clearColour.b, 0x30 / 255.0f, 1e-5);
  // Looking straight down.
  const glm::vec3 forward = mini.rotation * glm::vec3(0, 0, 1);
  // A pitch of 90 degrees turns the view axis +Z onto -Y; a flipped sign would give +1 and look at
  // the sky.
  EXPECT_NEAR(forward.y, -1.0f, 1e-5);
}

TEST_F(RenderSystemTest, DrawsArePlacedByTheirObjectsAndSkipWhatIsOff) {
  frame(R"({"objects": [
    {"name": "Parent", "position": [10, 0, 0], "rotation": [0, 90, 0], "children": [
      {"name": "Child", "position": [0, 0, 2], "scale": [2, 1, 1], "components": [
        {"type": "MeshRenderer", "mesh": "Cylinder", "color": "#FF0000", "texture": "road",
         "textureScale": [1, 4], "textureOffset": [0, 0.5], "unlit": true, "layer": 3}]}]},
    {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": "Capsule"}]},
    {"name": "Disabled", "components": [{"type": "MeshRenderer", "enabled": false}]},
    {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]},
    {"name": "Hidden Parent", "active": false, "children": [
      {"name": "Hidden Child", "components": [{"type": "MeshRenderer"}]}]}
  ]})");
  const RenderFrame& f = w.engine().service<RenderSystem>().lastFrame();
  // Child and Body remain. Parent has no renderer, and Hidden Child is left out through its parent
  // although it is active itself.
  ASSERT_EQ(f.draws.size(), 2u);
  ASSERT_EQ(sources().size(), 2u);
  std::size_t i = 0;
  ASSERT_TRUE(objectNamed("Child", sources(), &i));
  const MeshDraw& d = f.draws[i];
  // Mesh kind and texture name are read from the source, because the draw's own ids stay empty
  // without a renderer.
  EXPECT_EQ(sources()[i].mesh, PrimitiveMesh::Cylinder);
  EXPECT_EQ(sources()[i].texture, "road");
  // A yaw of 90 degrees turns the child's +Z offset onto world +X.
  const glm::vec3 origin = glm::vec3(d.model * glm::vec4(0, 0, 0, 1));
  // The parent's 10 plus the turned offset of 2 gives 12.
  EXPECT_NEAR(origin.x, 12.0f, 1e-4);
  EXPECT_NEAR(origin.z, 0.0f, 1e-4);
  // With w = 0 the translation drops out and the turned, scaled axis is left. The yaw that takes
  // +Z to +X takes +X to -Z, so the scale of 2 shows as z = -2.
  const glm::vec3 localX = glm::vec3(d.model * glm::vec4(1, 0, 0, 0));
  EXPECT_NEAR(glm::length(localX), 2.0f, 1e-4);  // the child's scale
  EXPECT_NEAR(localX.z, -2.0f, 1e-4);
  EXPECT_EQ(d.colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(d.textureScale, glm::vec2(1, 4));
  EXPECT_EQ(d.textureOffset, glm::vec2(0, 0.5f));
  EXPECT_TRUE(d.unlit);
  EXPECT_EQ(d.layers, 1u << 3);
  // Headless nothing is uploaded.
  EXPECT_EQ(d.mesh, kNoMesh);
  EXPECT_EQ(d.texture, kNoTexture);

  ASSERT_TRUE(objectNamed("Body", sources(), &i));
  EXPECT_EQ(sources()[i].mesh, PrimitiveMesh::Capsule);
}

TEST_F(RenderSystemTest, ActivatingAnObjectBringsItsDrawIntoTheNextFrame) {
  frame(
      R"({"objects": [{"name": "Crate", "active": false, "components": [{"type": "MeshRenderer"}]}]})");
  EXPECT_TRUE(sources().empty());
  w.findAny("Crate")->setActive(true);
  w.frames(1);
  EXPECT_EQ(sources().size(), 1u);
  // The object stays active here: switching off the component alone must also take the draw away.
  w.findAny("Crate")->getComponent<MeshRenderer>()->setEnabled(false);
  w.frames(1);
  EXPECT_TRUE(sources().empty());
}

TEST_F(RenderSystemTest, LightsAndAmbientComeFromTheScene) {
  const RenderFrame& f = frame(R"({"objects": [
    {"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.1, 0.2, 0.3],
                                         "backgroundColor": "#336699", "skyColor": "#00FF00"}]},
    {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 0.5, "color": "#FF8000"}]},
    {"name": "Lamp", "position": [1, 2, 3], "components": [
      {"type": "Light", "lightType": "Point", "range": 7, "intensity": 2}]},
    {"name": "Dark", "components": [{"type": "Light", "enabled": false}]},
    {"name": "Cam", "components": [{"type": "Camera"}]}
  ]})");
  // Sun names no lightType and counts as directional. Dark would have made a second one had it not
  // been disabled.
  ASSERT_EQ(f.lighting.directional.size(), 1u);
  EXPECT_NEAR(glm::normalize(f.lighting.directional[0].direction).y, -1.0f, 1e-5);  // shining down
  EXPECT_EQ(f.lighting.directional[0].intensity, 0.5f);
  // The hex green 80 is 128. Intensity is kept apart from the colour: with 0.5 multiplied in, this
  // would be 64 / 255.
  EXPECT_NEAR(f.lighting.directional[0].colour.g, 128 / 255.0f, 1e-5);
  ASSERT_EQ(f.lighting.points.size(), 1u);
  EXPECT_EQ(f.lighting.points[0].position, glm::vec3(1, 2, 3));
  EXPECT_EQ(f.lighting.points[0].range, 7.0f);
  EXPECT_EQ(f.lighting.points[0].intensity, 2.0f);
  EXPECT_NEAR(f.lighting.ambient.g, 0.2f, 1e-6);
  // The background colour belongs to the frame, while the sky colour reaches the camera's clear
  // colour below.
  EXPECT_NEAR(f.backgroundColour.b, 0x99 / 255.0f, 1e-6);
  ASSERT_EQ(f.cameras.size(), 1u);
  EXPECT_EQ(f.cameras[0].clearColour, glm::vec4(0, 1, 0, 1));  // the skybox shows the sky colour
}

TEST_F(RenderSystemTest, OverlaySourceFillsTheOverlayForTheFramebufferSize) {
  auto& rs = w.engine().service<RenderSystem>();
  // The size has to be set before the frame runs, as it is what the overlay source is handed.
  rs.setFramebufferSize({800, 600});
  glm::vec2 askedFor{0.0f};
  // The callback holds a reference to the local askedFor, so frames may run only while this test's
  // body does.
  rs.setOverlaySource([&](glm::vec2 size, const FontLibrary*, std::vector<OverlayItem>& out) {
    askedFor = size;
    OverlayRect r;
    r.rect = {10, 20, 30, 40};
    out.push_back(r);
  });
  // The scene has no objects, so the overlay must be filled even without a camera.
  const RenderFrame& f = frame(R"({"objects": []})");
  EXPECT_EQ(askedFor, glm::vec2(800, 600));
  ASSERT_EQ(f.overlay.size(), 1u);
  EXPECT_EQ(std::get<OverlayRect>(f.overlay[0]).rect.w, 30.0f);
}

TEST_F(RenderSystemTest, SpritesDrawAsQuadsOfTheirSizeInTheBlendedPass) {
  const RenderFrame& f = frame(R"({"objects": [
    {"name": "Coin", "position": [0, 1, 5], "components": [
      {"type": "SpriteRenderer", "sprite": {"name": "coin", "size": [32, 32]}, "size": [2, 3], "color": "#FFFF00"}]},
    {"name": "Blank", "components": [{"type": "SpriteRenderer"}]}
  ]})");
  // Blank has a renderer but no sprite, and gives no draw.
  ASSERT_EQ(f.draws.size(), 1u);
  EXPECT_TRUE(sources()[0].sprite);
  EXPECT_EQ(sources()[0].texture, "coin");
  // The quad's corner is at (0.5, 0.5). A size of 2 x 3 takes it to (1, 1.5), and the object's
  // height of 1 lifts it to y = 2.5. The picture's own 32 x 32 plays no part.
  const glm::vec3 corner = glm::vec3(f.draws[0].model * glm::vec4(0.5f, 0.5f, 0, 1));
  EXPECT_NEAR(corner.x, 1.0f, 1e-5);
  EXPECT_NEAR(corner.y, 2.5f, 1e-5);
  // The colour given is opaque, yet the draw's alpha must come out below 1, which is what marks it
  // as see-through.
  EXPECT_LT(f.draws[0].colour.a, 1.0f);
  EXPECT_NEAR(f.draws[0].colour.b, 0.0f, 1e-6);
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

// Every mesh's draw in the last frame shows the mesh as it is now.
void expectDrawsShowTheirMeshes(Engine& engine) {
  const auto& render = engine.service<RenderSystem>();
  const RenderFrame& f = render.lastFrame();
  ASSERT_EQ(f.draws.size(), render.lastSources().size());
  std::size_t meshes = 0;
  // Counting the active renderers separately catches a draw that is missing or left over, which
  // the loop below could not see: it checks just the draws that are there.
  engine.forEachActive<MeshRenderer>([&](MeshRenderer*) { ++meshes; });
  ASSERT_EQ(f.draws.size(), meshes);
  for (std::size_t i = 0; i < f.draws.size(); ++i) {
    const MeshDraw& d = f.draws[i];
    // A draw's key is the address of its MeshRenderer, so the draw can be compared with the live
    // component. This needs the component to be still alive, so destroyed objects must have left
    // the list by now.
    const auto* m = reinterpret_cast<const MeshRenderer*>(d.key);
    SCOPED_TRACE(render.lastSources()[i].object->name);
    EXPECT_EQ(render.lastSources()[i].object, &m->gameObject());
    EXPECT_EQ(render.lastSources()[i].texture, m->texture);
    // Compared without tolerance: the draw must hold the very matrix its transform gives now.
    EXPECT_EQ(d.model, m->transform().worldMatrix());
    EXPECT_EQ(d.colour, m->color.vec());
    EXPECT_EQ(d.textureOffset, m->textureOffset);
    EXPECT_EQ(d.unlit, m->unlit);
    EXPECT_EQ(d.layers, layerBit(m->layer));
  }
}

TEST_F(RenderSystemTest, KeptDrawsShowEveryChangeInTheNextFrame) {
  frame(R"({"objects": [
    {"name": "Parent", "children": [
      {"name": "Child", "position": [0, 0, 2], "components": [{"type": "MeshRenderer"}]}]},
    {"name": "Lamp", "components": [{"type": "MeshRenderer", "color": "#202020"}]},
    {"name": "Belt", "components": [{"type": "MeshRenderer", "texture": "stripes"}]},
    {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Box"}]},
    {"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "Plane"}]}
  ]})");
  w.frames(3);  // still frames: nothing is built again, and nothing is lost
  expectDrawsShowTheirMeshes(w.engine());
  // These pointers are used through the steps below. Lamp and Belt are switched off and on but not
  // destroyed, so the pointers stay valid; Crate, which is destroyed, is looked up by name.
  auto* lamp = w.findAny("Lamp")->getComponent<MeshRenderer>();
  auto* belt = w.findAny("Belt")->getComponent<MeshRenderer>();

  // The steps run in order on one world and build on each other, so moving or removing one changes
  // what the later ones and the closing checks see.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a parent moves",
       [&] {
         // The child's own transform is untouched; its world matrix changes through the parent,
         // from (0, 0, 2) to (5, 0, 2).
         w.findAny("Parent")->transform().setPosition({5, 0, 0});
       }},
      {"a parent turns",
       [&] {
         w.findAny("Parent")->transform().rotate({0, 1, 0}, 30);
       }},
      {"recoloured and lit",
       [&] {
         lamp->setColor(Color::hex(0xFF3300));
         lamp->setUnlit(true);
       }},
      {"a texture scrolls",
       [&] {
         belt->setTextureOffset({0.0f, 0.25f});
       }},
      {"fields written, then told",
       [&] {
         // Writing the fields directly goes round the setters, so changed() has to follow to have
         // the kept draw brought up to date.
         belt->textureOffset = {0.0f, 0.5f};
         belt->layer = 4;
         belt->changed();
       }},
      {"a mesh in the middle goes", [&] { w.findAny("Belt")->setActive(false); }},
      {"and comes back, moved",
       [&] {
         // Return and move fall in the same frame, so the draw must come back at the new place and
         // not at the one it left.
         w.findAny("Belt")->setActive(true);
         w.findAny("Belt")->transform().setPosition({0, 3, 0});
       }},
      // Destruction takes effect at the end of the frame it is asked in.
      {"one is destroyed",
       [&] {
         w.engine().destroy(*w.findAny("Crate"));
         // This extra frame lets the destruction take effect, so the loop's own frame is the first
         // one without the crate.
         w.frames(1);
       }},
      {"one is added",
       [&] {
         w.engine().createObject("New").addComponent<MeshRenderer>().color = Color::hex(0x00FF00);
       }},
      {"one goes as two come",
       [&] {
         // The count goes from 5 to 6, as it would if one had simply been added, so the length of
         // the list alone does not reveal that Lamp has gone.
         w.findAny("Lamp")->setActive(false);
         w.engine().createObject("Newer").addComponent<MeshRenderer>();
         w.engine().createObject("Newest").addComponent<MeshRenderer>().setLayer(2);
       }},
      {"the first is switched off",
       [&] { w.findAny("Child")->getComponent<MeshRenderer>()->setEnabled(false); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    // Exactly one frame follows each change, so a draw that lags by a frame fails.
    w.frames(1);
    expectDrawsShowTheirMeshes(w.engine());
  }
  // This reference is read again after another frame has run, which relies on lastFrame() giving
  // the same object each time.
  const auto& f = w.engine().service<RenderSystem>().lastFrame();
  std::size_t i = 0;
  EXPECT_FALSE(objectNamed("Lamp", sources(), &i));
  w.findAny("Lamp")->setActive(true);
  w.frames(1);
  ASSERT_TRUE(objectNamed("Lamp", sources(), &i));
  // The colour and unlit flag set before Lamp was switched off must return with it.
  EXPECT_EQ(f.draws[i].colour, Color::hex(0xFF3300).vec());
  EXPECT_TRUE(f.draws[i].unlit);
  ASSERT_TRUE(objectNamed("Belt", sources(), &i));
  // The later direct write of 0.5 must stand, not the 0.25 set before it, and it must outlast
  // Belt's time switched off.
  EXPECT_EQ(f.draws[i].textureOffset, glm::vec2(0.0f, 0.5f));
  // Column 3 of a glm matrix is the translation.
  EXPECT_EQ(f.draws[i].model[3], glm::vec4(0, 3, 0, 1));
  EXPECT_FALSE(objectNamed("Crate", sources(), &i));
  EXPECT_FALSE(objectNamed("Child", sources(), &i));
}

}  // namespace
}  // namespace kb
