/*
 * Turns a frame's list of overlay items into textured, coloured triangles and draws them with one
 * shader. draw() first sends each rectangle through addRect() and each text through addText(),
 * addLine() and perhaps addDigits(); these paths meet in addQuad(), which appends six vertices and
 * either extends the last batch or opens a new one. Then the vertices are uploaded in one go and
 * each batch becomes one draw call. Items are painted in list order, later ones on top, so batches
 * must not be reordered. Needs a current GL context from construction to destruction.
 */
#include "platform/render/overlay_pass.h"
#include "platform/render/gl_vertex.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

namespace kb {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec3 aFill;
uniform mat4 uProjection;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColour;
flat out vec3 vFill;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColour = aColour;
  vFill = aFill;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// For a partial fill, t runs from 0 to 1 along the fill's direction and pixels at or past the
// amount are dropped. Method 1 with amount 0.25 keeps the left quarter, or the right quarter when
// reversed; method 2 fills from the bottom up, or from the top down when reversed; method 3 sweeps
// clockwise from the top, so 0.25 keeps the top-right quarter of a square. Method 0 skips the
// test. The 0.5 added to the method guards the cast to int against a value just below a whole
// number.
const char* kFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColour;
flat in vec3 vFill;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  bool reversed = vFill.z > 0.5;
  float t = 0.0;
  if (method == 1) {
    t = reversed ? 1.0 - vLocal.x : vLocal.x;
  } else if (method == 2) {
    t = reversed ? vLocal.y : 1.0 - vLocal.y;
  } else if (method == 3) {
    vec2 d = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
    float a = atan(d.x, d.y);  // 0 at the top, growing clockwise
    if (a < 0.0) a += 6.28318530718;
    t = a / 6.28318530718;
    if (reversed) t = 1.0 - t;
  }
  if (method != 0 && t >= amount) discard;
  fragColour = texture(uTexture, vUv) * vColour;
}
)";

// Two absent clips count as equal. Coordinates are compared exactly, so clips that differ by a
// fraction of a pixel still split a batch.
bool sameClip(const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

}  // namespace

OverlayPass::OverlayPass(TextureStore& textures, TextCache& text, FontLibrary& fonts)
    : textures_(textures), text_(text), fonts_(fonts), program_(kVertex, kFragment) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The first argument is the attribute's location in kVertex, the second its number of floats. A
  // change to Vertex has to be matched both here and in the shader.
  floatAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
  floatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
  floatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, local));
  floatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, colour));
  floatAttribute(4, 3, sizeof(Vertex), offsetof(Vertex, fill));
  glBindVertexArray(0);

  // One white pixel stands in for the texture of plain rectangles: multiplied by the vertex colour
  // it gives that colour, so untextured items need no shader of their own.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

OverlayPass::~OverlayPass() {
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void OverlayPass::addQuad(const PixelRect& r, const glm::vec4& uvRect, const glm::vec4& colour,
                          const OverlayFill& fill, GLuint texture,
                          const std::optional<PixelRect>& clip, float rotation) {
  // Nothing would be visible, so no vertices are added and the current batch is not split by an
  // item that cannot be seen.
  if (r.w <= 0.0f || r.h <= 0.0f) return;
  if (fill.method != FillMethod::None && fill.amount <= 0.0f) return;
  glm::vec3 f(static_cast<float>(fill.method), fill.amount, fill.reversed ? 1.0f : 0.0f);
  // uvRect is u, v of the bottom-left corner plus size; V runs up, screen y runs down.
  float u0 = uvRect.x, u1 = uvRect.x + uvRect.z;
  // With uvRect {0, 0.5, 1, 0.5}, the upper half of a texture, vTop is 1 and vBottom 0.5, and the
  // screen's top edge gets 1.
  float vTop = uvRect.y + uvRect.w, vBottom = uvRect.y;
  Vertex tl{{r.x, r.y}, {u0, vTop}, {0, 0}, colour, f};
  Vertex tr{{r.x + r.w, r.y}, {u1, vTop}, {1, 0}, colour, f};
  Vertex bl{{r.x, r.y + r.h}, {u0, vBottom}, {0, 1}, colour, f};
  Vertex br{{r.x + r.w, r.y + r.h}, {u1, vBottom}, {1, 1}, colour, f};
  if (rotation != 0.0f) {
    // y runs down, so this turns clockwise on screen.
    const glm::vec2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    // The corners turn in pixel space around the centre while uv and local stay with their
    // corners, so the picture and its fill turn along. At 90 degrees, a corner straight above the
    // centre moves to its right.
    const float a = glm::radians(rotation), c = std::cos(a), s = std::sin(a);
    for (Vertex* v : {&tl, &tr, &bl, &br}) {
      const glm::vec2 d = v->position - centre;
      v->position = centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
  }
  GLint first = static_cast<GLint>(vertices_.size());
  // Two triangles that share the diagonal from top-left to bottom-right, written out in full as
  // there is no index buffer.
  for (const Vertex& v : {tl, bl, br, tl, br, tr}) vertices_.push_back(v);
  // Only the last batch may grow: joining an earlier one would draw this quad beneath items that
  // came before it, and its vertices would not be contiguous with that batch's.
  if (!batches_.empty() && batches_.back().texture == texture &&
      sameClip(batches_.back().clip, clip)) {
    batches_.back().count += 6;
  } else {
    batches_.push_back({texture, clip, first, 6});
  }
}

void OverlayPass::addRect(const OverlayRect& item) {
  GLuint texture = item.texture != kNoTexture ? textures_.glName(item.texture) : white_;
  // A texture whose GL name is 0 is drawn as a plain rectangle in the item's colour.
  if (texture == 0) texture = white_;
  addQuad(item.rect, item.uvRect, item.colour, item.fill, texture, item.clip, item.rotation);
}

void OverlayPass::addText(const OverlayText& item) {
  if (item.text.empty() || item.colour.a <= 0.0f) return;
  // A line that does not wrap is its own layout: nothing to look up or keep, which matters for
  // a countdown that changes every frame.
  bool single = item.text.find('\n') == std::string::npos;
  // Wrapping text can still skip the line lookup when it can be drawn from the digit atlas and its
  // width fits the rectangle.
  if (single && item.wrap) {
    const DigitAtlas* digits = DigitAtlases::drawsLine(item.text)
                                   ? text_.digits().atlas(item.fontSize, item.bold)
                                   : nullptr;
    single = digits && static_cast<float>(digits->width(item.text)) <= item.rect.w;
  }
  const std::string* lines = &item.text;
  std::size_t count = 1;
  if (!single) {
    const auto& broken = text_.lines(item.text, item.fontSize, item.bold, item.wrap ? item.rect.w : 0);
    lines = broken.data();
    count = broken.size();
  }
  const float lineHeight = static_cast<float>(fonts_.lineHeight(item.fontSize, item.bold));
  const float total = lineHeight * static_cast<float>(count);
  float y = item.rect.y;
  // Two lines of 20 pixels in a rectangle 100 high: total is 40, so the text starts 30 down for
  // Middle and 60 down for Bottom. Text taller than its rectangle gets a negative offset and
  // starts above it.
  if (item.vAlign == VAlign::Middle) y += (item.rect.h - total) * 0.5f;
  if (item.vAlign == VAlign::Bottom) y += item.rect.h - total;
  for (std::size_t i = 0; i < count; ++i, y += lineHeight) addLine(lines[i], item, y);
}

void OverlayPass::addLine(const std::string& text, const OverlayText& item, float y) {
  // Digit lines are put together from glyphs in a shared atlas, so a changing number needs no
  // texture per value. Without an atlas for this size, the line is drawn from its own texture like
  // other text.
  if (DigitAtlases::drawsLine(text)) {
    if (const DigitAtlas* atlas = text_.digits().atlas(item.fontSize, item.bold)) {
      addDigits(*atlas, text, item, y);
      return;
    }
  }
  const TextLineTexture& line = text_.line(text, item.fontSize, item.bold);
  if (line.texture == kNoTexture) return;
  float w = static_cast<float>(line.size.x);
  float x = item.rect.x;
  if (item.hAlign == HAlign::Centre) x += (item.rect.w - w) * 0.5f;
  if (item.hAlign == HAlign::Right) x += item.rect.w - w;
  // Whole pixels keep glyph edges crisp.
  PixelRect r{std::round(x), std::round(y), w, static_cast<float>(line.size.y)};
  addQuad(r, {0, 0, 1, 1}, item.colour, {}, textures_.glName(line.texture), item.clip);
}

void OverlayPass::addDigits(const DigitAtlas& atlas, const std::string& text,
                            const OverlayText& item, float y) {
  const float w = static_cast<float>(atlas.width(text));
  float x = item.rect.x;
  if (item.hAlign == HAlign::Centre) x += (item.rect.w - w) * 0.5f;
  if (item.hAlign == HAlign::Right) x += item.rect.w - w;
  // The start is rounded after alignment, for the same crispness as whole-line textures.
  x = std::round(x);
  const GLuint texture = textures_.glName(atlas.texture);
  for (char c : text) {
    // The mask keeps the index within 0 to 127, whatever byte the text holds.
    const DigitGlyph& g = atlas.glyphs[static_cast<unsigned char>(c) & 127];
    // Spaces and glyphs without width add no quad but still move x on by their advance.
    if (g.width > 0 && c != ' ')
      addQuad({x, std::round(y), static_cast<float>(g.width), static_cast<float>(atlas.height)},
              {g.u0, 0.0f, g.u1 - g.u0, 1.0f}, item.colour, {}, texture, item.clip);
    x += static_cast<float>(g.advance);
  }
}

int OverlayPass::draw(const std::vector<OverlayItem>& items, glm::ivec2 framebufferSize) {
  vertices_.clear();
  batches_.clear();
  for (const OverlayItem& item : items) {
    if (const auto* rect = std::get_if<OverlayRect>(&item)) addRect(*rect);
    if (const auto* text = std::get_if<OverlayText>(&item)) addText(*text);
  }
  // With nothing to draw, the GL state is left untouched. Otherwise depth testing and culling stay
  // off and blending stays on after the call.
  if (batches_.empty()) return 0;

  glViewport(0, 0, framebufferSize.x, framebufferSize.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that drawing over an opaque target keeps it opaque: source alpha
  // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  // Bottom and top are swapped, which puts y = 0 at the top of the screen.
  glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(framebufferSize.x),
                                    static_cast<float>(framebufferSize.y), 0.0f);
  glUniformMatrix4fv(program_.uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(program_.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The buffer keeps its storage and only grows: giving it new storage every frame makes the
  // driver allocate every frame.
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  if (bytes > bufferBytes_) {
    // Twice the need leaves room for growth: 40,000 bytes make a buffer of 80,000, while 10,000
    // get the minimum of 65,536.
    bufferBytes_ = std::max<GLsizeiptr>(bytes * 2, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, bufferBytes_, nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  for (const Batch& batch : batches_) {
    if (batch.clip) {
      const PixelRect& c = *batch.clip;
      glEnable(GL_SCISSOR_TEST);
      // Rounded outwards, so partly covered pixels stay visible: x 10.4 with width 20.2 becomes 10
      // to 31.
      int x0 = static_cast<int>(std::floor(c.x));
      int y0 = static_cast<int>(std::floor(c.y));
      int x1 = static_cast<int>(std::ceil(c.x + c.w));
      int y1 = static_cast<int>(std::ceil(c.y + c.h));
      // Scissor rectangles count y from the bottom. In a framebuffer 600 high, a clip from y 100
      // to 150 starts at 450 and is 50 high. An inverted clip gets size 0, since a negative size
      // is a GL error.
      glScissor(x0, framebufferSize.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
  }
  // Left on, the last clip would also limit later draws and clears.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  return static_cast<int>(batches_.size());
}

}  // namespace kb
