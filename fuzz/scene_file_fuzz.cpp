// Feeds arbitrary bytes to the scene-file loader as the text of a scene file. The loader must
// give a scene or one message, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scenefile/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kb::buildSceneText(text, "fuzz.json", nullptr);
  return 0;
}
