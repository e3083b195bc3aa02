/*
 * Turns JSON values into typed fields and reports a value it refuses as a FieldError; an empty
 * result means success. A reader checks the JSON kind first, then the range, and then stores the
 * value. References take two steps: the id is taken while reading, and the lookup is handed to the
 * LoadContext to run later, so an id need not be known yet when its field is read. Arrays and
 * records call the readers of their parts, and on the way out put their index or key in front of
 * the error's path.
 */
#include "platform/core/field_traits.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/checks/input_checks.h"

namespace kb {

// Integers and fractions are told apart, so 3 gives "an integer" and 3.5 gives "a number". The
// default covers the library's kinds that JSON text has no form for, such as binary.
std::string jsonKind(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

std::string quotedForMessage(const std::string& text) { return checks::quoted(text); }

ReadResult FieldTraits<bool>::read(bool& out, const json& j, LoadContext&) {
  if (!j.is_boolean()) return fieldError("expected bool, got " + jsonKind(j));
  out = j.get<bool>();
  return std::nullopt;
}

ReadResult FieldTraits<std::string>::read(std::string& out, const json& j, LoadContext&) {
  if (!j.is_string()) return fieldError("expected string, got " + jsonKind(j));
  out = j.get<std::string>();
  return std::nullopt;
}

ReadResult FieldTraits<int>::read(int& out, const json& j, LoadContext&) {
  // Any number passes here, fractions included; whether it fits an int is left to
  // checks::readInt32, whose non-empty text becomes the error.
  if (!j.is_number()) return fieldError("expected int, got " + jsonKind(j));
  if (std::string why = checks::readInt32(j, out); !why.empty()) return fieldError(why);
  return std::nullopt;
}

ReadResult FieldTraits<float>::read(float& out, const json& j, LoadContext&) {
  if (!j.is_number()) return fieldError("expected float, got " + jsonKind(j));
  if (std::string why = checks::readFloat(j, out); !why.empty()) return fieldError(why);
  return std::nullopt;
}

ReadResult FieldTraits<double>::read(double& out, const json& j, LoadContext&) {
  if (!j.is_number()) return fieldError("expected float, got " + jsonKind(j));
  if (!std::isfinite(j.get<double>())) return fieldError("the number is not finite");
  out = j.get<double>();
  return std::nullopt;
}

ReadResult FieldTraits<Color>::read(Color& out, const json& j, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The '#' is optional. The digits are checked before std::stoul, which would otherwise throw
    // on bad text or stop early at the first bad character.
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return fieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + checks::quoted(j.get<std::string>()));
    const unsigned long v = std::stoul(s, nullptr, 16);
    if (s.size() == 6)
      out = Color::hex(static_cast<unsigned>(v));
    else
      out = Color::hex(static_cast<unsigned>(v >> 8), (v & 0xff) / 255.0f);
    return std::nullopt;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so [r, g, b] is opaque. The parts are gathered here first, and `out`
    // keeps its old value when one of them is refused.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return fieldError("expected numbers in the colour");
      if (std::string why = checks::readFloat(j[i], c[i]); !why.empty()) return fieldError(why);
      if (c[i] < 0.0f || c[i] > 1.0f) return fieldError("colour parts must be from 0 to 1");
    }
    out = {c[0], c[1], c[2], c[3]};
    return std::nullopt;
  }
  return fieldError("expected a colour (\"#RRGGBB\" or [r, g, b, a]), got " + jsonKind(j));
}

ReadResult FieldTraits<Ref<GameObject>>::read(Ref<GameObject>& out, const json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return std::nullopt;
  }
  if (!j.is_string()) return fieldError("expected the id of an object, got " + jsonKind(j));
  const std::string id = j.get<std::string>();
  // The lookup keeps a reference to the field and to the context, so neither may move or be
  // destroyed before the deferred work has run. The id is copied because the local string ends
  // with this call.
  ctx.defer([&out, id, &ctx]() -> ReadResult {
    GameObject* o = ctx.object(id);
    if (!o) return fieldError(checks::quoted(id) + " is not an object of this file");
    out = Ref<GameObject>(o);
    return std::nullopt;
  });
  return std::nullopt;
}

// `out` must have room for n floats. They are written one by one, so an error at index 2 leaves
// the first two already changed.
ReadResult readFloats(float* out, int n, const json& j) {
  if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
    return fieldError("expected an array of " + std::to_string(n) + " numbers, got " + jsonKind(j));
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number())
      return fieldError("expected numbers in the vector, got " + jsonKind(j[i]));
    if (std::string why = checks::readFloat(j[i], out[i]); !why.empty()) return fieldError(why);
  }
  return std::nullopt;
}

namespace {
// An id that names a component is decided by that component alone: if it does not fit, the result
// is null and no object is tried. An id that names an object gives the first of its components
// that fits.
Component* resolveComponentRef(const std::string& id, LoadContext& ctx,
                               const std::function<Component*(Component*)>& fits) {
  if (Component* c = ctx.component(id)) return fits(c);
  if (GameObject* o = ctx.object(id))
    for (auto& c : o->components())
      if (Component* fit = fits(c.get())) return fit;
  return nullptr;
}
}  // namespace

// `fits` returns the component to store, or null to refuse it, and `assign` stores it. A JSON null
// assigns at once; otherwise `assign` runs later, so whatever it refers to must still be there
// then.
ReadResult readComponentRef(const json& j, LoadContext& ctx, const std::string& typeName,
                            std::function<Component*(Component*)> fits,
                            std::function<void(Component*)> assign) {
  if (j.is_null()) {
    assign(nullptr);
    return std::nullopt;
  }
  if (!j.is_string())
    return fieldError("expected the id of a " + typeName + ", got " + jsonKind(j));
  ctx.defer([id = j.get<std::string>(), &ctx, typeName, fits = std::move(fits),
             assign = std::move(assign)]() -> ReadResult {
    Component* c = resolveComponentRef(id, ctx, fits);
    if (!c) return fieldError(quotedForMessage(id) + " is not a " + typeName + " of this file");
    assign(c);
    return std::nullopt;
  });
  return std::nullopt;
}

ReadResult readArray(const json& j, const std::function<void(std::size_t)>& resize,
                     const std::function<ReadResult(std::size_t, const json&)>& element) {
  if (!j.is_array()) return fieldError("expected an array, got " + jsonKind(j));
  // The full size is set once, before any element is read. An element that defers a lookup may
  // hold a reference to its slot, which later growth could leave dangling.
  resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (auto err = element(i, j[i])) {
      // Each level adds its part in front: ".mass" from a record at index 2 becomes "[2].mass",
      // and a record holding the array under "parts" makes it ".parts[2].mass".
      err->where = "[" + std::to_string(i) + "]" + err->where;
      return err;
    }
  }
  return std::nullopt;
}

// Accepts a registered name, matched exactly including case, or an integer equal to a registered
// value. A number written 2.0 is refused, as it is not an integer kind. `out` changes only on a
// match.
ReadResult readEnum(std::type_index type, int& out, const json& j) {
  const EnumInfo* e = TypeRegistry::global().findEnum(type);
  if (!e) return fieldError("enumeration is not registered");
  if (j.is_string()) {
    for (auto& [name, value] : e->values)
      if (name == j.get<std::string>()) {
        out = value;
        return std::nullopt;
      }
    std::string names;
    for (auto& [name, value] : e->values) names += (names.empty() ? "" : ", ") + name;
    return fieldError(checks::quoted(j.get<std::string>()) + " is not a value of " + e->name + " (" + names + ")");
  }
  if (j.is_number_integer()) {
    int v = 0;
    if (std::string why = checks::readInt32(j, v); !why.empty()) return fieldError(why);
    for (auto& [name, value] : e->values)
      if (value == v) {
        out = v;
        return std::nullopt;
      }
    return fieldError(std::to_string(v) + " is not a value of " + e->name);
  }
  return fieldError("expected a value of " + e->name + ", got " + jsonKind(j));
}

// `self` must point to an object of the type `info` describes. A key missing from the JSON leaves
// its field as it was, so defaults survive, while an unknown key is an error, which catches
// misspellings. Reading stops at the first error, with earlier fields already set.
ReadResult readRecord(const TypeInfo& info, void* self, const json& j, LoadContext& ctx) {
  if (!j.is_object()) return fieldError("expected a " + info.name + " record, got " + jsonKind(j));
  for (auto& [key, value] : j.items()) {
    const FieldInfo* f = info.findField(key);
    if (!f) return FieldError{"unknown field of " + info.name, "." + checks::printable(key, checks::kMaxQuotedBytes)};
    if (auto err = f->read(self, value, ctx)) {
      err->where = "." + key + err->where;
      return err;
    }
  }
  return std::nullopt;
}

// Both pointers must address the type `info` describes, as void* lets nothing check it. Only the
// fields listed in `info` are copied; other members of `to` stay as they were.
void copyRecord(const TypeInfo& info, const void* from, void* to, const CloneMap& m) {
  for (auto& f : info.fields) f.copy(from, to, m);
}

}  // namespace kb
