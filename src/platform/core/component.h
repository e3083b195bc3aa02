// Components: the behaviour attached to scene objects, with the engine's lifecycle moments.
//
// Order, for one component: created (once, the first time its object is active), enabled (each
// time it becomes active and enabled), first frame (once, before its first per-frame call),
// per frame, after update, per physics step, contact and interface hooks, disabled (each time it
// stops being active and enabled), destroyed (once, if it was ever created).
#pragma once
#include <memory>
#include <string>

#include "platform/core/contact.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace kb {

class Engine;
class GameObject;
class Transform;
class Log;
struct TypeInfo;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  Log& log() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Active object and enabled component: the condition for receiving calls.
  bool isActiveAndEnabled() const;

  // Starts a timed routine on this component's object; its first step runs at once.
  void startRoutine(Routine routine);
  // Calls an operation of this component by its registered name, once or repeatedly.
  void invoke(const std::string& operation, float delay);
  void invokeRepeating(const std::string& operation, float delay, float rate);
  void cancelInvoke(const std::string& operation = "");
  bool isInvoking(const std::string& operation) const;

  // The registered description of this component's type; nullptr for unregistered types.
  const TypeInfo* typeInfo() const;

  // Lifecycle hooks.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  // The engine calls these only on components whose type gives them a body: these empty
  // ones note that they were reached, and the engine stops calling them. So an override must
  // not call Component's own.
  virtual void update() { hooks_.noUpdate = true; }
  virtual void lateUpdate() { hooks_.noLateUpdate = true; }
  virtual void fixedUpdate() { hooks_.noFixedUpdate = true; }
  virtual void onTriggerEnter(const Contact&) {}
  virtual void onTriggerExit(const Contact&) {}
  virtual void onCollisionEnter(const Contact&) {}
  // The character mover's per-contact callback during a constrained move.
  virtual void onControllerHit(const Contact&) {}
  // Only components that subscribed (see below) receive the interface event stream.
  virtual void onInterfaceEvent(InterfaceEvent&) {}
  virtual void onDestroy() {}

 protected:
  // Call in the constructor to receive onInterfaceEvent.
  void subscribeToInterfaceEvents() { interfaceListener_ = true; }

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  Engine* listedIn_ = nullptr;  // the engine whose active lists hold this component
  bool enabled_ = true;
  bool created_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool interfaceListener_ = false;
  struct Hooks {
    bool noUpdate = false;
    bool noLateUpdate = false;
    bool noFixedUpdate = false;
  } hooks_;
};

}  // namespace kb
