/*
 * Copies an object tree in two passes: the first builds the objects and their registered
 * components and records which copy stands for which original, the second copies the registered
 * fields with that record at hand. The new root gets no parent here.
 */
#include "platform/core/clone.h"

#include <functional>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/load_context.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"

namespace kb {

std::shared_ptr<GameObject> cloneTree(const GameObject& original, Log& log) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;

  std::function<std::shared_ptr<GameObject>(const GameObject&)> copyObject = [&](const GameObject& src) {
    auto dst = std::make_shared<GameObject>(src.name);
    dst->setTag(src.tag());
    dst->setActive(src.activeSelf());
    dst->transform().setLocalPosition(src.transform().localPosition());
    dst->transform().setLocalRotation(src.transform().localRotation());
    dst->transform().setLocalScale(src.transform().localScale());
    map.objects[&src] = dst.get();
    for (auto& c : src.components()) {
      const TypeInfo* info = c->typeInfo();
      // A component skipped here never enters pairs, so the second pass can use the type info
      // unchecked.
      if (!info || !info->create) {
        log.error("cannot copy a component of an unregistered type on " + src.path());
        continue;
      }
      auto copy = info->create();
      copy->setEnabled(c->enabled());
      map.components[c.get()] = copy.get();
      pairs.emplace_back(c.get(), copy.get());
      dst->attachComponent(copy);
    }
    for (auto& ch : src.children()) {
      auto child = copyObject(*ch);
      child->setParent(dst.get(), false);
    }
    return dst;
  };
  auto root = copyObject(original);
  // Waits until the tree is complete: a parent's field may refer to a child that did not exist yet
  // when the parent was copied.
  for (auto& [from, to] : pairs) {
    const TypeInfo* info = from->typeInfo();
    Component& src = const_cast<Component&>(*from);
    for (auto& f : info->fields) f.copy(info->self(src), info->self(*to), map);
  }
  return root;
}

}  // namespace kb
