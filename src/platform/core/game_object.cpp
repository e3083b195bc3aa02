/*
 * Keeps a tree of objects in which each parent owns its children through shared pointers and
 * children point back with raw ones. An object is in play only when its own flag and those of all
 * its ancestors are set. setActive and setParent compare that state before and after their change,
 * and pass a difference down the subtree as component activation or deactivation through the
 * engine.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace kb {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

// The object leaves the old list while tag_ still holds the old tag, and is listed again only if
// it is in play.
void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  if (tagListed_) engine_->unlistTag(*this);
  tag_ = std::move(tag);
  if (engine_ && !destroyed_ && activeInHierarchy()) engine_->listTag(*this);
}

// Under an inactive parent the flag changes but both readings are false, so no component is
// notified; the new flag counts once the parent becomes active.
void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (!engine_ || was == now) return;
  if (now)
    propagateActivation();
  else
    propagateDeactivation();
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::findChild(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

GameObject* GameObject::findPath(std::string_view p) const {
  const GameObject* at = this;
  std::size_t start = 0;
  // For "a/b" the first pass takes "a" and moves start to 2, the second takes "b" and ends. An
  // empty part, as in "a/", looks for a child with an empty name.
  while (at && start <= p.size()) {
    const std::size_t slash = p.find('/', start);
    const std::string_view part =
        p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    at = at->findChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(at);
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return -1;
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name : name;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const glm::vec3 pos = transform_.position();
  const glm::quat rot = transform_.rotation();
  const bool was = activeInHierarchy();
  // Erasing the object from its old parent drops that parent's shared pointer; self keeps it alive
  // until the new owner has it.
  auto self = shared_from_this();
  if (parent_) {
    std::erase(parent_->children_, self);
  } else if (engine_) {
    engine_->detachRoot(*this);
  }
  parent_ = newParent;
  transform_.parentChanged();
  if (newParent) {
    newParent->children_.push_back(self);
    if (newParent->engine_ && newParent->engine_ != engine_) setEngineRecursive(newParent->engine_);
  } else if (engine_) {
    engine_->attachRoot(self);
  }
  // Position and rotation were read under the old parent and are applied only after the new one is
  // in place. Scale is not restored.
  if (keepWorld) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  const bool now = activeInHierarchy();
  if (engine_ && was != now) now ? propagateActivation() : propagateDeactivation();
}

// The owner is set before activation so the component can already reach its object. On an inactive
// object it waits in components_ for propagateActivation.
void GameObject::attachComponent(std::shared_ptr<Component> c) {
  c->owner_ = this;
  components_.push_back(c);
  if (engine_ && activeInHierarchy()) engine_->activateComponent(*c);
}

void GameObject::setEngineRecursive(Engine* engine) {
  engine_ = engine;
  for (auto& c : children_) c->setEngineRecursive(engine);
}

void GameObject::propagateActivation() {
  auto keep = shared_from_this();
  engine_->listTag(*this);
  // Activating a component may add components or switch the object off, so the loop walks a copy
  // and checks activity again before each one.
  auto comps = components_;
  for (auto& c : comps) {
    if (!activeInHierarchy()) return;
    engine_->activateComponent(*c);
  }
  auto kids = children_;
  for (auto& k : kids)
    if (k->activeSelf_ && activeInHierarchy()) k->propagateActivation();
}

void GameObject::propagateDeactivation() {
  auto keep = shared_from_this();
  engine_->unlistTag(*this);
  engine_->routines().cancelOwnedBy(this);
  auto comps = components_;
  for (auto& c : comps) engine_->deactivateComponent(*c);
  auto kids = children_;
  // A child whose own flag is off was already out of play, so it and its subtree are skipped.
  for (auto& k : kids)
    if (k->activeSelf_) k->propagateDeactivation();
}

}  // namespace kb
