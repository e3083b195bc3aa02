/*
 * Stores the descriptions of types and enumerations and finds them by name or by C++ type.
 * Registration only files a description. Lookups of types, fields and operations first make sure
 * that inherited members have been merged, so callers see a type's own and inherited members in
 * one list.
 */
#include "platform/core/type_registry.h"

#include <algorithm>

namespace kb {

const FieldInfo* TypeInfo::findField(const std::string& n) const {
  TypeRegistry::global().resolveBases();
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::findOp(const std::string& n) const {
  TypeRegistry::global().resolveBases();
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  // Built on the first call, so registrations in other files' static initialisers find it ready
  // whatever order they run in.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::add(TypeInfo info) {
  // Held on the heap so that its address stays put while the maps grow; the type index and the
  // builder both point to it.
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo& ref = *owned;
  byType_[ref.type] = &ref;
  byName_[ref.name] = std::move(owned);
  basesResolved_ = false;
  return ref;
}

void TypeRegistry::addEnum(std::type_index type, EnumInfo info) {
  enums_[type] = std::move(info);
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  resolveBases();
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  resolveBases();
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  resolveBases();
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : byName_) out.push_back(info.get());
  return out;
}

std::vector<const EnumInfo*> TypeRegistry::enums() const {
  std::vector<const EnumInfo*> out;
  for (auto& [type, info] : enums_) out.push_back(&info);
  // Sorted by name because the order of type indexes says nothing about names.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

void TypeRegistry::resolveBases() const {
  if (basesResolved_) return;
  basesResolved_ = true;
  // Registration happens during static initialisation in any order, so inherited members are
  // copied in on first use: base first, so chains of several levels come out whole.
  std::vector<std::string> done;
  std::function<void(TypeInfo&)> resolve = [&](TypeInfo& t) {
    // A type can be reached both from the loop below and through a derived type. Merging it twice
    // would duplicate its operations, so finished names are remembered.
    if (!t.baseType || std::find(done.begin(), done.end(), t.name) != done.end()) return;
    done.push_back(t.name);
    auto bt = byType_.find(*t.baseType);
    // Without a registered base, the type keeps just its own members.
    if (bt == byType_.end()) return;
    t.base = bt->second->name;
    auto it = byName_.find(t.base);
    if (it == byName_.end()) return;
    resolve(*it->second);
    // A field the type registers again (with a check of its own) replaces the base's.
    std::vector<FieldInfo> fields;
    // If the base has a and b and the type has its own b and c, the result is a, then the type's
    // b, then c.
    for (const FieldInfo& f : it->second->fields)
      if (std::none_of(t.fields.begin(), t.fields.end(),
                       [&](const FieldInfo& mine) { return mine.name == f.name; }))
        fields.push_back(f);
    fields.insert(fields.end(), t.fields.begin(), t.fields.end());
    t.fields = std::move(fields);
    std::vector<OpInfo> ops = it->second->ops;
    ops.insert(ops.end(), t.ops.begin(), t.ops.end());
    t.ops = std::move(ops);
  };
  for (auto& [name, info] : byName_) resolve(*info);
}

std::string registeredName(std::type_index type) {
  auto& reg = TypeRegistry::global();
  if (const EnumInfo* e = reg.findEnum(type)) return e->name;
  if (const TypeInfo* t = reg.find(type)) return t->name;
  // An unregistered type falls back to the compiler's own name for it, which differs between
  // compilers.
  return type.name();
}

}  // namespace kb
