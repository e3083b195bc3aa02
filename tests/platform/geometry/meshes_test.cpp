// Primitive meshes: sizes as documented, flat outward normals, winding that matches them.
#include "platform/geometry/meshes.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace kb {
namespace {

// One row of the table below: min and max are the exact corners of the bounding box the mesh must
// fill, not merely stay inside.
struct PrimitiveCase {
  const char* name;
  Primitive primitive;
  glm::vec3 min, max;
  bool closed;  // convex and closed around the origin: every face looks away from it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PrimitiveCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
  *os << c.name;
}

class PrimitiveMesh : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMesh, HasDocumentedSizeAndOutwardClockwiseFaces) {
  const PrimitiveCase& c = GetParam();
  MeshData mesh = makePrimitive(c.primitive);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());

  // The bounds start inside out, so the first vertex replaces both.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const glm::vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(lo[k], c.min[k], 1e-4f) << "axis " << k;
    EXPECT_NEAR(hi[k], c.max[k], 1e-4f) << "axis " << k;
  }

  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], d = mesh.indices[i + 2];
    // Corner a's normal stands for the face, and the other two must equal it exactly, so no normal
    // may be blended across an edge.
    glm::vec3 n = mesh.normals[a];
    ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    EXPECT_EQ(mesh.normals[b], n) << "face " << i / 3 << " is not flat";
    EXPECT_EQ(mesh.normals[d], n) << "face " << i / 3 << " is not flat";
    // For corners (0,0,0), (0,1,0), (1,0,0) the cross product is (0,0,-1), the side from which
    // they run clockwise in a left-handed frame. A triangle without area gives NaN here and fails
    // the comparison below.
    glm::vec3 windingNormal = glm::normalize(
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[d] - mesh.positions[a]));
    EXPECT_GT(glm::dot(windingNormal, n), 0.9f) << "face " << i / 3 << " winds against its normal";
    if (c.closed) {
      // On a convex shape around the origin, the way from the origin to a face's middle leans the
      // same way as its outward normal. Plane and Quad pass through the origin, where this product
      // is 0, so they are not marked closed.
      glm::vec3 centre = (mesh.positions[a] + mesh.positions[b] + mesh.positions[d]) / 3.0f;
      EXPECT_GT(glm::dot(n, centre), 0.0f) << "face " << i / 3 << " faces inwards";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveMesh,
    ::testing::Values(
        PrimitiveCase{"Box", Primitive::Box, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        PrimitiveCase{"Sphere", Primitive::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        PrimitiveCase{"Cylinder", Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        PrimitiveCase{"Capsule", Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        PrimitiveCase{"Plane", Primitive::Plane, {-5, 0, -5}, {5, 0, 5}, false},
        PrimitiveCase{"Quad", Primitive::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, FlatFacesPointAsDocumented) {
  for (const glm::vec3& n : makePlane().normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  for (const glm::vec3& n : makeQuad().normals) EXPECT_EQ(n, glm::vec3(0, 0, -1));
}

TEST(PrimitiveMesh, QuadTextureReadsUprightFromTheFront) {
  // Seen from -Z (left-handed), +X is to the right: U must grow with X and V with Y.
  MeshData quad = makeQuad();
  // The left edge at x = -0.5 must read U = 0 and the right edge at 0.5 must read U = 1.
  for (std::size_t i = 0; i < quad.positions.size(); ++i) {
    EXPECT_FLOAT_EQ(quad.uvs[i].x, quad.positions[i].x + 0.5f);
    EXPECT_FLOAT_EQ(quad.uvs[i].y, quad.positions[i].y + 0.5f);
  }
}

TEST(FlatShaded, SplitsSharedVerticesAndRejectsBadIndices) {
  std::vector<glm::vec3> corners{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
  // Corners 1 and 2 are used by both real triangles, yet each triangle gets its own three
  // vertices: 2 * 3 = 6. The triangle 0, 0, 1 has no area and adds none.
  MeshData mesh = flatShaded(corners, {0, 1, 2, 2, 1, 3, 0, 0, 1});  // last one degenerate
  EXPECT_EQ(mesh.positions.size(), 6u);
  for (const glm::vec3& n : mesh.normals) EXPECT_EQ(n, glm::vec3(0, 0, -1));
  // Four corners allow indices 0 to 3, so 4 is the first one out of range.
  EXPECT_THROW(flatShaded(corners, {0, 1, 4}), std::out_of_range);
  EXPECT_THROW(flatShaded(corners, {0, 1}), std::invalid_argument);
}

}  // namespace
}  // namespace kb
