#include "platform/render/offscreen_target.h"

#include "platform/render/gl_program.h"

namespace kb {

namespace {

// One triangle that covers the viewport; its corners are made from the vertex number.
const char* kCopyVertex = R"(
out vec2 uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(
in vec2 uv;
uniform sampler2D image;
out vec4 colour;
void main() { colour = texture(image, uv); }
)";

// The copy with a cheap edge filter in the same pass: where the four diagonal neighbours'
// brightness says an edge crosses the pixel, it is blended with samples along the edge
// (the well-known fast approximate anti-aliasing, its short form: five taps, four more on
// edges). It costs a software rasteriser a fraction of what a multisampled window does. The
// neighbours are read as whole texels, without filtering (at full scale those are the texels a
// filtered read at their centres returns; scaled up, they only decide where the edges are):
// a software rasteriser pays for every filtered read, and it runs the edge's branch for every
// pixel of a block when any of them needs it.
const char* kFilterFragment = R"(
in vec2 uv;
uniform sampler2D image;
uniform vec2 texel;
out vec4 colour;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float lumaAt(ivec2 p, ivec2 last) {
  return luma(texelFetch(image, clamp(p, ivec2(0), last), 0).rgb);
}
void main() {
  vec4 centre = texture(image, uv);
  ivec2 last = textureSize(image, 0) - 1;
  ivec2 p = ivec2(uv / texel);
  float nw = lumaAt(p + ivec2(-1, -1), last);
  float ne = lumaAt(p + ivec2(1, -1), last);
  float sw = lumaAt(p + ivec2(-1, 1), last);
  float se = lumaAt(p + ivec2(1, 1), last);
  float m = luma(centre.rgb);
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.05, hi * 0.125)) {
    colour = centre;
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * texel;
  vec3 a = 0.5 * (texture(image, uv - dir * (1.0 / 6.0)).rgb +
                  texture(image, uv + dir * (1.0 / 6.0)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(image, uv - dir * 0.5).rgb +
                             texture(image, uv + dir * 0.5).rgb);
  float lb = luma(b);
  colour = vec4((lb < lo || lb > hi) ? a : b, centre.a);
}
)";

}  // namespace

CopyPrograms::CopyPrograms() = default;
CopyPrograms::~CopyPrograms() = default;

OffscreenTarget::OffscreenTarget(std::shared_ptr<CopyPrograms> programs)
    : programs_(programs ? std::move(programs) : std::make_shared<CopyPrograms>()) {}

OffscreenTarget::~OffscreenTarget() {
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (!framebuffer_) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
}

bool OffscreenTarget::resize(glm::ivec2 size) {
  // The framebuffer test lets a first call through even when its size equals the initial 0 x 0.
  if (size == size_ && framebuffer_) return false;
  size_ = size;
  GLint boundTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With no mipmaps, the default minifying filter would leave the texture incomplete; a top level
  // of 0 makes it complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  // The framebuffer stays bound on return, unlike the 2D texture, which is put back.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  return true;
}

void OffscreenTarget::blitTo(GLuint target, glm::ivec4 rect, bool smooth, bool filterEdges) {
  if (!vertexArray_) glGenVertexArrays(1, &vertexArray_);
  std::unique_ptr<GlProgram>& program = filterEdges ? programs_->filter : programs_->copy;
  if (!program) {
    program =
        std::make_unique<GlProgram>(kCopyVertex, filterEdges ? kFilterFragment : kCopyFragment,
                                    filterEdges ? "copy with edge filter" : "copy");
    program->use();
    glUniform1i(program->uniform("image"), 0);
    if (filterEdges) programs_->texelAt = program->uniform("texel");
  }
  // What the copy changes, to put back afterwards.
  GLint viewport[4], previous = 0, vertexArray = 0, unit = 0, texture = 0;
  GLboolean depthMask = GL_TRUE;
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  const GLenum switches[] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST};
  GLboolean was[4];
  for (int i = 0; i < 4; ++i) {
    was[i] = glIsEnabled(switches[i]);
    glDisable(switches[i]);
  }
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(rect.x, rect.y, rect.z, rect.w);
  glDepthMask(GL_FALSE);
  program->use();
  if (filterEdges) glUniform2f(programs_->texelAt, 1.0f / size_.x, 1.0f / size_.y);
  glBindVertexArray(vertexArray_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glActiveTexture(static_cast<GLenum>(unit));
  glBindVertexArray(static_cast<GLuint>(vertexArray));
  glUseProgram(static_cast<GLuint>(previous));
  glDepthMask(depthMask);
  for (int i = 0; i < 4; ++i)
    if (was[i]) glEnable(switches[i]);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace kb
