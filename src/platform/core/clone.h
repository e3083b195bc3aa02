// Deep copies of object trees (templates): designer-set fields are copied through the type
// registry, and references into the template are pointed at the copy.
#pragma once
#include <memory>

namespace kb {

class GameObject;
class Log;

std::shared_ptr<GameObject> cloneTree(const GameObject& original, Log& log);

}  // namespace kb
