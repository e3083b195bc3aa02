#include "progress/played_level.h"

namespace kb {

Ref<PlayedLevel> PlayedLevel::instance;

}  // namespace kb
