// The edge filter that stands in for multisampling: it softens a hard, slanted edge and leaves
// flat colour alone, at full scale and when the 3D view is scaled up.
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>

#include "render_fixture.h"

namespace kb::test {
namespace {

using EdgeFilter = RenderTest;

// Pixels that are neither the box's red nor the sky's blue: the blend along the edge.
int blended(const RgbaImage& image) {
  const int all = image.width * image.height;
  return all - countNear(image, kRed8, 24) - countNear(image, kBlue8, 24);
}

TEST_F(EdgeFilter, SoftensSlantedEdgesAndKeepsFlatColour) {
  const RenderFrame frame = slantedRedBoxFrame(renderer());
  const RenderQuality saved = renderer().quality();
  struct Case {
    const char* what;
    bool filter;
    float scale;
  };
  int hard = -1;
  for (const Case& c :
       {Case{"plain, full scale", false, 1.0f}, Case{"filtered, full scale", true, 1.0f},
        Case{"filtered, scaled up", true, 0.75f}}) {
    RenderQuality q = saved;
    q.edgeFilter = c.filter;
    q.renderScale = c.scale;
    renderer().setQuality(q);
    const RgbaImage image = draw(frame);
    EXPECT_TRUE(near(pixel(image, 160, 90), kRed8)) << c.what << ": the box's middle";
    EXPECT_TRUE(near(pixel(image, 5, 5), kBlue8)) << c.what << ": the sky";
    if (!c.filter && c.scale == 1.0f) {
      hard = blended(image);
      EXPECT_LT(hard, 10) << "no window multisampling here: the edge is hard";
    } else {
      EXPECT_GT(blended(image), hard + 100) << c.what << ": the edge is blended";
    }
  }
  renderer().setQuality(saved);
}

}  // namespace
}  // namespace kb::test
