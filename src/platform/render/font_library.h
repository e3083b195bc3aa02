// Fonts by pixel size (SDL2_ttf), text measurement and line breaking. Needs no GL context,
// so headless interface layout measures text exactly as the real renderer draws it.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/image_io.h"

typedef struct _TTF_Font TTF_Font;

namespace kb {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FontPaths {
  std::string regular;
  std::string bold;
  // assets/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf under an asset directory.
  static FontPaths inAssets(const std::string& assetDir);
};

class FontLibrary {
 public:
  // Checks that both files open; throws FontError naming the file otherwise.
  explicit FontLibrary(FontPaths paths);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Sizes are rounded to whole pixels and kept within 1..512.
  static int pixelSize(float size);
  TTF_Font* font(float size, bool bold);
  int lineHeight(float size, bool bold);

  // Lines of `text` as drawn: split at '\n' and, when wrapWidth > 0, at spaces so each line
  // fits (a single word wider than wrapWidth keeps a line of its own).
  std::vector<std::string> breakLines(const std::string& text, float size, bool bold,
                                      float wrapWidth = 0.0f);
  // Width of the widest line and height of all lines, in pixels.
  glm::ivec2 measureText(const std::string& text, float size, bool bold = false,
                         float wrapWidth = 0.0f);
  int lineWidth(const std::string& line, float size, bool bold);
  // One line drawn in white on transparent (tinted when drawn); empty when nothing renders.
  RgbaImage renderLine(const char* line, float size, bool bold);

 private:
  struct CloseFont {
    void operator()(TTF_Font* font) const;
  };
  FontPaths paths_;
  std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, CloseFont>> fonts_;
};

}  // namespace kb
