/*
 * Opens fonts through SDL_ttf and turns text into line breaks, pixel sizes and RGBA images.
 * Measuring and rendering both fetch their handle from font(), which opens a file once per rounded
 * size and weight and keeps it in fonts_, so both work from the same font. measureText() first
 * runs breakLines() and then measures the lines it returns. Even a measurement can add to fonts_,
 * and nothing here locks it, so calls on one library must not overlap across threads.
 */
#include "platform/render/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kb {

FontPaths FontPaths::inAssets(const std::string& assetDir) {
  return {assetDir + "/fonts/DejaVuSans.ttf", assetDir + "/fonts/DejaVuSans-Bold.ttf"};
}

void FontLibrary::CloseFont::operator()(TTF_Font* font) const {
  TTF_CloseFont(font);
}

FontLibrary::FontLibrary(FontPaths paths) : paths_(std::move(paths)) {
  // TTF_Init is reference counted, so several libraries can live side by side.
  if (TTF_Init() != 0) throw FontError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  // Opening both weights now makes a missing file fail here instead of at the first text drawn.
  // The two handles stay cached for later calls.
  try {
    font(16, false);
    font(16, true);
  } catch (...) {
    // The destructor does not run when a constructor throws, so its work is repeated here. Fonts
    // must close before TTF_Quit, while the library is still up.
    fonts_.clear();
    TTF_Quit();
    throw;
  }
}

FontLibrary::~FontLibrary() {
  // Members are destroyed after this body, which would close the fonts after TTF_Quit, so the map
  // is emptied first.
  fonts_.clear();
  TTF_Quit();
}

int FontLibrary::pixelSize(float size) {
  // Halves round away from zero: 15.5 gives 16, 0.2 gives 1 through the lower bound, and 900 gives
  // 512.
  return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

// The map owns the returned handle, so callers must not close it, and it is valid only while this
// library lives. Sizes 15.6 and 16.2 share the entry for 16. A failed open throws before anything
// is stored, so a later call tries the file again.
TTF_Font* FontLibrary::font(float size, bool bold) {
  auto key = std::pair{pixelSize(size), bold};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const std::string& path = bold ? paths_.bold : paths_.regular;
  TTF_Font* opened = TTF_OpenFont(path.c_str(), key.first);
  if (!opened) throw FontError("cannot open font " + path + ": " + TTF_GetError());
  TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
  fonts_.emplace(key, std::unique_ptr<TTF_Font, CloseFont>(opened));
  return opened;
}

int FontLibrary::lineHeight(float size, bool bold) {
  // This is the distance from one baseline to the next, not the height of any glyph.
  return TTF_FontLineSkip(font(size, bold));
}

int FontLibrary::lineWidth(const std::string& line, float size, bool bold) {
  if (line.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font(size, bold), line.c_str(), &w, &h);
  return w;
}

// Greedy wrapping. Each word is measured once, and a line's width is taken as the sum of its
// words and spaces; only a sum within a few pixels of the limit is checked by measuring the
// joined line, as each word's width is rounded and kerning across a space can move it too.
// Measuring every longer candidate line instead cost most of the first frame's text work.
std::vector<std::string> FontLibrary::breakLines(const std::string& text, float size, bool bold,
                                                 float wrapWidth) {
  // Pixels a word's measure may be off by; a glyph's overhang grows with the size.
  const float slackPerWord = 2.0f + 0.1f * static_cast<float>(pixelSize(size));
  // Without wrapping the space is not needed, so no font is opened for it.
  const float space = wrapWidth > 0.0f ? static_cast<float>(lineWidth(" ", size, bold)) : 0.0f;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each newline ends a paragraph, so "a\n" gives "a" and an empty line, and empty text gives one
  // empty line.
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string paragraph =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (wrapWidth <= 0.0f) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      float width = 0.0f;
      int words = 0;
      // Two spaces in a row yield an empty word of width 0, which still adds its space, so runs of
      // spaces survive inside a line. The space at which a line breaks is dropped.
      for (std::size_t pos = 0;;) {
        const std::size_t gap = paragraph.find(' ', pos);
        const std::string word =
            paragraph.substr(pos, gap == std::string::npos ? std::string::npos : gap - pos);
        const float wordWidth = static_cast<float>(lineWidth(word, size, bold));
        const float joined = width + space + wordWidth;
        const auto fits = [&] {
          // At size 16 slackPerWord is 3.6, so adding a second word has a slack of 7.2. With a
          // limit of 200, a sum up to 192.8 fits and one above 207.2 does not; only sums between
          // them cost a measurement.
          const float slack = slackPerWord * static_cast<float>(words + 1);
          if (joined <= wrapWidth - slack) return true;
          return joined <= wrapWidth + slack &&
                 static_cast<float>(lineWidth(line + " " + word, size, bold)) <= wrapWidth;
        };
        if (pos == 0) {
          line = word;
          width = wordWidth;
          words = 1;
        } else if (fits()) {
          line += ' ';
          line += word;
          // The sum is kept even if the joined line was just measured, so its error grows with
          // each word. That is why the slack is multiplied by the word count.
          width = joined;
          ++words;
        } else {
          lines.push_back(std::move(line));
          line = word;
          width = wordWidth;
          words = 1;
        }
        if (gap == std::string::npos) break;
        pos = gap + 1;
      }
      // Pushed even when empty, so blank paragraphs keep their height.
      lines.push_back(std::move(line));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

RgbaImage FontLibrary::renderLine(const char* line, float size, bool bold) {
  RgbaImage image;
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(font(size, bold), line, SDL_Color{255, 255, 255, 255});
  // RGBA32 means R, G, B, A in byte order on any platform, which is the layout RgbaImage holds.
  SDL_Surface* rgba =
      rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(rendered);
  if (rgba && rgba->w > 0 && rgba->h > 0) {
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because a surface's pitch may be larger than its width times
    // 4, while the image is tightly packed.
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                  static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return image;
}

glm::ivec2 FontLibrary::measureText(const std::string& text, float size, bool bold,
                                    float wrapWidth) {
  if (text.empty()) return {0, 0};
  std::vector<std::string> lines = breakLines(text, size, bold, wrapWidth);
  int width = 0;
  // Lines are measured again, as the widths summed in breakLines() are only estimates.
  for (const std::string& line : lines) width = std::max(width, lineWidth(line, size, bold));
  return {width, lineHeight(size, bold) * static_cast<int>(lines.size())};
}

}  // namespace kb
