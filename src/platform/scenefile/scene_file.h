// Scene files: JSON descriptions of object trees with their components and designer-set fields.
//
//   { "objects": [ { "id": "gm", "name": "GameManager", "tag": "Untagged", "active": true,
//                    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "gameManager", "id": "gmc", "letterPause": 0.1 } ],
//                    "children": [ ... ] } ] }
//
// A component lists its fields beside "type", "id" and "enabled". References name an "id".
// A broken file is refused whole, with one message naming the file, the object and the field.
#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace kb {

SceneBuild buildScene(const nlohmann::json& doc, const std::string& fileLabel, Engine* engine);
// The same from the file's text: depth, size and JSON checked before anything is built.
SceneBuild buildSceneText(std::string_view text, const std::string& fileLabel, Engine* engine);
SceneBuild buildSceneFile(const std::filesystem::path& file, Engine* engine);
// Empty when the file would load; otherwise the message the loader would give. A file inside an
// assets folder (…/scenes/…) is also checked for the files and scenes it names: textures,
// sprites, the scene a LevelFile reads and the scenes bound calls load.
std::string validateSceneFile(const std::filesystem::path& file);

// Serves "NAME" from DIR/NAME.json for Engine::setSceneSource.
void useSceneDirectory(Engine& engine, const std::filesystem::path& dir);

}  // namespace kb
