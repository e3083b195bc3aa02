// Draws the 2D overlay (rectangles, images, text) in framebuffer pixels, origin top-left,
// batching consecutive items that share a texture and a clip rectangle.
#pragma once

#include "platform/render/gl_api.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/render_types.h"
#include "platform/render/text_cache.h"
#include "platform/render/texture_store.h"

namespace kb {

class OverlayPass {
 public:
  OverlayPass(TextureStore& textures, TextCache& text, FontLibrary& fonts);
  ~OverlayPass();
  OverlayPass(const OverlayPass&) = delete;
  OverlayPass& operator=(const OverlayPass&) = delete;

  // Returns the number of draw calls made.
  int draw(const std::vector<OverlayItem>& items, glm::ivec2 framebufferSize);

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec2 local;  // 0..1 across the item, y down, for fills
    glm::vec4 colour;
    glm::vec3 fill;  // method, amount, reversed
  };
  struct Batch {
    GLuint texture;
    std::optional<PixelRect> clip;
    GLint first;
    GLsizei count;
  };

  void addQuad(const PixelRect& rect, const glm::vec4& uvRect, const glm::vec4& colour,
               const OverlayFill& fill, GLuint texture, const std::optional<PixelRect>& clip,
               float rotation = 0.0f);
  void addRect(const OverlayRect& item);
  void addText(const OverlayText& item);
  void addLine(const std::string& text, const OverlayText& item, float y);
  void addDigits(const DigitAtlas& atlas, const std::string& text, const OverlayText& item,
                 float y);

  TextureStore& textures_;
  TextCache& text_;
  FontLibrary& fonts_;
  GlProgram program_;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  GLsizeiptr bufferBytes_ = 0;
  GLuint white_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace kb
