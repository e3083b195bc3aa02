// Scene objects: name, tag, active flag, parent and ordered children, placement and components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace kb {

class Component;
class Engine;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  // The tag the engine finds objects by (Engine::findWithTag); a change while active moves the
  // object to the new tag's list.
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Activity: the object's own flag, and whether it and all its parents are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  void SetActive(bool active) { setActive(active); }

  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;
  // A direct child by name; nullptr when none.
  GameObject* findChild(std::string_view childName) const;
  // A descendant by a path of names separated by '/'.
  GameObject* findPath(std::string_view path) const;
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under a new parent (nullptr: to the scene's root), keeping its world placement.
  void setParent(GameObject* newParent, bool keepWorldPlacement = true);
  int siblingIndex() const;
  std::string path() const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attachComponent(std::move(c));
    return ref;
  }
  void attachComponent(std::shared_ptr<Component> c);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  Engine* engine() const { return engine_; }
  bool destroyed() const { return destroyed_; }
  bool survivesSceneLoads() const { return survivor_; }

 private:
  friend class Engine;
  friend class SceneTree;

  void setEngineRecursive(Engine* engine);
  // Lifecycle moments for this object and its subtree, given the change in activity.
  void propagateActivation();
  void propagateDeactivation();

  Transform transform_;
  std::string tag_ = "Untagged";
  bool tagListed_ = false;  // in the engine's list of its tag (Engine::taggedObjects)
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool survivor_ = false;
  GameObject* parent_ = nullptr;
  Engine* engine_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace kb
