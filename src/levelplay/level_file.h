// A level's content kept in a file of its own: the first time this object becomes active, the
// file's objects are built and become its children, so only the level being played is ever
// loaded. The gameplay scene holds one such object per level (and per completion cut scene and
// place) where the level controller expects that level's content.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace kb {

class LevelFile : public Component {
 public:
  std::string file;  // under assets/scenes, without ".json": "levels/Level3"

  void onEnable() override;
  bool loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

}  // namespace kb
