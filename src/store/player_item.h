// Dresses the on-foot character in the item equipped in the item store ("EquipeItem"): of the
// item objects under the character, only that one is shown.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace kb {

class PlayerItem : public Component {
 public:
  std::vector<Ref<GameObject>> items;

  void onCreate() override;
};

}  // namespace kb
