#include "platform/render/skinned_pass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/anim/skinned_mesh_data.h"
#include "platform/render/camera_math.h"

namespace kb {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aBones;
layout(location = 3) in vec2 aWeights;
layout(location = 4) in float aPart;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uBones[32];
uniform vec4 uPartColour[8];
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
void main() {
  mat4 skin = uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y;
  vec4 world = uModel * (skin * vec4(aPosition, 1.0));
  vWorld = world.xyz;
  vNormal = uNormalMatrix * (mat3(skin) * aNormal);
  vColour = uPartColour[clamp(int(aPart + 0.5), 0, 7)];
  gl_Position = uViewProjection * world;
}
)";

// The scene's lighting, as the other meshes get it.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColour[4];
uniform int uPointCount;
uniform vec3 uPointPosition[16];
uniform vec3 uPointColour[16];
uniform float uPointRange[16];
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient;
  for (int i = 0; i < uDirectionalCount; ++i) {
    light += uDirectionalColour[i] * max(dot(n, -uDirectionalDirection[i]), 0.0);
  }
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosition[i] - vWorld;
    float distance = length(d);
    float x = clamp(1.0 - (distance * distance) / (uPointRange[i] * uPointRange[i]), 0.0, 1.0);
    light += uPointColour[i] * (x * x) * max(dot(n, d / max(distance, 1e-4)), 0.0);
  }
  fragColour = vec4(vColour.rgb * light, vColour.a);
}
)";

}  // namespace

SkinnedPass::SkinnedPass() : program_(kVertex, kFragment) {
  at_.model = program_.uniform("uModel");
  at_.normalMatrix = program_.uniform("uNormalMatrix");
  at_.viewProjection = program_.uniform("uViewProjection");
  at_.bones = program_.uniform("uBones[0]");
  at_.parts = program_.uniform("uPartColour[0]");
  at_.ambient = program_.uniform("uAmbient");
  at_.directionalCount = program_.uniform("uDirectionalCount");
  at_.directionalDirection = program_.uniform("uDirectionalDirection[0]");
  at_.directionalColour = program_.uniform("uDirectionalColour[0]");
  at_.pointCount = program_.uniform("uPointCount");
  at_.pointPosition = program_.uniform("uPointPosition[0]");
  at_.pointColour = program_.uniform("uPointColour[0]");
  at_.pointRange = program_.uniform("uPointRange[0]");
}

SkinnedPass::~SkinnedPass() {
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vao);
  }
}

void SkinnedPass::setLighting(const Lighting& lighting) {
  // Whole arrays in one call each, at locations looked up once: nothing is built per frame.
  program_.use();
  glUniform3fv(at_.ambient, 1, glm::value_ptr(lighting.ambient));
  const int nd =
      std::min<int>(static_cast<int>(lighting.directional.size()), kMaxDirectionalLights);
  std::array<glm::vec3, kMaxDirectionalLights> directions{}, sunColours{};
  for (int i = 0; i < nd; ++i) {
    const DirectionalLight& l = lighting.directional[i];
    directions[i] =
        glm::length(l.direction) > 0 ? glm::normalize(l.direction) : glm::vec3(0, -1, 0);
    sunColours[i] = l.colour * l.intensity;
  }
  glUniform1i(at_.directionalCount, nd);
  if (nd > 0) {
    glUniform3fv(at_.directionalDirection, nd, glm::value_ptr(directions[0]));
    glUniform3fv(at_.directionalColour, nd, glm::value_ptr(sunColours[0]));
  }
  const int np = std::min<int>(static_cast<int>(lighting.points.size()), kMaxPointLights);
  std::array<glm::vec3, kMaxPointLights> positions{}, pointColours{};
  std::array<float, kMaxPointLights> ranges{};
  for (int i = 0; i < np; ++i) {
    const PointLight& l = lighting.points[i];
    positions[i] = l.position;
    pointColours[i] = l.colour * l.intensity;
    ranges[i] = std::max(l.range, 1e-3f);
  }
  glUniform1i(at_.pointCount, np);
  if (np > 0) {
    glUniform3fv(at_.pointPosition, np, glm::value_ptr(positions[0]));
    glUniform3fv(at_.pointColour, np, glm::value_ptr(pointColours[0]));
    glUniform1fv(at_.pointRange, np, ranges.data());
  }
}

const SkinnedPass::GpuSkin& SkinnedPass::upload(const SkinnedMeshData& mesh) {
  auto it = meshes_.find(&mesh);
  if (it != meshes_.end()) return it->second;
  GpuSkin g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vertexBuffer);
  glGenBuffers(1, &g.indexBuffer);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(SkinnedVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(SkinnedVertex));
  auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(SkinnedVertex, position));
  attribute(1, 3, offsetof(SkinnedVertex, normal));
  attribute(2, 2, offsetof(SkinnedVertex, bones));
  attribute(3, 2, offsetof(SkinnedVertex, weights));
  attribute(4, 1, offsetof(SkinnedVertex, part));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  glBindVertexArray(0);
  return meshes_.emplace(&mesh, g).first->second;
}

int SkinnedPass::drawCamera(const RenderCamera& camera, const glm::mat4& viewProj,
                            const RenderFrame& frame) {
  if (frame.skinned.empty()) return 0;
  program_.use();
  glUniformMatrix4fv(at_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  int drawn = 0;
  for (const SkinnedDraw& d : frame.skinned) {
    if (!d.mesh || (d.layers & camera.cullingMask) == 0 || d.boneCount == 0 ||
        d.firstBone + d.boneCount > frame.boneMatrices.size())
      continue;
    const GpuSkin& g = upload(*d.mesh);
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
    glUniformMatrix4fv(at_.model, 1, GL_FALSE, glm::value_ptr(d.model));
    glUniformMatrix3fv(at_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniformMatrix4fv(at_.bones,
                       static_cast<GLsizei>(std::min<std::uint32_t>(d.boneCount, kMaxSkinBones)),
                       GL_FALSE, glm::value_ptr(frame.boneMatrices[d.firstBone]));
    glUniform4fv(at_.parts, kMaxSkinParts, glm::value_ptr(d.partColours[0]));
    glFrontFace(glm::determinant(glm::mat3(d.model)) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawn;
  }
  glBindVertexArray(0);
  return drawn;
}

}  // namespace kb
