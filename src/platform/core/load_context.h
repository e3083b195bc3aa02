// What reading fields needs besides the JSON: ids of the file's objects and components,
// references resolved once everything is built, and the engine for asset look-ups.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/type_registry.h"

namespace kb {

class Engine;

class LoadContext {
 public:
  explicit LoadContext(Engine* engine = nullptr) : engine_(engine) {}

  Engine* engine() const { return engine_; }

  void addObject(const std::string& id, GameObject* o) { objects_[id] = o; }
  void addComponent(const std::string& id, Component* c) { components_[id] = c; }
  GameObject* object(const std::string& id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
  }
  Component* component(const std::string& id) const {
    auto it = components_.find(id);
    return it == components_.end() ? nullptr : it->second;
  }
  bool hasId(const std::string& id) const { return objects_.count(id) || components_.count(id); }

  // A reference is resolved after every object of the file exists; the fixup reports a problem.
  // It remembers the place (object path and field) being read when it was made.
  struct Fixup {
    std::string place;
    std::function<ReadResult()> resolve;
  };
  void defer(std::function<ReadResult()> fixup) { fixups_.push_back({place_, std::move(fixup)}); }
  std::vector<Fixup> takeFixups() { return std::move(fixups_); }
  void setPlace(std::string place) { place_ = std::move(place); }
  const std::string& place() const { return place_; }

  // Set by the validator: the assets folder in which named files and scenes must exist. Empty
  // when names are not looked up (the game reports a missing file when it first uses it).
  void setAssetRoot(std::filesystem::path root) { assetRoot_ = std::move(root); }
  const std::filesystem::path& assetRoot() const { return assetRoot_; }

 private:
  Engine* engine_;
  std::map<std::string, GameObject*> objects_;
  std::map<std::string, Component*> components_;
  std::vector<Fixup> fixups_;
  std::string place_;
  std::filesystem::path assetRoot_;
};

// Where the objects and components of a template went in its clone.
class CloneMap {
 public:
  std::map<const GameObject*, GameObject*> objects;
  std::map<const Component*, Component*> components;

  GameObject* mapObject(GameObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* mapComponent(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

}  // namespace kb
