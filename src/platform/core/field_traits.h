// How each kind of designer-set field is read from a scene file and copied into a clone.
//
// Other layers add kinds of their own by specialising FieldTraits (a picture, a sound, a font).
// Only the JSON library's forward declarations are seen here: every reader that looks inside a
// value is compiled once, in field_traits.cpp or next to its kind, and the templates below hand
// their element or target type to those readers as small callbacks.
#pragma once
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/load_context.h"
#include "platform/core/record.h"
#include "platform/core/type_registry.h"

namespace kb {

using nlohmann::json;

inline ReadResult fieldError(std::string message) { return FieldError{std::move(message), ""}; }
std::string jsonKind(const json& j);
// A name from the file, quoted and cut short for a message.
std::string quotedForMessage(const std::string& text);

template <class T, class Enable = void>
struct FieldTraits;  // primary: records and enumerations below

template <>
struct FieldTraits<bool> {
  static std::string name() { return "bool"; }
  static ReadResult read(bool& out, const json& j, LoadContext&);
  static void copy(const bool& from, bool& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<std::string> {
  static std::string name() { return "string"; }
  static ReadResult read(std::string& out, const json& j, LoadContext&);
  static void copy(const std::string& from, std::string& to, const CloneMap&) { to = from; }
};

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

// Vectors of 2, 3 or 4 numbers.
ReadResult readFloats(float* out, int n, const json& j);

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string name() { return "vector" + std::to_string(N); }
  static ReadResult read(V& out, const json& j, LoadContext&) { return readFloats(&out[0], N, j); }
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
// carries a component of the referenced type. `fits` is the component as the referenced type,
// or null; `assign` stores it once every object of the file is known.
ReadResult readComponentRef(const json& j, LoadContext& ctx, const std::string& typeName,
                            std::function<Component*(Component*)> fits,
                            std::function<void(Component*)> assign);

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static std::string name() { return registeredName(typeid(T)); }
  static ReadResult read(Ref<T>& out, const json& j, LoadContext& ctx) {
    return readComponentRef(
        j, ctx, name(), [](Component* c) -> Component* { return dynamic_cast<T*>(c); },
        [&out](Component* c) { out = Ref<T>(static_cast<T*>(c)); });
  }
  static void copy(const Ref<T>& from, Ref<T>& to, const CloneMap& m) {
    T* src = from.get();
    to = Ref<T>(src ? dynamic_cast<T*>(m.mapComponent(src)) : nullptr);
  }
};

// An array: `resize` sizes the vector before any element is read (deferred references point
// into it), then `element` reads each one.
ReadResult readArray(const json& j, const std::function<void(std::size_t)>& resize,
                     const std::function<ReadResult(std::size_t, const json&)>& element);

template <class E>
struct FieldTraits<std::vector<E>> {
  static std::string name() { return "array of " + FieldTraits<E>::name(); }
  static ReadResult read(std::vector<E>& out, const json& j, LoadContext& ctx) {
    return readArray(
        j, [&out](std::size_t n) { out.clear(), out.resize(n); },
        [&out, &ctx](std::size_t i, const json& e) {
          return FieldTraits<E>::read(out[i], e, ctx);
        });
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
