/*
 * Keeps text that was laid out or rendered lately, so unchanged text costs a lookup. lines()
 * caches line breaks and line() caches textures, both under a key from keyOf(), and each use
 * stamps the entry with the current frame. endFrame() drops entries unused for too long, so call
 * it once a frame and do not hold returned references across it.
 */
#include "platform/render/text_cache.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace kb {

TextCache::~TextCache() {
  for (auto& [key, line] : lines_) textures_.release(line.texture);
}

std::string& TextCache::keyOf(const std::string& text, int px, bool bold, float wrapWidth) {
  char head[48];
  // Size 18, bold, wrap 200 and "Hi" give "18b200|Hi". The width is rounded, so 200.2 and 200.4
  // share one layout.
  const int n = std::snprintf(head, sizeof head, "%d%c%d|", px, bold ? 'b' : 'r',
                              static_cast<int>(std::lround(wrapWidth)));
  key_.assign(head, static_cast<std::size_t>(n));
  key_.append(text);
  // The same string is refilled on each call, so a key is good only until the next one.
  return key_;
}

const std::vector<std::string>& TextCache::lines(const std::string& text, float size, bool bold,
                                                 float wrapWidth) {
  std::string& key = keyOf(text, FontLibrary::pixelSize(size), bold, wrapWidth);
  auto it = layouts_.find(key);
  if (it == layouts_.end())
    it = layouts_.emplace(key, Layout{fonts_.breakLines(text, size, bold, wrapWidth), 0}).first;
  it->second.lastUsedFrame = frame_;
  return it->second.lines;
}

const TextLineTexture& TextCache::line(const std::string& text, float size, bool bold) {
  const std::string& key = keyOf(text, FontLibrary::pixelSize(size), bold, 0.0f);
  auto it = lines_.find(key);
  if (it != lines_.end()) {
    it->second.lastUsedFrame = frame_;
    return it->second;
  }
  TextLineTexture entry;
  entry.lastUsedFrame = frame_;
  if (!text.empty()) {
    const RgbaImage image = fonts_.renderLine(text.c_str(), size, bold);
    if (image.width > 0) {
      entry.texture = textures_.create(image.width, image.height, image.rgba,
                                       {.repeat = false, .smooth = true, .mipmaps = false});
      entry.size = {image.width, image.height};
    }
  }
  // Text that yields no picture is stored too, with no texture, so it is not rendered again on
  // each frame.
  return lines_.emplace(key, entry).first->second;
}

void TextCache::endFrame(std::uint64_t keepFrames) {
  for (auto it = lines_.begin(); it != lines_.end();) {
    // With keepFrames 60, an entry last used in frame 100 goes at the end of frame 161.
    if (frame_ - it->second.lastUsedFrame > keepFrames) {
      textures_.release(it->second.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = layouts_.begin(); it != layouts_.end();) {
    if (frame_ - it->second.lastUsedFrame > keepFrames)
      it = layouts_.erase(it);
    else
      ++it;
  }
  // Advanced last, so entries used in this frame have age 0 above and survive even when keepFrames
  // is 0.
  ++frame_;
}

}  // namespace kb
