// Primitive meshes built in code for the low-poly look: every face has its own vertices and
// one flat normal. Winding: triangles wind clockwise when seen from their front (the
// left-handed convention); equivalently cross(b - a, c - a) points out of the face.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace kb {

// CPU-side mesh, the form Renderer::uploadMesh takes. normals and uvs are either empty or
// the same length as positions.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;  // triangle list
};

enum class Primitive { Box, Sphere, Cylinder, Capsule, Plane, Quad };

// 1 x 1 x 1 cube centred on the origin.
MeshData makeBox();
// Diameter 1, centred; `segments` around Y, `rings` from pole to pole.
MeshData makeSphere(int segments = 16, int rings = 10);
// Radius 0.5, height 2 along Y, centred.
MeshData makeCylinder(int segments = 16);
// Radius 0.5, height 2 along Y including the rounded ends, centred.
MeshData makeCapsule(int segments = 16, int rings = 8);
// 10 x 10 on XZ facing +Y, centred (a ground tile); UVs span 0..1 once, +V along +Z.
MeshData makePlane();
// 1 x 1 on XY facing -Z (towards a camera looking along +Z), centred; +V along +Y.
MeshData makeQuad();
MeshData makePrimitive(Primitive primitive);

// Shared-vertex triangles to one flat normal per triangle (vertices are duplicated).
MeshData flatShaded(const std::vector<glm::vec3>& positions,
                    const std::vector<std::uint32_t>& indices);

// Appends `part` to `out`, moved by `place` (normals turned with it, missing UVs as zero).
void appendPlaced(MeshData& out, const MeshData& part, const glm::mat4& place);

}  // namespace kb
