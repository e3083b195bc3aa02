// Overlay texts are built afresh every frame; their strings are handed back here when the frame
// is cleared and handed out again in the same order, so a text that did not grow reuses its own
// buffer and a steady frame allocates nothing for its texts. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/render/render_types.h"

namespace kb {

// Empties `items`, keeping the buffers of their texts for reuse.
void recycleOverlay(std::vector<OverlayItem>& items);
// A string to fill: the buffer of the matching text of the last frame, when there is one.
std::string recycledText();
// Room for the texts of a frame of `items` overlay items, so handing them back takes none.
void reserveRecycledTexts(std::size_t items);

}  // namespace kb
