// Registration of component, record and enumeration types (see type_registry.h).
#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/field_checks.h"
#include "platform/core/field_traits.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace kb {

// Maps an operation's parameter type to the kind a scene must supply. Decay strips const and
// references, so a const std::string& counts as String. The assertion depends on A, so it fires
// only when an unsupported type is actually used.
template <class A>
constexpr ArgKind argKindFor() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Ref<GameObject>>)
    return ArgKind::Object;
  else
    static_assert(sizeof(A) == 0,
                  "operations take no argument or one bool, int, float, string or object");
}

// The runtime counterpart of argKindFor. A value holding another type gives the parameter's
// default: false, 0, empty text or null.
template <class A>
std::decay_t<A> argFromValue(const Value& v) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, GameObject*>) {
    // Values hold objects as Ref, so a raw pointer parameter has to be taken out of one.
    auto* r = std::get_if<Ref<GameObject>>(&v);
    return r ? r->get() : nullptr;
  } else {
    auto* p = std::get_if<D>(&v);
    return p ? *p : D{};
  }
}

// Fills in a TypeInfo through chained calls. It keeps only a reference, so the description must
// already be in its final place, as it is once the registry has added it.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // The member may be declared in a base class C of T. The readers and copiers cast a void pointer
  // back without any adjustment, so the caller must pass the address of the T itself.
  template <class F, class C>
  TypeBuilder& field(const std::string& name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    // Kept as a function so that the name is worked out when asked for, not while types are still
    // being registered.
    f.typeName = [] { return FieldTraits<F>::name(); };
    f.read = [member](void* self, const json& j, LoadContext& ctx) {
      return FieldTraits<F>::read(static_cast<T*>(self)->*member, j, ctx);
    };
    f.copy = [member](const void* from, void* to, const CloneMap& m) {
      FieldTraits<F>::copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, m);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field whose value must also pass `check` (see field_checks.h).
  template <class F, class C, class Check>
  TypeBuilder& field(const std::string& name, F C::*member, Check check) {
    // Registers the plain field first, then wraps its reader, so copying and the type name stay
    // the same with or without a check.
    field(name, member);
    FieldInfo& f = info_.fields.back();
    f.read = [read = std::move(f.read), member, check](void* self, const json& j,
                                                       LoadContext& ctx) -> ReadResult {
      // The value is written to the member before it is checked, so a rejected value stays there
      // and only the returned error tells. Parts that a reader defers, such as a Signal's targets,
      // are not resolved yet when the check runs.
      if (auto err = read(self, j, ctx)) return err;
      const F& value = static_cast<T*>(self)->*member;
      std::string problem;
      // The check's own signature selects the form: one that accepts the load context gets it.
      if constexpr (std::is_invocable_v<Check, const F&, const LoadContext&>)
        problem = check(value, ctx);
      else
        problem = check(value);
      if (!problem.empty()) return fieldError(problem);
      return std::nullopt;
    };
    return *this;
  }

  // A text argument a scene binds to the operation given last must also pass `check`, as a
  // field's value does: .op("LoadLevel", &SceneLoader::LoadLevel).argumentCheck(sceneName())
  template <class Check>
  TypeBuilder& argumentCheck(Check check) {
    // Applies to the last operation added, so an op call must come first. Arguments that are not
    // text pass unchecked.
    info_.ops.back().checkArgument = [check](const Value& v, const LoadContext& ctx) {
      const std::string* text = std::get_if<std::string>(&v);
      return text ? std::string(check(*text, ctx)) : std::string();
    };
    return *this;
  }

  template <class C>
  TypeBuilder& op(const std::string& name, void (C::*fn)()) {
    return addOp(name, ArgKind::None, false,
                 [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
  }
  // The argument type is deduced from the method's signature, so the kind shown to scenes cannot
  // drift from what the method takes.
  template <class C, class A>
  TypeBuilder& op(const std::string& name, void (C::*fn)(A)) {
    return addOp(name, argKindFor<A>(), false, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(argFromValue<A>(v));
    });
  }
  // Calling the method only creates the suspended coroutine; startRoutine is what sets it going
  // and takes ownership of it.
  template <class C>
  TypeBuilder& op(const std::string& name, Routine (C::*fn)()) {
    return addOp(name, ArgKind::None, true,
                 [fn](Component& c, const Value&) { c.startRoutine((static_cast<T&>(c).*fn)()); });
  }

  // A check of the whole instance after loading (see TypeInfo::check).
  TypeBuilder& check(std::string (*fn)(const T&)) {
    // The wrapper ignores the context, so that both forms of check fit the one stored signature.
    info_.check = [fn](const void* self, const LoadContext&) {
      return fn(*static_cast<const T*>(self));
    };
    return *this;
  }
  TypeBuilder& check(std::string (*fn)(const T&, const LoadContext&)) {
    info_.check = [fn](const void* self, const LoadContext& ctx) {
      return fn(*static_cast<const T*>(self), ctx);
    };
    return *this;
  }

  // A problem the instance can live with (see TypeInfo::flaw).
  TypeBuilder& flaw(std::string (*fn)(const T&)) {
    info_.flaw = [fn](const void* self) { return fn(*static_cast<const T*>(self)); };
    return *this;
  }

  // Marks a body the physics moves (see TypeInfo::movingBody).
  TypeBuilder& movingBody() {
    info_.movingBody = true;
    return *this;
  }

  // Inherit the fields and operations of a registered base type.
  template <class B>
  TypeBuilder& base() {
    // Only notes the base's type. Its members are merged in at the first lookup, because the base
    // may be registered later than this type.
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = std::type_index(typeid(B));
    return *this;
  }

 private:
  TypeBuilder& addOp(const std::string& name, ArgKind arg, bool routine,
                     std::function<void(Component&, const Value&)> call) {
    // The last member, the argument check, starts out empty; users test it before calling.
    info_.ops.push_back(OpInfo{name, arg, routine, std::move(call), {}});
    return *this;
  }
  TypeInfo& info_;
};

template <class T>
bool registerComponent(const char* name, void (*describe)(TypeBuilder<T>&)) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.isComponent = true;
  // An abstract type cannot be created but is still registered, so derived types can inherit its
  // members.
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_shared<T>(); };
  // The cast to T comes before the type is erased, so the void pointer holds the address the field
  // readers expect.
  info.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
  // The description is moved into the registry first, and the builder works on the stored one. The
  // describe function must not look types up: that would merge base members while this type is
  // still half described.
  TypeBuilder<T> b(TypeRegistry::global().add(std::move(info)));
  describe(b);
  return true;
}

template <class T>
bool registerRecord(const char* name, void (*describe)(TypeBuilder<T>&)) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  TypeBuilder<T> b(TypeRegistry::global().add(std::move(info)));
  describe(b);
  return true;
}

// Returns true, as its siblings do, so that a call can initialise a static and thereby run before
// main.
template <class E>
bool registerEnum(const char* name, std::vector<std::pair<std::string, int>> values) {
  TypeRegistry::global().addEnum(typeid(E), EnumInfo{name, std::move(values)});
  return true;
}

}  // namespace kb

// Declares the describe function, registers the type through a static initialiser, then opens the
// function's definition, so the braces after the macro become its body. T is pasted into names and
// must be a plain identifier, without a namespace or template arguments.
#define KB_DESCRIBE_(KIND, T)                                                               \
  static void kbDescribe_##T(::kb::TypeBuilder<T>& t);                                      \
  [[maybe_unused]] static const bool kbRegistered_##T = ::kb::KIND<T>(#T, &kbDescribe_##T); \
  static void kbDescribe_##T([[maybe_unused]] ::kb::TypeBuilder<T>& t)

#define KB_COMPONENT(T) KB_DESCRIBE_(registerComponent, T)
#define KB_RECORD(T) KB_DESCRIBE_(registerRecord, T)
// The values are variadic because the commas inside a braced list would otherwise split it into
// several macro arguments.
#define KB_ENUM(E, ...) \
  [[maybe_unused]] static const bool kbEnum_##E = ::kb::registerEnum<E>(#E, __VA_ARGS__)
