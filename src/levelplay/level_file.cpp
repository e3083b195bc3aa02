/*
 * Builds a level's objects from its scene file on the first activation and hands them to the
 * engine as children of this object; a failed attempt is logged and not repeated.
 */
#include "levelplay/level_file.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/render/sprite.h"
#include "platform/scenefile/scene_file.h"

namespace kb {

void LevelFile::onEnable() {
  if (loaded_) return;
  loaded_ = true;  // a broken file is reported once, not at every activation
  // A name with ".." could climb out of the scenes folder, so it is refused like an empty one.
  if (file.empty() || file.find("..") != std::string::npos) {
    log().error("LevelFile: " + gameObject().path() + " names no usable file (\"" + file + "\")");
    return;
  }
  const auto path = engine().service<AssetDirectory>().root / "scenes" / (file + ".json");
  SceneBuild built = buildSceneFile(path, &engine());
  if (!built.error.empty()) {
    log().error("LevelFile: " + built.error);
    return;
  }
  for (auto& root : built.roots) engine().adopt(std::move(root), &gameObject());
}

KB_COMPONENT(LevelFile) {
  t.field("file", &LevelFile::file, fieldcheck::sceneName());
}

}  // namespace kb
