// Still geometry: draws that stay the same are merged into world-space buffers and must look
// exactly as they did instanced; what moves, changes or goes away must show that at once.
// Also the glow drawn round lamps.
#include <glm/ext/matrix_transform.hpp>

#include "platform/render/static_geometry.h"
#include "render_fixture.h"

namespace kb::test {
namespace {

RenderCamera overStreet() {
  RenderCamera c = blueCamera();
  c.position = {0, 6, -8};
  c.rotation = glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0));
  return c;
}

MeshDraw keyed(MeshDraw d, std::uint64_t key) {
  d.key = key;
  d.unlit = false;
  return d;
}

// A floor with ground UVs, boxes with box and facade UVs, a mirrored one and an unlit one:
// each way a vertex gets its UVs, normal and colour must survive the merge.
RenderFrame street(Renderer& r, std::uint64_t firstKey) {
  RenderFrame f;
  f.cameras.push_back(overStreet());
  f.lighting.directional.push_back({{0.4f, -1.0f, 0.6f}, glm::vec3(1.0f), 0.8f});
  const TextureId checker = r.createTexture(2, 2, {255, 255, 255, 255, 60, 60, 60, 255, 60, 60,
                                                   60, 255, 255, 255, 255, 255});
  MeshDraw floor = keyed(unlitBox(r, {0, -0.5f, 6}, glm::vec4(0.6f, 0.7f, 0.6f, 1), {20, 1, 20}),
                         firstKey);
  floor.texture = checker;
  floor.uvMode = UvMode::Ground;
  f.draws.push_back(floor);
  const UvMode modes[] = {UvMode::Mesh, UvMode::Box, UvMode::Facade, UvMode::Box};
  for (int i = 0; i < 4; ++i) {
    MeshDraw box = keyed(unlitBox(r, {-4.5f + 3.0f * i, 1, 6}, glm::vec4(0.9f, 0.4f, 0.3f, 1),
                                  {1.5f, 2, 1.5f}),
                         firstKey + 1 + i);
    box.texture = checker;
    box.uvMode = modes[i];
    box.textureScale = {0.7f, 0.5f};
    if (i == 3) box.model = glm::scale(box.model, glm::vec3(-1, 1, 1));  // mirrored
    f.draws.push_back(box);
  }
  MeshDraw sign = keyed(unlitBox(r, {0, 3.5f, 9}, kYellow, {2, 0.5f, 0.2f}), firstKey + 5);
  sign.unlit = true;
  f.draws.push_back(sign);
  return f;
}

int differingPixels(const RgbaImage& a, const RgbaImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!near(pixel(a, x, y), pixel(b, x, y), 6)) ++differing;
  return differing;
}

class StillGeometry : public RenderTest {
 protected:
  RgbaImage frames(const RenderFrame& f, int n) {
    RgbaImage last;
    for (int i = 0; i < n; ++i) last = draw(f);
    return last;
  }
};


TEST_F(StillGeometry, StillDrawsAreMergedAndLookAsTheyDidInstanced) {
  const RenderFrame f = street(renderer(), 1000);
  const RgbaImage instanced = draw(f);
  EXPECT_EQ(renderer().lastStats().mergedObjects, 0);
  const RgbaImage merged = frames(f, StaticGeometry::kStillFrames + 2);
  EXPECT_EQ(renderer().lastStats().mergedObjects, 6);
  EXPECT_EQ(renderer().lastStats().meshesDrawn, 6);
  // Rounding may move an edge pixel; nothing more.
  EXPECT_LT(differingPixels(instanced, merged), instanced.width * instanced.height / 200);
}

TEST_F(StillGeometry, WhatMovesChangesOrGoesLeavesTheMergeAtOnce) {
  RenderFrame f = street(renderer(), 2000);
  frames(f, StaticGeometry::kStillFrames + 2);
  ASSERT_EQ(renderer().lastStats().mergedObjects, 6);

  // The sign moves down to the floor's left: it shows there, and no longer where it was.
  const RgbaImage before = draw(f);
  f.draws[5].model = glm::translate(glm::mat4(1.0f), glm::vec3(-6, 0.3f, 2)) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(2, 0.5f, 0.2f));
  const RgbaImage moved = draw(f);
  EXPECT_EQ(renderer().lastStats().mergedObjects, 5);
  EXPECT_EQ(renderer().lastStats().meshesDrawn, 6);
  const int yellowBefore = countNear(before, kYellow8, 12);
  const int yellowAfter = countNear(moved, kYellow8, 12);
  EXPECT_GT(yellowBefore, 50);
  EXPECT_GT(yellowAfter, 50);
  int stillThere = 0;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x)
      if (near(pixel(before, x, y), kYellow8, 12) && near(pixel(moved, x, y), kYellow8, 12))
        ++stillThere;
  EXPECT_EQ(stillThere, 0);

  // A colour change shows at once too.
  f.draws[5].colour = kGreen;
  const RgbaImage recoloured = draw(f);
  EXPECT_EQ(countNear(recoloured, kYellow8, 12), 0);
  EXPECT_GT(countNear(recoloured, kGreen8, 12), 50);

  // A draw that stops coming is not drawn from the merged buffers either.
  f.draws.resize(1);  // the floor alone
  const RgbaImage floorOnly = draw(f);
  EXPECT_EQ(renderer().lastStats().meshesDrawn, 1);
  EXPECT_EQ(countNear(floorOnly, kGreen8, 12), 0);
}

TEST_F(StillGeometry, DrawsThatKeepChangingStayInstanced) {
  RenderFrame f = street(renderer(), 3000);
  for (int i = 0; i < StaticGeometry::kStillFrames * 3; ++i) {
    f.draws[5].colour.g = (i % 2) ? 1.0f : 0.9f;  // a blinking sign
    draw(f);
  }
  EXPECT_EQ(renderer().lastStats().mergedObjects, 5);
}

TEST_F(StillGeometry, UnkeyedAndSeeThroughDrawsAreNeverMerged) {
  RenderFrame f = street(renderer(), 4000);
  f.draws[1].key = 0;
  f.draws[2].colour.a = 0.5f;
  frames(f, StaticGeometry::kStillFrames + 2);
  EXPECT_EQ(renderer().lastStats().mergedObjects, 4);
  EXPECT_EQ(renderer().lastStats().meshesDrawn, 6);
}

TEST_F(StillGeometry, ALampsHaloGlowsUnlessSomethingStandsInFront) {
  for (bool hidden : {false, true}) {
    RenderFrame f;
    RenderCamera c = blueCamera();
    c.clearColour = {0, 0, 0, 1};
    f.cameras.push_back(c);
    f.lighting.points.push_back({{0, 0, 8}, glm::vec3(1.0f, 0.8f, 0.5f), 1.6f, 10.0f, 1.5f});
    if (hidden) f.draws.push_back(unlitBox(renderer(), {0, 0, 4}, glm::vec4(0, 0, 0, 1), {3, 3, 1}));
    const RgbaImage image = draw(f);
    const glm::ivec4 centre = pixel(image, 160, 90);
    if (hidden) {
      EXPECT_LT(centre.r, 10) << "the glow shows through the box";
    } else {
      EXPECT_GT(centre.r, 120);
      EXPECT_GT(centre.r, centre.b);  // the lamp's warm colour
      EXPECT_LT(pixel(image, 5, 5).r, 10);  // a glow, not a wash over the picture
    }
  }
}

}  // namespace
}  // namespace kb::test
