#include "platform/render/scene_pass.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/render/camera_math.h"

namespace kb {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // offset.xy, scale.zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.zw + uUvTransform.xy;
  gl_Position = uViewProjection * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColour;
uniform bool uUnlit;
uniform bool uTextured;
uniform sampler2D uTexture;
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
  vec4 base = uColour;
  if (uTextured) base *= texture(uTexture, vUv);
  if (uUnlit) {
    fragColour = base;
    return;
  }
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
  fragColour = vec4(base.rgb * light, base.a);
}
)";

}  // namespace

ScenePass::ScenePass(const MeshStore& meshes, const TextureStore& textures)
    : meshes_(meshes), textures_(textures), program_(kVertex, kFragment) {
  at_.model = program_.uniform("uModel");
  at_.normalMatrix = program_.uniform("uNormalMatrix");
  at_.colour = program_.uniform("uColour");
  at_.uvTransform = program_.uniform("uUvTransform");
  at_.unlit = program_.uniform("uUnlit");
  at_.textured = program_.uniform("uTextured");
}

void ScenePass::setLighting(const Lighting& lighting) {
  program_.use();
  glUniform3fv(program_.uniform("uAmbient"), 1, glm::value_ptr(lighting.ambient));
  int nd = std::min<int>(static_cast<int>(lighting.directional.size()), kMaxDirectionalLights);
  glUniform1i(program_.uniform("uDirectionalCount"), nd);
  for (int i = 0; i < nd; ++i) {
    const DirectionalLight& l = lighting.directional[i];
    std::string index = "[" + std::to_string(i) + "]";
    glm::vec3 direction =
        glm::length(l.direction) > 0 ? glm::normalize(l.direction) : glm::vec3(0, -1, 0);
    glm::vec3 colour = l.colour * l.intensity;
    glUniform3fv(program_.uniform("uDirectionalDirection" + index), 1, glm::value_ptr(direction));
    glUniform3fv(program_.uniform("uDirectionalColour" + index), 1, glm::value_ptr(colour));
  }
  int np = std::min<int>(static_cast<int>(lighting.points.size()), kMaxPointLights);
  glUniform1i(program_.uniform("uPointCount"), np);
  for (int i = 0; i < np; ++i) {
    const PointLight& l = lighting.points[i];
    std::string index = "[" + std::to_string(i) + "]";
    glm::vec3 colour = l.colour * l.intensity;
    glUniform3fv(program_.uniform("uPointPosition" + index), 1, glm::value_ptr(l.position));
    glUniform3fv(program_.uniform("uPointColour" + index), 1, glm::value_ptr(colour));
    glUniform1f(program_.uniform("uPointRange" + index), std::max(l.range, 1e-3f));
  }
}

int ScenePass::drawCamera(const RenderCamera& camera, const std::vector<MeshDraw>& draws,
                          glm::ivec2 framebufferSize) {
  glm::ivec4 vp = viewportPixels(camera, framebufferSize);
  if (vp.z <= 0 || vp.w <= 0) return 0;
  glViewport(vp.x, vp.y, vp.z, vp.w);
  // Clears respect the scissor box, which keeps a corner camera from wiping the screen.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.z, vp.w);
  if (camera.clear == ClearFlags::ColourAndDepth) {
    glClearColor(camera.clearColour.r, camera.clearColour.g, camera.clearColour.b,
                 camera.clearColour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clear == ClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  opaque_.clear();
  blended_.clear();
  const glm::mat4 view = viewMatrix(camera.position, camera.rotation);
  for (const MeshDraw& draw : draws) {
    if ((draw.layers & camera.cullingMask) == 0 || draw.colour.a <= 0.0f) continue;
    if (draw.colour.a < 1.0f) {
      float depth = (view * draw.model[3]).z;
      blended_.emplace_back(depth, &draw);
    } else {
      opaque_.push_back(&draw);
    }
  }
  // Fewer state changes: group opaque draws by mesh and texture.
  std::sort(opaque_.begin(), opaque_.end(), [](const MeshDraw* a, const MeshDraw* b) {
    return a->mesh != b->mesh ? a->mesh < b->mesh : a->texture < b->texture;
  });
  std::sort(blended_.begin(), blended_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });

  program_.use();
  glm::mat4 viewProj = viewProjection(camera, framebufferSize);
  glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(program_.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // left-handed: front faces wind clockwise on screen (per draw below)
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  int drawn = 0;
  for (const MeshDraw* draw : opaque_) {
    drawOne(*draw);
    ++drawn;
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const auto& [depth, draw] : blended_) {
    drawOne(*draw);
    ++drawn;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  return drawn;
}

void ScenePass::drawOne(const MeshDraw& draw) {
  const GpuMesh* mesh = meshes_.find(draw.mesh);
  if (!mesh) return;
  GLuint texture = draw.texture != kNoTexture ? textures_.glName(draw.texture) : 0;
  glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.model));
  glm::vec4 uvTransform(draw.textureOffset, draw.textureScale);
  glUniformMatrix4fv(at_.model, 1, GL_FALSE, glm::value_ptr(draw.model));
  glUniformMatrix3fv(at_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(at_.colour, 1, glm::value_ptr(draw.colour));
  glUniform4fv(at_.uvTransform, 1, glm::value_ptr(uvTransform));
  glUniform1i(at_.unlit, draw.unlit ? 1 : 0);
  glUniform1i(at_.textured, texture != 0 ? 1 : 0);
  if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
  // A mirroring scale turns the winding over.
  glFrontFace(glm::determinant(glm::mat3(draw.model)) < 0.0f ? GL_CCW : GL_CW);
  glBindVertexArray(mesh->vao);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace kb
