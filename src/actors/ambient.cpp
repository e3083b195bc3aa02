// Small ambient behaviours: a heartbeat that logs on a timed routine (the engine's own demo
// scene uses it), and a spinner that turns its object (camera rigs of the cut scenes).
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb {

class Heartbeat : public Component {
 public:
  std::string message = "beat";
  float interval = 0.5f;
  int beats = 0;
  Ref<GameObject> spawnTemplate;

  void onStart() override { startRoutine(Beat()); }

  Routine Beat() {
    for (;;) {
      co_await WaitForSeconds{interval};
      ++beats;
      log().plain(message + " " + std::to_string(beats) + " at " + std::to_string(time().time).substr(0, 4) + " s");
      if (spawnTemplate && beats % 2 == 0) {
        GameObject& copy = engine().instantiate(*spawnTemplate);
        copy.setActive(true);
        copy.name = "Spawned " + std::to_string(beats);
      }
    }
  }
};

class Spinner : public Component {
 public:
  float degreesPerSecond = 90.0f;
  void update() override { transform().rotate({0, 1, 0}, degreesPerSecond * time().deltaTime); }
  void onStart() override { log().plain(gameObject().name + " starts spinning"); }
};

KB_COMPONENT(Heartbeat) {
  t.field("message", &Heartbeat::message)
      .field("interval", &Heartbeat::interval)
      .field("spawnTemplate", &Heartbeat::spawnTemplate)
      .op("Beat", &Heartbeat::Beat);
}
KB_COMPONENT(Spinner) { t.field("degreesPerSecond", &Spinner::degreesPerSecond); }

}  // namespace kb
