/*
 * Turns mesh, texture and sprite names into renderer ids, creating each resource on first request
 * and answering from a map afterwards. Texture names are tried as a palette, then as an image made
 * in code, and last as a PNG file under the asset directory; sprites go straight to their files.
 * Failures are logged and replaced by a box or the missing-texture image. The replacement is
 * remembered under the name as well, so an error is logged once and not every frame.
 */
#include "platform/render/render_resources.h"

#include <fstream>

#include "platform/core/log.h"
#include "platform/render/material_images.h"
#include "platform/render/procedural_images.h"

namespace kb {

namespace {

// Asphalt with a dashed white centre line running along V, for road strips.
RgbaImage roadImage() {
  const int w = 64, h = 128;
  RgbaImage img = solidImage(w, h, {0.23f, 0.24f, 0.26f, 1.0f});
  for (int y = 0; y < h; ++y) {
    // Rows 0 to 35 and 64 to 99 are painted. The height of 128 holds two whole periods, so the
    // dashes continue evenly where the texture repeats.
    const bool dash = (y % 64) < 36;
    for (int x = 0; x < w; ++x) {
      // The dash covers columns 30 to 33, the middle of 64. The edge lines cover columns 0 to 2
      // and 61 to 63 and run unbroken.
      const bool centre = dash && x >= 30 && x < 34;
      const bool edge = x < 3 || x >= w - 3;
      if (!centre && !edge) continue;
      std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * w + x) * 4)];
      // The alpha byte is left as solidImage() set it, opaque.
      p[0] = p[1] = p[2] = centre ? 235 : 200;
    }
  }
  return img;
}

std::optional<RgbaImage> proceduralImage(const std::string& name) {
  if (name == "checker")
    return checkerImage(64, 64, 16, {0.93f, 0.93f, 0.93f, 1}, {0.62f, 0.64f, 0.66f, 1});
  if (name == "stripes")
    return stripeImage(64, 64, 32, 16, {0.95f, 0.95f, 0.95f, 1}, {0.23f, 0.24f, 0.26f, 1});
  if (name == "road") return roadImage();
  return materialImage(name);
}

}  // namespace

// The validator asks for every textured object: answered from the names, no image is made.
bool isMadeInCode(const std::string& textureName) {
  // These three names repeat the ones in proceduralImage(); a name added there has to be added
  // here as well.
  return textureName == "checker" || textureName == "stripes" || textureName == "road" ||
         isMaterialImage(textureName) || paletteImage(textureName).has_value();
}

RenderResources::RenderResources(Renderer& renderer, std::filesystem::path assetDir, Log& log)
    : renderer_(renderer), assetDir_(std::move(assetDir)), log_(log) {}

MeshId RenderResources::mesh(PrimitiveMesh mesh) const {
  // The cast goes by number, so PrimitiveMesh and Primitive must give the same shape the same
  // value.
  return renderer_.primitive(static_cast<Primitive>(mesh));
}

MeshId RenderResources::namedMesh(const std::string& name, const MeshData* data) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  // The box is chosen first, so both a null data pointer and an upload that throws leave a usable
  // id.
  MeshId id = renderer_.primitive(Primitive::Box);
  if (!data) {
    log_.error("mesh \"" + name + "\" is not registered; drawn as a box");
  } else {
    try {
      id = renderer_.uploadMesh(*data);
    } catch (const std::exception& e) {
      log_.error("mesh \"" + name + "\" is drawn as a box: " + e.what());
    }
  }
  // The first answer for a name stands: later calls return it without looking at data.
  meshes_[name] = id;
  return id;
}

TextureId RenderResources::texture(const std::string& name) {
  if (name.empty()) return kNoTexture;
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (auto img = paletteImage(name)) {
    // Sampled swatch by swatch: filtering or mip-maps would blend neighbouring swatches.
    return textures_[name] = renderer_.createTexture(img->width, img->height, img->rgba,
                                                     {.smooth = false, .mipmaps = false});
  }
  if (auto img = proceduralImage(name)) {
    const TextureId id = renderer_.createTexture(img->width, img->height, img->rgba);  // mip-mapped
    textures_[name] = id;
    return id;
  }
  // Names that are not made in code end here, with default texture options; load() supplies an id
  // even when the file is unusable.
  return textures_[name] = load(name, assetDir_ / "textures" / (name + ".png"), {});
}

TextureId RenderResources::sprite(const std::string& name) {
  if (name.empty()) return kNoTexture;
  // Looked up by the name itself: the interface asks for its pictures every frame.
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  TextureOptions options;
  // Without repeating, filtering at a picture's border does not mix in pixels from the opposite
  // side.
  options.repeat = false;
  // The prefix only marks the name as a sprite in the log message; the map key is the plain name.
  return sprites_[name] = load("sprite:" + name, assetDir_ / "sprites" / (name + ".png"), options);
}

namespace {

// Our images are PNG files; anything else under that name is refused before decoding.
void requirePng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  char head[8] = {};
  in.read(head, sizeof head);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The count is checked first, so a file shorter than eight bytes is refused too. The exception
  // is caught in load().
  if (in.gcount() != 8 || !std::equal(head, head + 8, reinterpret_cast<const char*>(kSignature)))
    throw std::runtime_error(file.string() + " is not a PNG image");
}

}  // namespace

// Exceptions from the signature check or the renderer end here as a log line and the shared
// checker image, so callers need no error handling. The key serves only the message; storing the
// id is left to the caller.
TextureId RenderResources::load(const std::string& key, const std::filesystem::path& file,
                                const TextureOptions& options) {
  TextureId id = kNoTexture;
  try {
    requirePng(file);
    id = renderer_.loadTexture(file.string(), options);
  } catch (const std::exception& e) {
    log_.error(std::string("texture \"") + key + "\" shows a checker: " + e.what());
    id = missing();
  }
  return id;
}

TextureId RenderResources::missing() {
  // Made at the first failure and then shared by all names that fail, so many missing files cost
  // one texture.
  if (missing_ == kNoTexture) {
    const RgbaImage img = missingTextureImage();
    missing_ = renderer_.createTexture(img.width, img.height, img.rgba);
  }
  return missing_;
}

}  // namespace kb
