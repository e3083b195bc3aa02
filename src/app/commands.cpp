/*
 * Carries out two developer commands, writing to the streams the caller passes and returning the
 * process's exit code. Validation expands the given paths into a flat list of files, picks a check
 * for each by its extension and goes on after a failure, so one run reports every bad file.
 * Results and the final count go to out, problems and warnings to err. The component listing
 * prints the global TypeRegistry as text.
 */
#include "app/commands.h"

#include <algorithm>

#include "platform/core/type_registry.h"
#include "platform/nav/nav_bake.h"
#include "platform/scenefile/scene_file.h"

namespace kb {

namespace {
// A directory stands for every scene file under it (the level files live in scenes/levels) and
// every baked navigation mesh (scenes/nav).
std::vector<std::filesystem::path> sceneFiles(const std::vector<std::filesystem::path>& given) {
  std::vector<std::filesystem::path> out;
  for (auto& f : given) {
    std::error_code error;
    if (!std::filesystem::is_directory(f, error)) {
      // A path that is not a directory, or cannot be examined, is kept whatever its extension, so
      // the check itself reports on it.
      out.push_back(f);
      continue;
    }
    // Parts that cannot be listed are skipped rather than ending the command.
    std::vector<std::filesystem::path> found;
    const auto skip = std::filesystem::directory_options::skip_permission_denied;
    for (std::filesystem::recursive_directory_iterator it(f, skip, error), end; !error && it != end;
         it.increment(error))
      if (it->is_regular_file(error) &&
          (it->path().extension() == ".json" || it->path().extension() == ".nav"))
        found.push_back(it->path());
    // Directory iteration has no set order, so each directory's finds are sorted; the order of the
    // arguments themselves is kept.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}
}  // namespace

int validateCommand(const std::vector<std::filesystem::path>& given, std::ostream& out, std::ostream& err) {
  const std::vector<std::filesystem::path> files = sceneFiles(given);
  // Without this exit, a directory holding nothing to check would end as 0 files, 0 problems and
  // code 0.
  if (files.empty()) {
    err << "validate: no scene file (.json) or baked navigation mesh (.nav) found in";
    for (auto& f : given) err << " " << f.string();
    err << "\n";
    return 1;
  }
  int bad = 0;
  for (auto& f : files) {
    if (f.extension() == ".nav") {
      // A baked mesh lives in scenes/nav; the scene files it names are relative to scenes/.
      const BakeCheck c = checkBakedNavMesh(f, f.parent_path().parent_path());
      // An error hides a warning for the same mesh; a warning alone is not counted, so it leaves
      // the exit code at 0.
      if (!c.error.empty()) {
        err << c.error << "\n";
        ++bad;
      } else if (!c.warning.empty()) {
        err << "warning: " << c.warning << "\n";
      } else {
        out << f.string() << ": ok\n";
      }
      continue;
    }
    const std::string msg = validateSceneFile(f);
    if (msg.empty()) {
      out << f.string() << ": ok\n";
    } else {
      err << msg << "\n";
      ++bad;
    }
  }
  out << files.size() << (files.size() == 1 ? " file" : " files") << " checked, " << bad
      << (bad == 1 ? " problem" : " problems") << "\n";
  // 1 however many problems there were: a process status keeps eight bits, so a count of 256 would
  // read as 0.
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
