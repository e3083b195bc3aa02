/*
 * Names the kinds of operation argument and converts a Value to the kind an operation wants.
 */
#include "platform/core/value.h"

namespace kb {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "?";
}

// Relies on ArgKind listing its kinds in the same order as Value's alternatives: index 3 is float
// and ArgKind::Float is 3.
ArgKind kindOf(const Value& v) { return static_cast<ArgKind>(v.index()); }

bool convertValue(const Value& in, ArgKind want, Value& out) {
  const ArgKind have = kindOf(in);
  if (have == want) {
    out = in;
    return true;
  }
  // An operation without an argument accepts any value and drops it.
  if (want == ArgKind::None) {
    out = std::monostate{};
    return true;
  }
  if (want == ArgKind::Float && have == ArgKind::Int) {
    out = static_cast<float>(std::get<int>(in));
    return true;
  }
  if (want == ArgKind::Int && have == ArgKind::Float) {
    // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    out = static_cast<int>(std::get<float>(in));
    return true;
  }
  // On failure out is left untouched.
  return false;
}

}  // namespace kb
