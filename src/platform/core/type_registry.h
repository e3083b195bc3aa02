// One description per component type and record type: its fields and operations.
//
// The scene loader, the validator, the cloner, delayed calls and `kerbside components` all read
// this one description. Register a component next to its class:
//
//   KB_COMPONENT(gameManager) {
//     t.field("letterPause", &gameManager::letterPause)
//      .op("Pause", &gameManager::Pause);
//   }
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/value.h"

namespace kb {

class LoadContext;

class Component;
class GameObject;
class LoadContext;
class CloneMap;

// A reading problem: the message, and the path inside the field ("[2].Levels") it concerns.
struct FieldError {
  std::string message;
  std::string where;
};
using ReadResult = std::optional<FieldError>;

struct FieldInfo {
  std::string name;
  std::function<std::string()> typeName;
  // Reads the field of the record or component at `self` from JSON.
  std::function<ReadResult(void* self, const nlohmann::json&, LoadContext&)> read;
  // Copies the field from one instance to another, pointing references into a clone.
  std::function<void(const void* from, void* to, const CloneMap&)> copy;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool routine = false;  // the operation is a timed routine; calling it starts it
  std::function<void(Component&, const Value&)> call;
  // What is wrong with the argument a scene binds to it (see TypeBuilder::argumentCheck).
  std::function<std::string(const Value&, const LoadContext&)> checkArgument;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isComponent = false;
  std::function<std::shared_ptr<Component>()> create;  // components only
  std::function<void*(Component&)> self;               // the component as its own type
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // A whole-instance check run once every field and reference of a loaded scene is read:
  // empty when the instance is sound, else the problem (fields that must agree with each other,
  // or with the files they name where the context has the assets folder).
  std::function<std::string(const void* self, const LoadContext& ctx)> check;
  // A problem the instance can live with (it leaves one part unused): `validate` reports it as a
  // problem, while a game loading the scene logs it as one error line and carries on.
  std::function<std::string(const void* self)> flaw;
  // A body the physics moves (a rigid body, a car, a walker): a scene file holds only a few
  // dozen, since a pile of them at one spot costs the physics the square of their number.
  bool movingBody = false;
  // The registered base type whose fields and operations it inherits. Kept as a type, since the
  // base may register after this type during static initialisation.
  std::optional<std::type_index> baseType;
  std::string base;  // its name, once resolved

  const FieldInfo* findField(const std::string& n) const;
  const OpInfo* findOp(const std::string& n) const;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
};

class TypeRegistry {
 public:
  static TypeRegistry& global();

  TypeInfo& add(TypeInfo info);
  void addEnum(std::type_index type, EnumInfo info);

  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  const EnumInfo* findEnum(std::type_index type) const;
  std::vector<const TypeInfo*> all() const;
  std::vector<const EnumInfo*> enums() const;

  // Copies the fields and operations of registered bases into derived types (done lazily).
  void resolveBases() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::type_index, EnumInfo> enums_;
  mutable bool basesResolved_ = false;
};

// The type name a component or record type is registered under, for messages.
std::string registeredName(std::type_index type);

}  // namespace kb
