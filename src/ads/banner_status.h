// The banner state last asked for by the game.
#pragma once

namespace kb {

enum class BannerStatus : int { show = 0, hide = 1 };

}  // namespace kb
