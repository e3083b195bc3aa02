#include "platform/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <memory>
#include <vector>

namespace kb {

namespace {

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

}  // namespace

TextCache::~TextCache() {
  for (auto& [key, line] : lines_) textures_.release(line.texture);
}

const TextLineTexture& TextCache::line(const std::string& text, float size, bool bold) {
  int px = FontLibrary::pixelSize(size);
  std::string key = std::to_string(px) + (bold ? 'b' : 'r') + '|' + text;
  auto it = lines_.find(key);
  if (it != lines_.end()) {
    it->second.lastUsedFrame = frame_;
    return it->second;
  }
  TextLineTexture entry;
  entry.lastUsedFrame = frame_;
  if (!text.empty()) {
    SurfacePtr rendered(TTF_RenderUTF8_Blended(fonts_.font(size, bold), text.c_str(),
                                               SDL_Color{255, 255, 255, 255}));
    SurfacePtr rgba(rendered ? SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0)
                             : nullptr);
    if (rgba && rgba->w > 0 && rgba->h > 0) {
      const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
      std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(rgba->h));
      SDL_LockSurface(rgba.get());
      for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
      }
      SDL_UnlockSurface(rgba.get());
      entry.texture = textures_.create(rgba->w, rgba->h, pixels,
                                       {.repeat = false, .smooth = true, .mipmaps = false});
      entry.size = {rgba->w, rgba->h};
    }
  }
  return lines_.emplace(std::move(key), entry).first->second;
}

void TextCache::endFrame(std::uint64_t keepFrames) {
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.lastUsedFrame > keepFrames) {
      textures_.release(it->second.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace kb
