#include "platform/render/digit_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <vector>

namespace kb {

int DigitAtlas::width(const std::string& line) const {
  int w = 0;
  for (char c : line) w += glyphs[static_cast<unsigned char>(c) & 127].advance;
  return w;
}

DigitAtlases::~DigitAtlases() {
  for (auto& [key, atlas] : atlases_) textures_.release(atlas.texture);
}

bool DigitAtlases::drawsLine(const std::string& line) {
  if (line.empty()) return false;
  for (char c : line)
    if (c == '\0' || !std::strchr(kCharacters, c)) return false;
  return true;
}

const DigitAtlas* DigitAtlases::atlas(float size, bool bold) {
  const auto key = std::pair{FontLibrary::pixelSize(size), bold};
  if (auto it = atlases_.find(key); it != atlases_.end())
    return it->second.texture != kNoTexture ? &it->second : nullptr;
  DigitAtlas& atlas = atlases_[key];
  TTF_Font* font = fonts_.font(size, bold);
  // Each character rendered alone, white, side by side with a pixel between.
  struct Picture {
    SDL_Surface* surface = nullptr;
    char c = 0;
  };
  std::vector<Picture> pictures;
  int width = 0, height = TTF_FontHeight(font);
  for (const char* p = kCharacters; *p; ++p) {
    const char text[2] = {*p, '\0'};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, static_cast<Uint32>(*p), &minx, &maxx, &miny, &maxy, &advance);
    atlas.glyphs[static_cast<unsigned char>(*p)].advance = advance;
    if (rgba) {
      pictures.push_back({rgba, *p});
      width += rgba->w + 1;
      height = std::max(height, rgba->h);
    }
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 1)) *
                                       static_cast<std::size_t>(std::max(height, 1)) * 4,
                                   0);
  int x = 0;
  for (const Picture& p : pictures) {
    SDL_Surface* s = p.surface;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
      std::memcpy(pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4,
                  static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                  static_cast<std::size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    DigitGlyph& g = atlas.glyphs[static_cast<unsigned char>(p.c)];
    g.width = s->w;
    g.u0 = static_cast<float>(x) / static_cast<float>(width);
    g.u1 = static_cast<float>(x + s->w) / static_cast<float>(width);
    x += s->w + 1;
    SDL_FreeSurface(s);
  }
  atlas.height = height;
  if (width > 0)
    atlas.texture = textures_.create(width, height, pixels,
                                     {.repeat = false, .smooth = true, .mipmaps = false});
  return atlas.texture != kNoTexture ? &atlas : nullptr;
}

}  // namespace kb
