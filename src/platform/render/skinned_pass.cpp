/*
 * Draws the frame's characters into the shadow map and into each camera's view, with the skinning
 * done in the vertex shader. Both paths walk the same draw list, skip entries without a mesh or a
 * valid run of bones, upload a mesh at its first use, cull by a bounding sphere and issue one draw
 * call per character. Camera programs are built on demand for each feature set and expect the
 * Frame block and shadow map to be bound already. A program that fails to build is reported once
 * and not tried again.
 */
#include "platform/render/skinned_pass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/anim/skinned_mesh_data.h"
#include "platform/render/camera_math.h"
#include "platform/render/gl_vertex.h"
#include "platform/render/scene_shaders.h"

namespace kb {

namespace {

// On the scene's Frame block (view, lights, haze), which the scene pass binds for each camera.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aBones;
layout(location = 3) in vec2 aWeights;
layout(location = 4) in float aPart;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uBones[32];
uniform vec4 uPartColour[8];
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadowCoord;
out vec4 vColour;
void main() {
  mat4 skin = uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y;
  vec4 world = uModel * (skin * vec4(aPosition, 1.0));
  vWorld = world.xyz;
  vNormal = uNormalMatrix * (mat3(skin) * aNormal);
  vShadowCoord = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadow.y, 1.0);
  vColour = uPartColour[clamp(int(aPart + 0.5), 0, 7)];
  gl_Position = uViewProjection * world;
}
)";

// Into the shadow map: the same skinning, seen from the sun.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aBones;
layout(location = 3) in vec2 aWeights;
uniform mat4 uModel;
uniform mat4 uBones[32];
uniform mat4 uLightViewProjection;
void main() {
  mat4 skin = uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y;
  gl_Position = uLightViewProjection * (uModel * (skin * vec4(aPosition, 1.0)));
}
)";

// Lit exactly as the scene's other meshes: the same ambient, sun and shadow, lamps and haze.
const char* kFragment = R"(
in vec3 vNormal;
in vec4 vColour;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  fragColour = vec4(hazed(vColour.rgb * sceneLight(n)), vColour.a);
}
)";

}  // namespace

SkinnedPass::SkinnedPass(ErrorSink errors) : errors_(std::move(errors)) {}

int SkinnedPass::programs() const {
  int n = shadow_.program ? 1 : 0;
  for (const Program& v : variants_) n += v.program ? 1 : 0;
  return n;
}

// Returns true when the program is ready to use. The failed flag stops a broken shader from being
// compiled and reported again at every shadow redraw.
bool SkinnedPass::buildShadowProgram() {
  if (shadow_.failed) return false;
  if (shadow_.program) return true;
  try {
    shadow_.program = std::make_unique<GlProgram>(kShadowVertex, shadowFragmentSource(),
                                                  "skinned character shadow shader");
  } catch (const std::exception& e) {
    shadow_.failed = true;
    if (errors_) errors_(std::string(e.what()) + "; characters cast no shadow");
    return false;
  }
  shadow_.model = shadow_.program->uniform("uModel");
  // The location of element 0 stands for the array, so one call can set many matrices from there.
  shadow_.bones = shadow_.program->uniform("uBones[0]");
  shadow_.lightViewProjection = shadow_.program->uniform("uLightViewProjection");
  return true;
}

// Tests a world-space sphere. The longest matrix column scales the radius, so an uneven scale is
// still covered: (1, 2, 1) doubles it.
bool SkinnedPass::visible(const GpuSkin& g, const SkinnedDraw& d, const BatchView& view,
                          const Frustum& frustum) {
  const glm::mat3 m(d.model);
  const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
  const glm::vec3 centre = glm::vec3(d.model * glm::vec4(g.centre, 1.0f));
  const float radius = g.radius * scale;
  // Distance is measured along the view direction to the sphere's near side: with a limit of 100
  // and radius 2, a centre 101 ahead stays and one 103 ahead goes. A limit of 0 turns the test
  // off.
  if (view.drawDistance > 0.0f &&
      glm::dot(centre - view.eye, view.forward) - radius > view.drawDistance)
    return false;
  return frustum.sphereInside(centre, radius);
}

// Draws into whatever framebuffer is bound, with the depth and culling state the caller has set,
// and returns the number of characters drawn.
int SkinnedPass::drawShadows(const BatchView& view, const RenderFrame& frame) {
  if (frame.skinned.empty() || !buildShadowProgram()) return 0;
  shadow_.program->use();
  glUniformMatrix4fv(shadow_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  const Frustum frustum(view.viewProjection);
  int drawn = 0;
  for (const SkinnedDraw& d : frame.skinned) {
    if (!d.castsShadow || !drawable(d, frame)) continue;
    // The culling sphere is worked out during upload, so this comes before the visibility test.
    const GpuSkin& g = upload(*d.mesh);
    if (!visible(g, d, view, frustum)) continue;
    glUniformMatrix4fv(shadow_.model, 1, GL_FALSE, glm::value_ptr(d.model));
    setBones(shadow_.bones, d, frame);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawn;
  }
  glBindVertexArray(0);
  return drawn;
}

// Keeps setBones within the frame's list: 20 bones from index 40 need at least 60 matrices.
bool SkinnedPass::drawable(const SkinnedDraw& d, const RenderFrame& frame) {
  return d.mesh && d.boneCount > 0 && d.firstBone + d.boneCount <= frame.boneMatrices.size();
}

// Sets the bones of the program in use. The draw must have passed drawable(), since firstBone is
// used as an index unchecked.
void SkinnedPass::setBones(GLint at, const SkinnedDraw& d, const RenderFrame& frame) {
  glUniformMatrix4fv(at, static_cast<GLsizei>(std::min<std::uint32_t>(d.boneCount, kMaxSkinBones)),
                     GL_FALSE, glm::value_ptr(frame.boneMatrices[d.firstBone]));
}

SkinnedPass::Program* SkinnedPass::program(unsigned features) {
  // Wraps the bits into the range of variants: 33 becomes 1.
  features &= kSceneVariants - 1;
  Program& v = variants_[features];
  if (v.failed) return nullptr;
  if (!v.program) {
    const std::string name = "skinned character shader (variant " + std::to_string(features) + ")";
    try {
      const std::string vs = litShaderSource(features, kVertex, false);
      const std::string fs = litShaderSource(features, kFragment, true);
      v.program = std::make_unique<GlProgram>(vs.c_str(), fs.c_str(), name);
    } catch (const std::exception& e) {
      v.failed = true;
      if (errors_) errors_(std::string(e.what()) + "; characters are not drawn");
      return nullptr;
    }
    GlProgram& p = *v.program;
    // glUniform1i acts on the program in use, so this comes first. The sampler unit and block
    // binding stay with the program and need setting only once.
    p.use();
    p.bindBlock("Frame", kFrameBlockBinding);
    glUniform1i(p.uniform("uShadowMap"), kShadowMapUnit);
    v.model = p.uniform("uModel");
    v.normalMatrix = p.uniform("uNormalMatrix");
    v.bones = p.uniform("uBones[0]");
    v.parts = p.uniform("uPartColour[0]");
  }
  return &v;
}

// Deletes GL objects, so the context that made them must still be current.
SkinnedPass::~SkinnedPass() {
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vao);
  }
}

// Buffers are cached by the mesh's address: data changed after the first upload is not sent again,
// and an address must not be reused for another mesh while this pass lives.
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
  constexpr std::size_t stride = sizeof(SkinnedVertex);
  floatAttribute(0, 3, stride, offsetof(SkinnedVertex, position));
  floatAttribute(1, 3, stride, offsetof(SkinnedVertex, normal));
  floatAttribute(2, 2, stride, offsetof(SkinnedVertex, bones));
  floatAttribute(3, 2, stride, offsetof(SkinnedVertex, weights));
  floatAttribute(4, 1, stride, offsetof(SkinnedVertex, part));
  // The vertex array records this binding, so it is made while g.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  glBindVertexArray(0);
  // The rest pose's bounds; a pose bends the limbs within about the body's own size, so the
  // sphere is made half as large again and a metre wider.
  glm::vec3 lo(0.0f), hi(0.0f);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const glm::vec3& p = mesh.vertices[i].position;
    lo = i == 0 ? p : glm::min(lo, p);
    hi = i == 0 ? p : glm::max(hi, p);
  }
  g.centre = (lo + hi) * 0.5f;
  // A rest pose with a 2 metre diagonal gets 1 * 1.5 + 1 = 2.5 metres.
  g.radius = glm::length(hi - lo) * 0.5f * 1.5f + 1.0f;
  return meshes_.emplace(&mesh, g).first->second;
}

// Sets all the depth, blend and culling state it relies on and does not restore it, so whatever
// draws next must set its own.
int SkinnedPass::drawCamera(const RenderCamera& camera, const BatchView& view, unsigned features,
                            const RenderFrame& frame) {
  if (frame.skinned.empty()) return 0;
  Program* at = program(features);
  if (!at) return 0;
  at->program->use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const Frustum frustum(view.viewProjection);
  int drawn = 0;
  for (const SkinnedDraw& d : frame.skinned) {
    if ((d.layers & camera.cullingMask) == 0 || !drawable(d, frame)) continue;
    const GpuSkin& g = upload(*d.mesh);
    if (!visible(g, d, view, frustum)) continue;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale; the
    // shader normalises their length.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
    glUniformMatrix4fv(at->model, 1, GL_FALSE, glm::value_ptr(d.model));
    glUniformMatrix3fv(at->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    setBones(at->bones, d, frame);
    glUniform4fv(at->parts, kMaxSkinParts, glm::value_ptr(d.partColours[0]));
    // Front faces are clockwise here. A mirrored model, such as scale (-1, 1, 1) with determinant
    // -1, reverses the winding, and without the switch its outer faces would be culled.
    glFrontFace(glm::determinant(glm::mat3(d.model)) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawn;
  }
  glBindVertexArray(0);
  return drawn;
}

}  // namespace kb
