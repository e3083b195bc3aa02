// Overlay texts are built afresh every frame; their strings are handed back here when the frame
// is cleared and handed out again in the same order, so a text that did not grow reuses its own
// buffer and a steady frame allocates nothing for its texts. The render system owns one, beside
// the frame it recycles. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/render/render_types.h"

namespace kb {

class OverlayTexts {
 public:
  // Empties `items`, keeping the buffers of their texts for reuse.
  void recycle(std::vector<OverlayItem>& items);
  // A string to fill: the buffer of the matching text of the last frame, when there is one.
  std::string take();
  // Room for the texts of a frame of `items` overlay items, so handing them back takes none.
  void reserve(std::size_t items);

 private:
  std::vector<std::string> spare_;
};

}  // namespace kb
