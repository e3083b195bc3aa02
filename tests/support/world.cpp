/*
 * Builds an engine with the test systems and plays it through injected input. A click by path
 * finds its target, checks that it is active, runs a frame, takes the centre from the layout, then
 * presses and releases there. Scenes come from JSON text or the asset directory.
 */
#include "support/world.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/input/input.h"
#include "platform/model/model_wardrobe.h"
#include "platform/scenefile/scene_file.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_system.h"
#include "support/systems.h"

namespace kb::test {

World::World(const AdNetworkConfig& ads) : engine_(std::make_unique<Engine>()) {
  engine_->log().setEcho(std::getenv("KB_TEST_LOG") != nullptr);
  installTestSystems(*engine_, ads);
  useSceneDirectory(*engine_, assetDir() / "scenes");
}

World::~World() = default;

void World::addScene(const std::string& name, const std::string& jsonText) {
  // Malformed text throws here, not at load time; comments in the JSON are accepted.
  const auto doc = nlohmann::json::parse(jsonText, nullptr, true, true);
  // The builder holds its own copy of the parsed document, so the caller's text need not outlive
  // this call.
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

GameObject* World::findPath(const std::string& p) const {
  GameObject* found = nullptr;
  // Scene roots come after survivors and a later match replaces an earlier one, so the scene's
  // object wins when both have the path. For "MenuCanvas/StorePanel" the root's name and slash, 11
  // characters, are cut off and "StorePanel" is looked up below it.
  for (const auto* roots : {&engine_->survivors(), &engine_->sceneRoots()})
    for (auto& r : *roots)
      if (p == r->name)
        found = r.get();
      else if (p.rfind(r->name + "/", 0) == 0)
        if (GameObject* o = r->findPath(p.substr(r->name.size() + 1))) found = o;
  return found;
}

std::optional<glm::vec2> World::centreOf(const GameObject& object) const {
  for (const UiNode& n : engine_->service<UiSystem>().layout())
    if (n.object == &object) return glm::vec2(n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2);
  return std::nullopt;
}

void World::clickAt(glm::vec2 at) {
  auto& input = engine_->service<Input>();
  input.injectPointer(at, 0, true);
  // Frames run between press and release so that the two never arrive in the same frame.
  frames(2);
  input.injectPointer(at, 0, false);
  frames(2);
}

void World::clickPath(const std::string& rootedPath) {
  GameObject* target = findPath(rootedPath);
  ASSERT_NE(target, nullptr) << rootedPath;
  ASSERT_TRUE(target->activeInHierarchy()) << rootedPath;
  frames(1);  // lay the interface out
  const auto centre = centreOf(*target);
  ASSERT_TRUE(centre) << rootedPath << " is not laid out";
  clickAt(*centre);
}

std::filesystem::path assetDir() { return KERBSIDE_ASSET_DIR; }

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("kerbside-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace kb::test
