/*
 * Exposes the engine's shared PlayedLevel reference, which callers may also reassign.
 */
#include "progress/played_level.h"

#include "platform/core/engine.h"

namespace kb {

Ref<PlayedLevel>& PlayedLevel::instance(Engine& engine) {
  return engine.instance<PlayedLevel>();
}

}  // namespace kb
