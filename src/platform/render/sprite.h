// A picture as a designer-set field: its name, its own size in pixels and a tint.
//
// A scene gives either "name" or {"name": "car", "size": [w, h], "color": "#RRGGBB"}. Without a
// size the picture's own size comes from assets/sprites/<name>.png when that file exists.
#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/color.h"
#include "platform/core/field_traits.h"

namespace kb {

struct Sprite {
  std::string name;
  glm::vec2 size{0.0f};
  Color color;
  bool empty() const { return name.empty(); }
  bool operator==(const Sprite&) const = default;
};

// Where the game's content lives; the application points it at its assets folder.
struct AssetDirectory {
  std::filesystem::path root = "assets";
};

// The pixel size of an image file, or 0x0 when it cannot be read.
glm::vec2 imageFileSize(const std::filesystem::path& file);

template <>
struct FieldTraits<Sprite> {
  static std::string name() { return "sprite"; }
  static ReadResult read(Sprite& out, const json& j, LoadContext& ctx);
  static void copy(const Sprite& from, Sprite& to, const CloneMap&) { to = from; }
};

}  // namespace kb
