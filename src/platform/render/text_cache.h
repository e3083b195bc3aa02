// Rendered lines of text kept as textures, so a frame of many unchanged labels costs no
// rasterising, and texts broken into lines, so an unchanged label is neither measured nor
// allocated for again. Entries unused for a while are dropped, so changing texts (timers) do not
// pile up.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/digit_atlas.h"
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
  TextCache(FontLibrary& fonts, TextureStore& textures)
      : fonts_(fonts), textures_(textures), digits_(fonts, textures) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The line drawn in white (tinted when drawn), rendered on first use.
  const TextLineTexture& line(const std::string& text, float size, bool bold);
  // `text` broken into the lines drawn (FontLibrary::breakLines), kept while it is used.
  const std::vector<std::string>& lines(const std::string& text, float size, bool bold,
                                        float wrapWidth);
  // Ages entries; those unused for `keepFrames` frames are released.
  void endFrame(std::uint64_t keepFrames = 120);
  std::size_t size() const { return lines_.size(); }
  // Lines of digits and signs are drawn from these instead of line() (see digit_atlas.h).
  DigitAtlases& digits() { return digits_; }

 private:
  FontLibrary& fonts_;
  TextureStore& textures_;
  struct Layout {
    std::vector<std::string> lines;
    std::uint64_t lastUsedFrame = 0;
  };
  // Keys are built in place in `key_`, so a lookup that hits allocates nothing.
  std::string& keyOf(const std::string& text, int px, bool bold, float wrapWidth);
  std::unordered_map<std::string, TextLineTexture> lines_;
  std::unordered_map<std::string, Layout> layouts_;
  std::string key_;
  std::uint64_t frame_ = 1;
  DigitAtlases digits_;
};

}  // namespace kb
