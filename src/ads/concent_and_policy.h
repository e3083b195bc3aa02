// The consent panel: on a first run (no "ConsentSet" stored) it asks the player for consent to
// personalised advertising before the ad network starts, stores the answer and starts the
// network; on later runs it only starts the network. It also opens and closes a privacy panel.
#pragma once
#include "platform/core/component.h"

namespace kb {

class ConcentAndPolicy : public Component {
 public:
  Ref<GameObject> consentPanel;
  Ref<GameObject> privacyPanel;

  void onCreate() override;
  void onStart() override;

  void Accept();
  void Decline();
  void ShowPrivacy();
  void PrivacyOkay();

  // A consent panel is waiting for the player's answer (the ad placement controller then leaves
  // "ConsentSet" and the network's start to it).
  static bool asking(Engine& engine);

 private:
  void answer(int consent);
  // The panel asking, if any: the engine keeps it as this kind's one instance.
  static Ref<ConcentAndPolicy>& askingPanel(Engine& engine);
};

}  // namespace kb
