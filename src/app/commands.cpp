#include "app/commands.h"

#include "platform/core/type_registry.h"
#include "platform/scenefile/scene_file.h"

namespace kb {

int validateCommand(const std::vector<std::filesystem::path>& files, std::ostream& out, std::ostream& err) {
  int bad = 0;
  for (auto& f : files) {
    const std::string msg = validateSceneFile(f);
    if (msg.empty()) {
      out << f.string() << ": ok\n";
    } else {
      err << msg << "\n";
      ++bad;
    }
  }
  return bad ? 1 : 0;
}

int componentsCommand(std::ostream& out) {
  auto& reg = TypeRegistry::global();
  for (const TypeInfo* t : reg.all()) {
    out << (t->isComponent ? "component " : "record ") << t->name;
    if (!t->base.empty()) out << " : " << t->base;
    out << "\n";
    for (auto& f : t->fields) out << "  field " << f.name << ": " << f.typeName() << "\n";
    for (auto& op : t->ops) {
      out << "  operation " << op.name << "(" << (op.arg == ArgKind::None ? "" : argKindName(op.arg)) << ")";
      if (op.routine) out << " [timed routine]";
      out << "\n";
    }
  }
  for (const EnumInfo* e : reg.enums()) {
    out << "enum " << e->name << "\n";
    for (auto& [name, value] : e->values) out << "  " << name << " = " << value << "\n";
  }
  return 0;
}

}  // namespace kb
