/*
 * Owns GL textures behind ids of its own: load() decodes a file and hands its pixels to create(),
 * which uploads them, and update() later replaces them in place. Both uploads check the buffer's
 * length and flip the rows first. The calls that touch GL need the context current, the destructor
 * included, and leave the texture they uploaded bound.
 */
#include "platform/render/texture_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/render/image_io.h"

namespace kb {

namespace {

// Images come top row first; GL puts the first row at V = 0, and our meshes have V up.
std::vector<std::uint8_t> bottomUp(int width, int height, const std::vector<std::uint8_t>& rgba) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> out(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With a height of 3, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    std::memcpy(out.data() + row * static_cast<std::size_t>(height - 1 - y),
                rgba.data() + row * static_cast<std::size_t>(y), row);
  }
  return out;
}

}  // namespace

TextureStore::~TextureStore() {
  for (auto& [id, entry] : textures_) glDeleteTextures(1, &entry.name);
}

TextureId TextureStore::load(const std::string& path, const TextureOptions& options) {
  RgbaImage image = loadImage(path);
  return create(image.width, image.height, image.rgba, options);
}

TextureId TextureStore::create(int width, int height, const std::vector<std::uint8_t>& rgba,
                               const TextureOptions& options) {
  // Widening before multiplying keeps large sizes from overflowing int. A longer buffer is
  // accepted and its excess ignored.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw std::invalid_argument("texture pixels do not match its size");
  }
  Entry entry{0, width, height, options.mipmaps};
  glGenTextures(1, &entry.name);
  glBindTexture(GL_TEXTURE_2D, entry.name);
  // Rows are tightly packed; a wider alignment left set elsewhere, such as 8, would skew images of
  // odd width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               bottomUp(width, height, rgba).data());
  GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = options.smooth ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter expects mipmaps, and a texture without them would be incomplete,
  // so the plain filter is set instead.
  GLint min = options.mipmaps
                  ? (options.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                  : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  if (options.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    if (anisotropy_ > 1 && glHasExtension("GL_EXT_texture_filter_anisotropic")) {
      GLfloat most = 1.0f;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
      // Capped at the driver's limit: 4 asked for where it allows 2 gives 2.
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                      std::min(most, static_cast<GLfloat>(anisotropy_)));
    }
  }
  // Ids count up and are not reused after release(), so a stale id finds nothing instead of
  // another texture.
  TextureId id = next_++;
  textures_.emplace(id, entry);
  return id;
}

void TextureStore::update(TextureId id, const std::vector<std::uint8_t>& rgba) {
  auto it = textures_.find(id);
  if (it == textures_.end()) throw std::invalid_argument("unknown texture");
  const Entry& e = it->second;
  if (rgba.size() < static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4) {
    throw std::invalid_argument("texture pixels do not match its size");
  }
  glBindTexture(GL_TEXTURE_2D, e.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  bottomUp(e.width, e.height, rgba).data());
  // Without this the smaller levels would still show the old picture at a distance.
  if (e.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void TextureStore::release(TextureId id) {
  auto it = textures_.find(id);
  // Unknown or already released ids are ignored here, whereas update() throws for them.
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.name);
  textures_.erase(it);
}

glm::ivec2 TextureStore::size(TextureId id) const {
  auto it = textures_.find(id);
  // Unknown ids give 0x0.
  return it == textures_.end() ? glm::ivec2(0) : glm::ivec2(it->second.width, it->second.height);
}

GLuint TextureStore::glName(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? 0 : it->second.name;
}

}  // namespace kb
