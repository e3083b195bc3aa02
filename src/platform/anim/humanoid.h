// The built-in humanoid: an 18-bone skeleton about 1.95 units tall standing on its origin and
// facing +Z, a low-poly body of boxes in five colour slots (skin, shirt, trousers, shoes, hair; the
// body worn when assets/models/people/humanoid.glb does not load, see AvatarLibrary),
// and its clips: "Idle", "Walk", "Run", "Jump", "Fall" and "Die" (falls on its back), which the
// clips authored in that file replace where it loads.
// "HeadTop" is a bone to hang hats and other items on.
#pragma once
#include "platform/anim/avatar.h"

namespace kb {

enum class HumanoidPart { Skin = 0, Shirt = 1, Trousers = 2, Shoes = 3, Hair = 4 };

Avatar makeHumanoid();

}  // namespace kb
