// A headless world for tests: an engine with a quiet log, scenes from inline JSON or files,
// and frame stepping at a fixed frame time.
#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "support/systems.h"

namespace kb::test {

class World {
 public:
  // Every system installed (support/systems.h); `ads` is the advertisement network's behaviour.
  explicit World(const AdNetworkConfig& ads = manualAdNetwork());
  ~World();

  Engine& engine() { return *engine_; }
  Log& log() { return engine_->log(); }

  // Adds a scene built from JSON text under a name; loadScene() then loads it at once.
  void addScene(const std::string& name, const std::string& jsonText);
  bool loadScene(const std::string& name);
  // Loads a scene file of assets/scenes.
  bool loadAssetScene(const std::string& name);

  void frames(int n) { engine_->runFrames(n, frameSeconds); }
  void seconds(double s) { engine_->runSeconds(s, frameSeconds); }

  GameObject* find(const std::string& name) const { return engine_->findByName(name); }
  // Finds by name whether active or not.
  GameObject* findAny(const std::string& name) const;
  // Finds by a path that starts with a root's name (a survivor's or the scene's):
  // "MenuCanvas/MenuButtons/Store".
  GameObject* findPath(const std::string& rootedPath) const;
  // The centre of an interface object's rectangle in the latest layout; none if not laid out.
  std::optional<glm::vec2> centreOf(const GameObject& object) const;
  // A mouse press and release at a point of the window, with two frames after each, as a
  // player's click arrives.
  void clickAt(glm::vec2 at);
  // A player's click on the centre of the object at a rooted path, once the interface is laid
  // out; fails the test when the object is missing, hidden or not laid out.
  void clickPath(const std::string& rootedPath);

  template <class T>
  T* component(const std::string& objectName) const {
    GameObject* o = findAny(objectName);
    return o ? o->getComponent<T>() : nullptr;
  }

  float frameSeconds = 1.0f / 60.0f;

 private:
  std::unique_ptr<Engine> engine_;
};

// A fresh empty directory under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path assetDir();

}  // namespace kb::test
