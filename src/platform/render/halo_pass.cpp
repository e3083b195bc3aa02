/*
 * Draws glows around point lights as camera-facing quads, all in one instanced call. draw()
 * gathers the lights whose halo reaches into a perspective view and uploads them as uniform
 * arrays; the shader builds the quads from vertex and instance numbers alone. It returns the draw
 * calls made, 0 or 1.
 */
#include "platform/render/halo_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/draw_batcher.h"

namespace kb {

namespace {

// Vertex numbers 0 to 3 give corners (-1,-1), (1,-1), (-1,1), (1,1), in strip order. The arrays
// hold 48 entries, so kMaxHalos must not exceed that.
const char* kVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec4 uHalo[48];        // xyz centre, w radius
uniform vec4 uHaloColour[48];  // rgb, a strength
out vec2 vLocal;
flat out vec4 vColour;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;
  vec4 h = uHalo[gl_InstanceID];
  vLocal = corner;
  vColour = uHaloColour[gl_InstanceID];
  vec3 world = h.xyz + (uRight * corner.x + uUp * corner.y) * h.w;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// With d the squared distance from the centre, the falloff ends at d = 1 and the core at d = 1/12,
// about 0.29 of the radius.
const char* kFragment = R"(
in vec2 vLocal;
flat in vec4 vColour;
out vec4 fragColour;
void main() {
  float d = dot(vLocal, vLocal);
  float glow = max(1.0 - d, 0.0);
  glow *= glow;
  // A bright core in a soft falloff.
  glow += 0.6 * max(1.0 - d * 12.0, 0.0);
  fragColour = vec4(vColour.rgb * glow * vColour.a, 0.0);
}
)";

}  // namespace

HaloPass::HaloPass() : program_(kVertex, kFragment, "light halo") {
  // Stays without attributes, but a core profile still needs a vertex array bound to draw.
  glGenVertexArrays(1, &vao_);
  viewProjection_ = program_.uniform("uViewProjection");
  right_ = program_.uniform("uRight");
  up_ = program_.uniform("uUp");
  centresAt_ = program_.uniform("uHalo[0]");
  coloursAt_ = program_.uniform("uHaloColour[0]");
}

HaloPass::~HaloPass() {
  glDeleteVertexArrays(1, &vao_);
}

int HaloPass::draw(const RenderCamera& camera, const glm::mat4& viewProjection,
                   const Lighting& lighting) {
  if (camera.projection != Projection::Perspective) return 0;
  const Frustum frustum(viewProjection);
  int n = 0;
  for (const PointLight& p : lighting.points) {
    if (n == kMaxHalos) break;
    if (p.halo <= 0.0f || p.intensity <= 0.0f || !frustum.sphereInside(p.position, p.halo))
      continue;
    centres_[n] = glm::vec4(p.position, p.halo);
    // Brighter lamps glow more; the glow never exceeds the lamp's own colour.
    colours_[n] = glm::vec4(p.colour, std::min(0.45f * p.intensity, 0.9f));
    ++n;
  }
  if (n == 0) return 0;
  program_.use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);
  glUniform3fv(right_, 1, glm::value_ptr(right));
  glUniform3fv(up_, 1, glm::value_ptr(up));
  glUniform4fv(centresAt_, n, glm::value_ptr(centres_[0]));
  glUniform4fv(coloursAt_, n, glm::value_ptr(colours_[0]));
  glEnable(GL_BLEND);
  // Adding needs no far-to-near sorting, and the shader's zero alpha leaves the target's alpha
  // unchanged.
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  // The quad winds counter-clockwise on screen, opposite to the scene's front faces, so culling
  // could drop it.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
  // Sets fixed states, not saved ones: whatever held before, culling and depth writes end up on
  // and blending off.
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

}  // namespace kb
