/*
 * Connects a component to its engine through the object that owns it. Routines, delayed calls,
 * time and log are reached through that owner, so they need one that is already tied to an engine;
 * setEnabled alone checks for this first.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace kb {

Component::~Component() {
  // By now the derived part is gone, so true asks for a search of every typed list instead of a
  // type test.
  if (listedIn_) listedIn_->unlistComponent(*this, true);
}

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return *owner_->engine(); }
Log& Component::log() const { return engine().log(); }
const Time& Component::time() const { return engine().time(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Without an engine or an active object only the flag changes; activateComponent reads it when
  // the object becomes active.
  if (!owner_ || !owner_->engine() || !owner_->activeInHierarchy()) return;
  if (enabled)
    engine().activateComponent(*this);
  else
    engine().deactivateComponent(*this);
}

void Component::startRoutine(Routine routine) {
  engine().routines().start(*owner_, std::move(routine), engine().time(), engine().log(), this);
}

void Component::invoke(const std::string& operation, float delay) {
  // A rate below zero marks a single call.
  engine().delayedCalls().add(*this, operation, delay, -1.0f);
}

void Component::invokeRepeating(const std::string& operation, float delay, float rate) {
  engine().delayedCalls().add(*this, operation, delay, rate);
}

void Component::cancelInvoke(const std::string& operation) {
  engine().delayedCalls().cancel(*this, operation);
}

bool Component::isInvoking(const std::string& operation) const {
  return engine().delayedCalls().pending(*this, operation);
}

const TypeInfo* Component::typeInfo() const { return TypeRegistry::global().find(typeid(*this)); }

}  // namespace kb
