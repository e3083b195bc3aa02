#include "support/world.h"

#include <random>

#include "platform/scenefile/scene_file.h"
#include "platform/ui/sprite.h"

namespace kb::test {

World::World() : engine_(std::make_unique<Engine>()) {
  engine_->log().setEcho(std::getenv("KB_TEST_LOG") != nullptr);
  useSceneDirectory(*engine_, assetDir() / "scenes");
  engine_->service<AssetDirectory>().root = assetDir();  // pictures and level files
}

World::~World() = default;

void World::addScene(const std::string& name, const std::string& jsonText) {
  const auto doc = nlohmann::json::parse(jsonText, nullptr, true, true);
  engine_->addScene(name, [doc, name](Engine& e) { return buildScene(doc, name, &e); });
}

bool World::loadScene(const std::string& name) { return engine_->loadSceneNow(name); }
bool World::loadAssetScene(const std::string& name) { return engine_->loadSceneNow(name); }

GameObject* World::findAny(const std::string& name) const {
  GameObject* found = nullptr;
  engine_->forEachObject([&](GameObject& o) {
    if (!found && o.name == name) found = &o;
  });
  return found;
}

std::filesystem::path assetDir() { return KERBSIDE_ASSET_DIR; }

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("kerbside-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace kb::test
