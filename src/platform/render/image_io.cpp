/*
 * Reads image files into tightly packed RGBA8 buffers and encodes such buffers as PNG, with
 * failures in either direction thrown as std::runtime_error carrying the path.
 */
#include "platform/render/image_io.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/checks/output_file.h"

namespace kb {

RgbaImage loadImage(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand or reduce the pixels to four channels; `channels` still receives
  // the file's own count, so it must not size the copy.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path.c_str(), &w, &h, &channels, 4),
                                                   stbi_image_free);
  if (!pixels) {
    throw std::runtime_error("cannot read image " + path + ": " + stbi_failure_reason());
  }
  RgbaImage image{w, h, {}};
  // Widened before multiplying, so the byte count is not computed in int.
  image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * h * 4);
  return image;
}

void writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
  // A longer buffer passes and its tail is ignored: 2 x 2 needs 16 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw std::runtime_error("cannot write " + path + ": pixel buffer does not match its size");
  }
  // Encoded in memory, then written through the checked writer: a full disk, a device or a
  // FIFO is an error, not a silent short file.
  std::string png;
  // Appends because stb may deliver the PNG in pieces.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
    throw std::runtime_error("cannot write " + path + ": the image could not be encoded");
  std::string error;
  if (!checks::writeWholeFile(path, png, error)) throw std::runtime_error(path + " " + error);
}

}  // namespace kb
