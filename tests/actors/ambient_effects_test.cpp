// Ambient effects: the bob about the creation point, the panel slide and its easing, the texture
// scroll per physics step, and markers that exist only in the development view.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/movement_controller.h"
#include "actors/offset_material.h"
#include "actors/ui_slide_in.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/development_view.h"
#include "platform/ui/ui_rect.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Builds small JSON scenes in a World, runs them for a set number of frames or seconds and
// compares the components with values worked out by hand. The text passed to bobScene is spliced
// in straight after the amplitude array, so it must start with a comma unless it is empty. Slide
// does the same for a panel and keeps raw pointers into the World it owns, which are good only
// while that Slide lives. Table cases each get a fresh World, so no time or position carries over.
std::string bobScene(const std::string& axes) {
  return R"({"objects": [{"name": "Marker", "position": [1, 2, 3], "components": [
    {"type": "MovementController", "speed": 2, "amplitude": [0.5, 0.25, 2])" +
         axes + "}]}]}";
}

TEST(MovementController, BobsOnlyAlongItsAxesAboutTheCreationPoint) {
  struct Case {
    const char* axes;
    glm::vec3 peak;  // displacement per unit of sine
  } cases[] = {{"", {0, 0, 0}},
               {R"(, "moveY": true)", {0, 0.25f, 0}},
               {R"(, "moveX": true, "moveZ": true)", {0.5f, 0, 2}}};
  for (const auto& c : cases) {
    World w;
    w.addScene("S", bobScene(c.axes));
    ASSERT_TRUE(w.loadScene("S"));
    w.frames(30);
    // The phase is elapsed time times the scene's speed of 2. With "moveY" alone the marker should
    // stand at y = 2 + 0.25 * s, with x and z still at 1 and 3.
    const float s = std::sin(30 * w.frameSeconds * 2.0f);
    const glm::vec3 p = w.find("Marker")->transform().position();
    const glm::vec3 expected = glm::vec3(1, 2, 3) + c.peak * s;
    EXPECT_NEAR(glm::length(p - expected), 0.0f, 1e-4) << c.axes;
  }
}

struct Slide {
  World w;
  UI_SlideIn* slide = nullptr;
  UiRect* rect = nullptr;
  Slide(const char* type, float smooth) {
    w.addScene("S",
               std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Panel", "components": [
        {"type": "UiRect", "anchoredPosition": [40, 30]},
        {"type": "UI_SlideIn", "slideType": ")") +
                   type + R"(", "smooth": )" + std::to_string(smooth) + "}]}]}]}");
    // A constructor cannot hold an ASSERT, which returns a void expression, so a failed load is
    // recorded here and construction goes on.
    EXPECT_TRUE(w.loadScene("S"));
    slide = w.component<UI_SlideIn>("Panel");
    rect = w.component<UiRect>("Panel");
  }
};

TEST(UiSlideIn, OpensOneScreenAwayAndEasesByItsFactor) {
  // The curve is 3t² - 2t³: at t = 0.1 that is 0.03 - 0.002 = 0.028. The next two lines show t
  // clamped to 0..1, so 7 gives the end value and -1 the start value.
  EXPECT_NEAR(UI_SlideIn::SmoothStep(0, 1, 0.1f), 0.028f, 1e-6);
  EXPECT_FLOAT_EQ(UI_SlideIn::SmoothStep(2, 4, 7.0f), 4.0f);
  EXPECT_FLOAT_EQ(UI_SlideIn::SmoothStep(2, 4, -1.0f), 2.0f);

  struct Case {
    const char* type;
    float smooth;
    glm::vec2 after;                                  // the panel's position after 5 frames
  } cases[] = {{"FromBottom", 0.0f, {40, 30 - 720}},  // never moves
               {"FromLeft", 0.0f, {40 - 1280, 30}},
               {"FromTop", 1.0f, {40, 30}},  // home in the first frame
               {"FromRight", 1.0f, {40, 30}}};
  // The scene's own position (40, 30) is home, and opening shifts the panel by one 1280 x 720
  // screen. A factor of 0 leaves it at that shifted start, such as y = 30 - 720 = -690, while 1
  // covers the whole way in one frame.
  for (const auto& c : cases) {
    Slide s(c.type, c.smooth);
    s.w.frames(5);
    EXPECT_NEAR(s.rect->anchoredPosition.x, c.after.x, 1e-3) << c.type;
    EXPECT_NEAR(s.rect->anchoredPosition.y, c.after.y, 1e-3) << c.type;
  }
}

TEST(UiSlideIn, ClosingMovesOnlyTopAndBottomPanelsAndReopeningStartsFromHere) {
  Slide bottom("FromBottom", 1.0f);
  bottom.w.frames(1);
  bottom.slide->CloseWindow();
  bottom.w.frames(1);
  // Closed, the panel heads for y = 900, not for its offset of 30 plus a screen. Reopening
  // subtracts 720 from wherever it is, which gives 180 at once, before a frame has run.
  EXPECT_NEAR(bottom.rect->anchoredPosition.y, 720 * 1.25f, 1e-3);
  bottom.slide->OpenWindow();  // from the current place, one screen lower
  EXPECT_NEAR(bottom.rect->anchoredPosition.y, 720 * 1.25f - 720, 1e-3);

  Slide left("FromLeft", 1.0f);
  left.w.frames(1);
  left.slide->CloseWindow();
  left.w.frames(3);
  EXPECT_NEAR(left.rect->anchoredPosition.x, 40, 1e-3);
  EXPECT_NEAR(left.rect->anchoredPosition.y, 30, 1e-3);
}

TEST(OffsetMaterial, ScrollsAHundredthPerPhysicsStepAndIgnoresObjectsWithoutAMesh) {
  World w;
  w.addScene("S", R"({"objects": [
    {"name": "Water", "components": [{"type": "MeshRenderer", "mesh": "Plane"}, {"type": "OffsetMaterial"}]},
    {"name": "Bare", "components": [{"type": "OffsetMaterial"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.seconds(1.0);  // 50 steps of 0.02 s
  auto* water = w.component<OffsetMaterial>("Water");
  // Counting in whole hundredths takes out the float error summed over the steps. One step either
  // way is allowed, because a second of frames need not end exactly on a physics step.
  const int steps = static_cast<int>(std::lround(water->ofset / 0.01f));
  EXPECT_NEAR(steps, 50, 1);
  EXPECT_FLOAT_EQ(w.component<MeshRenderer>("Water")->textureOffset.y, water->ofset);
  EXPECT_FLOAT_EQ(w.component<MeshRenderer>("Water")->textureOffset.x, 0.0f);
  EXPECT_GT(w.component<OffsetMaterial>("Bare")->ofset, 0.4f);  // counts, draws nothing
}

TEST(GizmoObject, DrawsAMarkerOnlyInTheDevelopmentView) {
  for (bool gizmos : {false, true}) {
    World w;
    // Set before the scene loads, so the marker sees the flag from its very first frame.
    w.engine().service<DevelopmentView>().gizmos = gizmos;
    w.addScene("S", R"({"objects": [{"name": "Spawn", "components": [
      {"type": "GizmoObject", "shape": "Sphere", "GSize": 2, "GColor": "#FF0000"}]}]})");
    ASSERT_TRUE(w.loadScene("S"));
    w.frames(1);
    const GameObject* spawn = w.find("Spawn");
    // The marker is made of two child objects, of which the first is the body: it takes its mesh
    // from "shape" and its scale from "GSize".
    ASSERT_EQ(spawn->children().size(), gizmos ? 2u : 0u);
    if (!gizmos) continue;
    const auto* body = spawn->children()[0]->getComponent<MeshRenderer>();
    EXPECT_EQ(body->mesh, PrimitiveMesh::Sphere);
    EXPECT_FLOAT_EQ(spawn->children()[0]->transform().localScale().x, 2.0f);
  }
}

}  // namespace
