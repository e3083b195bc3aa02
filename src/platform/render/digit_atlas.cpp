/*
 * Renders a fixed set of characters once per pixel size and weight, lays the pictures in one row
 * of a texture, and records their positions and advances. Callers check a line with drawsLine,
 * fetch the texture and glyphs with atlas, and measure with width. The destructor hands textures
 * back to the store, which must therefore outlive this object.
 */
#include "platform/render/digit_atlas.h"

#include <SDL_ttf.h>

#include <cstring>
#include <vector>

namespace kb {

int DigitAtlas::width(const std::string& line) const {
  int w = 0;
  // The cast and mask keep the index within the 128 entries, even for a negative char.
  for (char c : line) w += glyphs[static_cast<unsigned char>(c) & 127].advance;
  return w;
}

DigitAtlases::~DigitAtlases() {
  for (auto& [key, atlas] : atlases_) textures_.release(atlas.texture);
}

bool DigitAtlases::drawsLine(const std::string& line) {
  if (line.empty()) return false;
  // strchr also finds the terminator of kCharacters, so a null character inside the line needs its
  // own check.
  for (char c : line)
    if (c == '\0' || !std::strchr(kCharacters, c)) return false;
  return true;
}

const DigitAtlas* DigitAtlases::atlas(float size, bool bold) {
  const auto key = std::pair{FontLibrary::pixelSize(size), bold};
  if (auto it = atlases_.find(key); it != atlases_.end())
    return it->second.texture != kNoTexture ? &it->second : nullptr;
  // The entry goes in before the texture exists, so a failed creation is remembered and not tried
  // again. A std::map never moves its entries, so returned pointers stay valid as sizes are added.
  DigitAtlas& atlas = atlases_[key];
  TTF_Font* font = fonts_.font(size, bold);
  // Each character rendered alone, white, side by side with a pixel between.
  struct Picture {
    RgbaImage image;
    char c = 0;
  };
  std::vector<Picture> pictures;
  int width = 0, height = TTF_FontHeight(font);
  for (const char* p = kCharacters; *p; ++p) {
    const char text[2] = {*p, '\0'};
    RgbaImage image = fonts_.renderLine(text, size, bold);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, static_cast<Uint32>(*p), &minx, &maxx, &miny, &maxy, &advance);
    // Stored even when the picture is empty, so such a character still moves the pen.
    atlas.glyphs[static_cast<unsigned char>(*p)].advance = advance;
    if (image.width > 0) {
      width += image.width + 1;
      height = std::max(height, image.height);
      pictures.push_back({std::move(image), *p});
    }
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 1)) *
                                       static_cast<std::size_t>(std::max(height, 1)) * 4,
                                   0);
  int x = 0;
  for (const Picture& p : pictures) {
    const RgbaImage& s = p.image;
    const std::size_t row = static_cast<std::size_t>(s.width) * 4;
    for (int y = 0; y < s.height; ++y)
      std::memcpy(pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4,
                  s.rgba.data() + row * static_cast<std::size_t>(y), row);
    // Pictures 10 and 8 wide make an atlas 20 wide with their gaps; the second starts at 11, so
    // its u runs from 0.55 to 0.95.
    DigitGlyph& g = atlas.glyphs[static_cast<unsigned char>(p.c)];
    g.width = s.width;
    g.u0 = static_cast<float>(x) / static_cast<float>(width);
    g.u1 = static_cast<float>(x + s.width) / static_cast<float>(width);
    x += s.width + 1;
  }
  atlas.height = height;
  if (width > 0)
    atlas.texture = textures_.create(width, height, pixels,
                                     {.repeat = false, .smooth = true, .mipmaps = false});
  return atlas.texture != kNoTexture ? &atlas : nullptr;
}

}  // namespace kb
