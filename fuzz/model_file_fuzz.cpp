// Feeds arbitrary bytes to the glTF loader as a model file (.glb or .gltf). The loader must
// give a model or one line, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/model/gltf_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::parseModel(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.glb");
  return 0;
}
