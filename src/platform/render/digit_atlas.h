// Numbers that change every frame (a countdown, a speed) drawn from one picture of their
// characters per font size, so a new value costs quads, not a new rendered line and texture.
// Only lines made wholly of these characters are drawn this way, always, so a number looks
// the same whether it changes or not.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/render/font_library.h"
#include "platform/render/texture_store.h"

namespace kb {

struct DigitGlyph {
  float u0 = 0, u1 = 0;  // across the atlas
  int width = 0;         // pixels of its picture
  int advance = 0;       // pixels the pen moves on
};

struct DigitAtlas {
  TextureId texture = kNoTexture;
  int height = 0;
  std::array<DigitGlyph, 128> glyphs{};
  // The line's width in pixels: its characters' advances.
  int width(const std::string& line) const;
};

class DigitAtlases {
 public:
  // With the metre sign, so a distance that counts down ("39 m") is a number like the others.
  static constexpr const char* kCharacters = "0123456789:.,-+/% m";

  DigitAtlases(FontLibrary& fonts, TextureStore& textures) : fonts_(fonts), textures_(textures) {}
  ~DigitAtlases();
  DigitAtlases(const DigitAtlases&) = delete;
  DigitAtlases& operator=(const DigitAtlases&) = delete;

  // True for a non-empty line of kCharacters only.
  static bool drawsLine(const std::string& line);
  // The atlas of this size, made on first use; null when it cannot be made.
  const DigitAtlas* atlas(float size, bool bold);

 private:
  FontLibrary& fonts_;
  TextureStore& textures_;
  std::map<std::pair<int, bool>, DigitAtlas> atlases_;
};

}  // namespace kb
