// Rendered lines of text kept as textures, so a frame of many unchanged labels costs no
// rasterising. Lines unused for a while are dropped, so changing texts (timers) do not pile up.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>

#include "platform/render/font_library.h"
#include "platform/render/texture_store.h"

namespace kb {

struct TextLineTexture {
  TextureId texture = kNoTexture;  // none for empty lines
  glm::ivec2 size{0};
  std::uint64_t lastUsedFrame = 0;
};

class TextCache {
 public:
  TextCache(FontLibrary& fonts, TextureStore& textures) : fonts_(fonts), textures_(textures) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The line drawn in white (tinted when drawn), rendered on first use.
  const TextLineTexture& line(const std::string& text, float size, bool bold);
  // Ages entries; those unused for `keepFrames` frames are released.
  void endFrame(std::uint64_t keepFrames = 120);
  std::size_t size() const { return lines_.size(); }

 private:
  FontLibrary& fonts_;
  TextureStore& textures_;
  std::unordered_map<std::string, TextLineTexture> lines_;
  std::uint64_t frame_ = 1;
};

}  // namespace kb
