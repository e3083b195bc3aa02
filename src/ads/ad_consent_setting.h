// The settings panel's advertising consent switch: shows the stored answer and changes it.
#pragma once
#include "platform/core/component.h"

namespace kb {

class Toggle;

class AdConsentSetting : public Component {
 public:
  Ref<Toggle> toggle;

  void onEnable() override;
  // Bound to the toggle's value change: stores 1 (personalised) or 0 and tells the wrapper.
  void SetConsent(bool personalised);
};

}  // namespace kb
