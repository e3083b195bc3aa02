// Changes to the saved settings that wait for the file (another process holds it) are tried
// again twice a second at a frame's start, so the last change of a session does not wait for
// the next write; the store itself never keeps a frame waiting more than a few milliseconds.
#pragma once
#include <memory>

namespace kb {

class Engine;
class SettingsStore;

void retryWaitingSettings(Engine& engine, std::shared_ptr<SettingsStore> store);

}  // namespace kb
