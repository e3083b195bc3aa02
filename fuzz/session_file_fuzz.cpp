// Feeds arbitrary bytes to the session reader as the text of a session file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/session_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  kb::parseSession(std::string(reinterpret_cast<const char*>(data), size), &error);
  return 0;
}
