/*
 * Reads, copies and fires the lists of operations that a scene binds to control events. Loading
 * takes two stages: the reader checks the shape of each entry at once and defers a resolver, which
 * later turns ids into references and the JSON argument into a typed value. Firing then relies on
 * those resolved references, going through the bound calls in list order and after them the code
 * listeners. Cloning keeps the same calls but puts their references through the clone map.
 */
#include "platform/core/signal.h"

#include <nlohmann/json.hpp>

#include "platform/checks/input_checks.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace kb {

void Signal::invoke(const Value& eventValue) const {
  const auto callsNow = calls;  // a call may change the scene, and with it this signal's owner
  // Copied for the same reason: a listener may add to or clear the list while it runs. A listener
  // removed during this pass is therefore still called in it.
  const auto listenersNow = listeners_;
  for (const Call& c : callsNow) {
    if (Component* target = c.target.get()) {
      // Only the components of active objects receive calls.
      if (!target->gameObject().activeInHierarchy()) continue;
      const TypeInfo* info = target->typeInfo();
      const OpInfo* op = info ? info->findOp(c.operation) : nullptr;
      // A target without type information or without this operation is passed over, and the
      // remaining calls still run.
      if (!op) continue;
      Value arg;
      // A value that does not convert does not stop the call: the operation gets an empty value,
      // which argFromValue turns into the parameter's default, such as false or 0.
      if (!convertValue(c.fixedArgument ? c.argument : eventValue, op->arg, arg)) arg = Value{};
      op->call(*target, arg);
    } else if (GameObject* o = c.object.get()) {
      // Nothing is converted here. A toggle's bool reaches setActive, but an event without a
      // value, or with a number, leaves the object as it is.
      const Value& v = c.fixedArgument ? c.argument : eventValue;
      if (auto* b = std::get_if<bool>(&v)) o->setActive(*b);
    }
  }
  for (auto& l : listenersNow) l(eventValue);
}

namespace {

// The operation's declared kind decides which JSON is accepted, without coercion: 1 is no bool and
// 2.0 is no int, while a float takes both 2 and 2.5.
ReadResult readArgument(const json& j, ArgKind kind, Value& out, LoadContext& ctx) {
  switch (kind) {
    case ArgKind::None:
      return fieldError("the operation takes no argument");
    case ArgKind::Bool:
      if (!j.is_boolean()) return fieldError("the argument must be a bool, got " + jsonKind(j));
      out = j.get<bool>();
      return std::nullopt;
    case ArgKind::Int: {
      if (!j.is_number_integer())
        return fieldError("the argument must be an int, got " + jsonKind(j));
      int v = 0;
      if (auto why = checks::readInt32(j, v); !why.empty())
        return fieldError("the argument: " + why);
      out = v;
      return std::nullopt;
    }
    case ArgKind::Float: {
      float v = 0.0f;
      if (!j.is_number()) return fieldError("the argument must be a number, got " + jsonKind(j));
      if (auto why = checks::readFloat(j, v); !why.empty())
        return fieldError("the argument: " + why);
      out = v;
      return std::nullopt;
    }
    case ArgKind::String:
      if (!j.is_string()) return fieldError("the argument must be a string, got " + jsonKind(j));
      out = j.get<std::string>();
      return std::nullopt;
    case ArgKind::Object: {
      if (!j.is_string())
        return fieldError("the argument must be an object id, got " + jsonKind(j));
      // This runs from the deferred resolver, so the argument may name an object that stands
      // further down in the file.
      GameObject* o = ctx.object(j.get<std::string>());
      if (!o)
        return fieldError(checks::quoted(j.get<std::string>()) + " is not an object of this file");
      out = Ref<GameObject>(o);
      return std::nullopt;
    }
  }
  // Each case above returns, so only a kind outside the listed ones gets here, and it leaves the
  // argument untouched.
  return std::nullopt;
}

// Finds the target of one bound call once every object of the file exists.
ReadResult resolveCall(Signal::Call& call, const std::string& targetId, const std::string& typeName,
                       const json* argument, LoadContext& ctx) {
  // The id is looked up both ways, and a component found under it takes precedence over an object.
  Component* target = ctx.component(targetId);
  GameObject* object = ctx.object(targetId);
  if (!target && !object)
    return fieldError(checks::quoted(targetId) + " is not an object or component of this file");
  // SetActive belongs to the object itself, so no component type is consulted. Naming a component
  // type in the entry bypasses this and looks for an operation of that name on the component.
  if (!target && typeName.empty() && call.operation == "SetActive") {
    call.object = Ref<GameObject>(object);
    if (argument) {
      if (!argument->is_boolean())
        return fieldError("SetActive takes a bool, got " + jsonKind(*argument));
      call.argument = argument->get<bool>();
      call.fixedArgument = true;
    }
    return std::nullopt;
  }
  if (!target) {
    // With a type name, the first component of exactly that type is taken, even if it lacks the
    // operation, so that the error below can name the type. A base type's name does not match a
    // derived component. Without a type name, the first component that has the operation wins, so
    // component order matters.
    for (auto& c : object->components()) {
      const TypeInfo* info = c->typeInfo();
      if (!info || (!typeName.empty() && info->name != typeName)) continue;
      if (info->findOp(call.operation) || !typeName.empty()) {
        target = c.get();
        break;
      }
    }
    if (!target)
      return fieldError("object " + checks::quoted(targetId) + " has no " +
                        (typeName.empty() ? "component" : checks::quoted(typeName)) +
                        " with the operation " + checks::quoted(call.operation));
  }
  const TypeInfo* info = target->typeInfo();
  const OpInfo* op = info ? info->findOp(call.operation) : nullptr;
  if (!op)
    return fieldError((info ? info->name : std::string("the target")) + " has no operation " +
                      checks::quoted(call.operation));
  call.target = Ref<Component>(target);
  if (argument) {
    // The argument is converted first because the operation's own check works on the typed value,
    // not on JSON.
    if (auto err = readArgument(*argument, op->arg, call.argument, ctx)) return err;
    if (op->checkArgument)
      if (std::string problem = op->checkArgument(call.argument, ctx); !problem.empty())
        return FieldError{problem, ".argument"};
    call.fixedArgument = true;
  }
  return std::nullopt;
}

}  // namespace

ReadResult FieldTraits<Signal>::read(Signal& out, const json& j, LoadContext& ctx) {
  // A single call may be written without the list brackets; it is treated as a list of one.
  const json list = j.is_object() ? json::array({j}) : j;
  if (!list.is_array()) return fieldError("expected a list of bound calls, got " + jsonKind(j));
  // Sized once, before the loop: the deferred resolvers keep references to these elements, and
  // growing the vector later would leave them dangling.
  out.calls.assign(list.size(), {});
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    const std::string where = "[" + std::to_string(i) + "]";
    if (!c.is_object())
      return FieldError{"expected a bound call {\"target\", \"operation\"}", where};
    // Unknown keys are errors, so a misspelt "argument" is reported instead of quietly passing the
    // event's value.
    for (auto& [k, v] : c.items())
      if (k != "target" && k != "operation" && k != "argument" && k != "component")
        return FieldError{"unknown key of a bound call",
                          where + "." + checks::printable(k, checks::kMaxQuotedBytes)};
    if (!c.contains("target") || !c["target"].is_string())
      return FieldError{"a bound call needs a \"target\" id", where};
    if (!c.contains("operation") || !c["operation"].is_string())
      return FieldError{"a bound call needs an \"operation\" name", where};
    Signal::Call& call = out.calls[i];
    call.operation = c["operation"].get<std::string>();
    const std::string target = c["target"].get<std::string>();
    if (c.contains("component") && !c["component"].is_string())
      return FieldError{
          "a bound call's \"component\" must be a type name, got " + jsonKind(c["component"]),
          where};
    const std::string type = c.value("component", "");
    const json* argument = c.contains("argument") ? &c["argument"] : nullptr;
    // The list is local to this function, so the resolver needs its own copy of the argument. The
    // separate flag tells an absent argument from an explicit null.
    json argCopy = argument ? *argument : json();
    const bool hasArg = argument != nullptr;
    // The call and the context are held by reference, so the signal must stay in place, with its
    // calls neither resized nor reassigned, until the deferred work has run.
    ctx.defer([&call, target, type, argCopy, hasArg, where, &ctx]() -> ReadResult {
      auto err = resolveCall(call, target, type, hasArg ? &argCopy : nullptr, ctx);
      // Puts the entry's index before the inner path: a bad argument in the third call is reported
      // at "[2].argument".
      if (err) err->where = where + err->where;
      return err;
    });
  }
  return std::nullopt;
}

// Listeners added by code are not carried over; the copy keeps whatever listeners it already has.
void FieldTraits<Signal>::copy(const Signal& from, Signal& to, const CloneMap& m) {
  to.calls = from.calls;
  for (auto& c : to.calls) {
    c.target = Ref<Component>(m.mapComponent(c.target.get()));
    c.object = Ref<GameObject>(m.mapObject(c.object.get()));
    // An object passed as an argument is a reference too, and needs the same mapping as the
    // targets.
    if (auto* o = std::get_if<Ref<GameObject>>(&c.argument))
      c.argument = Ref<GameObject>(m.mapObject(o->get()));
  }
}

}  // namespace kb
