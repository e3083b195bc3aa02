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
        if (GameObject* copy = engine().instantiate(*spawnTemplate)) {
          copy->setActive(true);
          copy->name = "Spawned " + std::to_string(beats);
        }
      }
    }
  }
};

// A copy of the heartbeat's own object (or of one holding it) beats and copies itself in turn:
// the objects double every two beats. Slower than once a second it is a designer's choice; faster
// it runs away, and the file is refused.
std::string checkHeartbeat(const Heartbeat& h) {
  if (!(h.interval > 0.0f)) return "interval must be above 0 seconds";
  const GameObject* spawned = h.spawnTemplate.get();
  if (!spawned || 2.0f * h.interval >= 1.0f) return {};
  for (const GameObject* o = &h.gameObject(); o; o = o->parent())
    if (o == spawned)
      return "spawnTemplate copies the heartbeat's own object every " +
             std::to_string(2.0f * h.interval).substr(0, 4) +
             " s (two beats): a template that copies itself may do so at most once a second";
  return {};
}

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
      .op("Beat", &Heartbeat::Beat)
      .check(checkHeartbeat);
}
KB_COMPONENT(Spinner) { t.field("degreesPerSecond", &Spinner::degreesPerSecond); }

}  // namespace kb
