/*
 * Turns a scene's JSON value into a Sprite and fills in the picture's pixel size from its PNG when
 * the scene gives none.
 */
#include "platform/render/sprite.h"

#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace kb {

glm::vec2 imageFileSize(const std::filesystem::path& file) {
  // stbi_info reads the dimensions from the image's header without decoding its pixels.
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(file.string().c_str(), &w, &h, &channels)) return glm::vec2(0.0f);
  return {static_cast<float>(w), static_cast<float>(h)};
}

ReadResult FieldTraits<Sprite>::read(Sprite& out, const json& j, LoadContext& ctx) {
  // Resetting first means a null value gives the empty sprite, and keys left out keep their
  // defaults rather than old values.
  out = Sprite{};
  if (j.is_null()) return std::nullopt;
  bool sized = false;
  if (j.is_string()) {
    out.name = j.get<std::string>();
  } else if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      if (key == "name") {
        if (!value.is_string())
          return fieldError("a sprite's name must be a string, got " + jsonKind(value));
        out.name = value.get<std::string>();
      } else if (key == "size") {
        if (auto err = FieldTraits<glm::vec2>::read(out.size, value, ctx)) return err;
        // Even an explicit [0, 0] counts as sized, so the file is not consulted.
        sized = true;
      } else if (key == "color") {
        if (auto err = FieldTraits<Color>::read(out.color, value, ctx)) return err;
      } else {
        return fieldError("unknown key \"" + key + "\" of a sprite (name, size, color)");
      }
    }
  } else {
    return fieldError("expected a sprite name or {\"name\", \"size\", \"color\"}, got " +
                      jsonKind(j));
  }
  if (!sized && !out.name.empty()) {
    std::filesystem::path root = "assets";
    if (Engine* e = ctx.engine()) root = e->service<AssetDirectory>().root;
    const auto file = root / "sprites" / (out.name + ".png");
    // With an error code, exists() reports failure as false instead of throwing; the size then
    // stays 0x0 and reading still succeeds.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) out.size = imageFileSize(file);
  }
  return std::nullopt;
}

}  // namespace kb
