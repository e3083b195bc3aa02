// The phone's back key (Escape on desktop) as the menus read it: an engine service whose flag the
// input layer sets at the start of every frame while the key is held down.
#pragma once

namespace kb {

struct BackKey {
  bool held = false;
};

}  // namespace kb
