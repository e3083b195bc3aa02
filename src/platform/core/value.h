// The argument of an operation called by a binding or by name: none, or one simple value.
#pragma once
#include <string>
#include <variant>

#include "platform/core/ref.h"

namespace kb {

class GameObject;

enum class ArgKind { None, Bool, Int, Float, String, Object };

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

const char* argKindName(ArgKind kind);
ArgKind kindOf(const Value& v);

// Converts between the numeric kinds where that is lossless enough for a binding's argument.
bool convertValue(const Value& in, ArgKind want, Value& out);

}  // namespace kb
