// GPU textures keyed by TextureId: from image files or from RGBA buffers made in code.
#pragma once

#include "platform/render/gl_api.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/render_types.h"

namespace kb {

struct TextureOptions {
  bool repeat = true;   // wrap UVs outside 0..1 (scrolling road markings); else clamp
  bool smooth = true;   // linear filtering; false keeps hard pixel edges
  bool mipmaps = true;  // for textures seen at a distance
};

class TextureStore {
 public:
  TextureStore() = default;
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // Throws std::runtime_error naming the file when it cannot be read.
  TextureId load(const std::string& path, const TextureOptions& options = {});
  // rgba rows top to bottom (as images are stored); the image shows upright on meshes
  // and overlay rectangles (V = 0 is its bottom row).
  TextureId create(int width, int height, const std::vector<std::uint8_t>& rgba,
                   const TextureOptions& options = {});
  // Replaces the pixels of a texture of the same size.
  void update(TextureId id, const std::vector<std::uint8_t>& rgba);
  void release(TextureId id);
  glm::ivec2 size(TextureId id) const;
  // The GL name, or 0 for unknown ids.
  GLuint glName(TextureId id) const;
  std::size_t count() const { return textures_.size(); }
  // Anisotropic filtering of mip-mapped textures made from now on, where the driver has it.
  void setAnisotropy(int samples) { anisotropy_ = samples; }

 private:
  struct Entry {
    GLuint name = 0;
    int width = 0;
    int height = 0;
    bool mipmaps = false;
  };
  std::unordered_map<TextureId, Entry> textures_;
  TextureId next_ = 1;
  int anisotropy_ = 4;
};

}  // namespace kb
