// How each kind of designer-set field is read from a scene file and copied into a clone.
//
// Other layers add kinds of their own by specialising FieldTraits (a picture, a sound, a font).
#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/record.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/load_context.h"
#include "platform/core/type_registry.h"

namespace kb {

using nlohmann::json;

inline ReadResult fieldError(std::string message) { return FieldError{std::move(message), ""}; }
std::string jsonKind(const json& j);
// A name from the file, quoted and cut short for a message.
std::string quotedForMessage(const std::string& text);

template <class T, class Enable = void>
struct FieldTraits;  // primary: records and enumerations below

#define KB_SIMPLE_TRAITS(T, NAME, CHECK, GET)                                    \
  template <>                                                                    \
  struct FieldTraits<T> {                                                        \
    static std::string name() { return NAME; }                                   \
    static ReadResult read(T& out, const json& j, LoadContext&) {                \
      if (!(CHECK)) return fieldError("expected " NAME ", got " + jsonKind(j)); \
      out = GET;                                                                 \
      return std::nullopt;                                                       \
    }                                                                            \
    static void copy(const T& from, T& to, const CloneMap&) { to = from; }       \
  };

KB_SIMPLE_TRAITS(bool, "bool", j.is_boolean(), j.get<bool>())
KB_SIMPLE_TRAITS(std::string, "string", j.is_string(), j.get<std::string>())
#undef KB_SIMPLE_TRAITS

// Numbers must be finite and fit their type; a field cannot hold 1e300 or an infinity.
template <>
struct FieldTraits<float> {
  static std::string name() { return "float"; }
  static ReadResult read(float& out, const json& j, LoadContext&);
  static void copy(const float& from, float& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<double> {
  static std::string name() { return "float"; }
  static ReadResult read(double& out, const json& j, LoadContext&);
  static void copy(const double& from, double& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<int> {
  static std::string name() { return "int"; }
  static ReadResult read(int& out, const json& j, LoadContext&);
  static void copy(const int& from, int& to, const CloneMap&) { to = from; }
};

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string name() { return "vector" + std::to_string(N); }
  static ReadResult read(V& out, const json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N)
      return fieldError("expected an array of " + std::to_string(N) + " numbers, got " + jsonKind(j));
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) return fieldError("expected numbers in the vector, got " + jsonKind(j[i]));
      if (auto err = FieldTraits<float>::read(out[i], j[i], ctx)) return err;
    }
    return std::nullopt;
  }
  static void copy(const V& from, V& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<Color> {
  static std::string name() { return "colour"; }
  static ReadResult read(Color& out, const json& j, LoadContext&);
  static void copy(const Color& from, Color& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<Ref<GameObject>> {
  static std::string name() { return "object"; }
  static ReadResult read(Ref<GameObject>& out, const json& j, LoadContext& ctx);
  static void copy(const Ref<GameObject>& from, Ref<GameObject>& to, const CloneMap& m) {
    to = Ref<GameObject>(m.mapObject(from.get()));
  }
};

// A reference to a component: the file gives the component's id, or the id of an object that
// carries a component of the referenced type.
Component* resolveComponentRef(const std::string& id, LoadContext& ctx,
                               const std::function<bool(Component*)>& fits);

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static std::string name() { return registeredName(typeid(T)); }
  static ReadResult read(Ref<T>& out, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return std::nullopt;
    }
    if (!j.is_string()) return fieldError("expected the id of a " + name() + ", got " + jsonKind(j));
    const std::string id = j.get<std::string>();
    ctx.defer([&out, id, &ctx]() -> ReadResult {
      Component* c = resolveComponentRef(id, ctx, [](Component* c) { return dynamic_cast<T*>(c); });
      if (!c) return fieldError(quotedForMessage(id) + " is not a " + name() + " of this file");
      out = Ref<T>(static_cast<T*>(dynamic_cast<T*>(c)));
      return std::nullopt;
    });
    return std::nullopt;
  }
  static void copy(const Ref<T>& from, Ref<T>& to, const CloneMap& m) {
    T* src = from.get();
    to = Ref<T>(src ? dynamic_cast<T*>(m.mapComponent(src)) : nullptr);
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static std::string name() { return "array of " + FieldTraits<E>::name(); }
  static ReadResult read(std::vector<E>& out, const json& j, LoadContext& ctx) {
    if (!j.is_array()) return fieldError("expected an array, got " + jsonKind(j));
    out.clear();
    out.resize(j.size());  // sized before reading: deferred references point into it
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (auto err = FieldTraits<E>::read(out[i], j[i], ctx)) {
        err->where = "[" + std::to_string(i) + "]" + err->where;
        return err;
      }
    }
    return std::nullopt;
  }
  static void copy(const std::vector<E>& from, std::vector<E>& to, const CloneMap& m) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) FieldTraits<E>::copy(from[i], to[i], m);
  }
};

// Enumerations read their value by name (or by number); they are registered with KB_ENUM.
ReadResult readEnum(std::type_index type, int& out, const json& j);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string name() { return "enum " + registeredName(typeid(E)); }
  static ReadResult read(E& out, const json& j, LoadContext&) {
    int v = 0;
    if (auto err = readEnum(typeid(E), v, j)) return err;
    out = static_cast<E>(v);
    return std::nullopt;
  }
  static void copy(const E& from, E& to, const CloneMap&) { to = from; }
};

// Records (plain structs such as a level's data, deriving from Record) read as JSON objects,
// field by field; they are registered with KB_RECORD.
ReadResult readRecord(const TypeInfo& info, void* self, const json& j, LoadContext& ctx);
void copyRecord(const TypeInfo& info, const void* from, void* to, const CloneMap& m);

template <class R>
struct FieldTraits<R, std::enable_if_t<std::is_base_of_v<Record, R>>> {
  static std::string name() { return registeredName(typeid(R)); }
  static ReadResult read(R& out, const json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::global().find(typeid(R));
    if (!info) return fieldError("record type " + name() + " is not registered");
    return readRecord(*info, &out, j, ctx);
  }
  static void copy(const R& from, R& to, const CloneMap& m) {
    if (const TypeInfo* info = TypeRegistry::global().find(typeid(R))) copyRecord(*info, &from, &to, m);
  }
};

}  // namespace kb
