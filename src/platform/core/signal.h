// A control's event (a click, a value change, an animation event) and the operations the scene
// binds to it: each call names a target component or object, an operation and an optional
// argument. Code may add listeners too.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/value.h"

namespace kb {

class Signal {
 public:
  struct Call {
    Ref<Component> target;   // a component's operation ...
    Ref<GameObject> object;  // ... or the target object's own SetActive
    std::string operation;
    Value argument;
    bool fixedArgument = false;  // false: the event's own value is passed on
  };

  std::vector<Call> calls;

  void addListener(std::function<void(const Value&)> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  // Runs every bound call, then every listener. `eventValue` is what the control reports. Calls
  // to components of inactive objects are skipped; SetActive on an inactive object still runs.
  void invoke(const Value& eventValue = {}) const;
  bool empty() const { return calls.empty() && listeners_.empty(); }

 private:
  std::vector<std::function<void(const Value&)>> listeners_;
};

template <>
struct FieldTraits<Signal> {
  static std::string name() { return "event"; }
  static ReadResult read(Signal& out, const json& j, LoadContext& ctx);
  static void copy(const Signal& from, Signal& to, const CloneMap& m);
};

}  // namespace kb
