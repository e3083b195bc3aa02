/*
 * Turns a JSON scene into a tree of game objects, or into one error message and no objects. A file
 * is read to text, the text parsed, and the document handed to a Builder made for that one run.
 * The Builder creates objects depth first, registering ids and queuing checks, and settles
 * references once the whole tree stands. Any failure is thrown from deep in the recursion and
 * caught in run(), which drops the partial tree. A null engine means validation: the same steps,
 * with stricter treatment of flaws.
 */
#include "platform/scenefile/scene_file.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/checks/input_checks.h"
#include "platform/core/engine.h"
#include "platform/core/field_traits.h"
#include "platform/core/load_context.h"
#include "platform/core/log.h"
#include "platform/core/spawn_limits.h"
#include "platform/core/transform.h"

namespace kb {

using nlohmann::json;

namespace {

// Objects inside objects deeper than this are refused (the file's JSON depth is limited too).
constexpr int kMaxObjectDepth = 32;
// One file holds no more objects than may be alive at once.
constexpr long kMaxObjects = SpawnLimits::Bounds{}.objects;
// Bodies the physics moves, in one file: the game's levels hold one or two. At one spot every
// pair of them touches: 64 cost a few milliseconds a step, 500 a second, 2,000 took gigabytes.
constexpr long kMaxMovingBodies = 64;
// Positions farther out than this lose the precision physics and drawing need.
constexpr float kMaxCoordinate = 1e6f;

// Not derived from std::exception, so run() catches it by its own clause and can tell a reported
// problem from an unexpected one.
struct BuildError {
  std::string message;
};

// Serves one document: the ids, queues and counters below are not reset by run(), so a second run
// would still see the first one's.
class Builder {
 public:
  Builder(std::string file, Engine* engine, std::filesystem::path assetRoot = {})
      : file_(std::move(file)), ctx_(engine) {
    ctx_.setAssetRoot(std::move(assetRoot));
  }

  // The order matters: build the tree, resolve references, run the checks, then look for flaws.
  // Each later stage relies on the earlier ones having finished for the whole file.
  SceneBuild run(const json& doc) {
    SceneBuild out;
    try {
      if (!doc.is_object()) fail("", "the file must hold a JSON object with \"objects\"");
      for (auto& [k, v] : doc.items())
        if (k != "objects" && k != "scene") fail("", "unknown key " + checks::quoted(k));
      // contains() comes first because operator[] on a const json object must not be given a
      // missing key.
      if (!doc.contains("objects") || !doc["objects"].is_array())
        fail("", "\"objects\" must be an array");
      std::set<std::string> rootNames;
      for (auto& o : doc["objects"]) {
        out.roots.push_back(buildObject(o, "", 1));
        checkUnique(rootNames, *out.roots.back(), "");
      }
      // Resolved after the last object is built, so a reference may name an id that appears
      // further down the file.
      for (auto& f : ctx_.takeFixups())
        if (auto err = f.resolve()) fail(f.place + err->where, err->message);
      // Checks see components with their fields read and references resolved. Their raw pointers
      // hold because out.roots still owns the tree.
      for (auto& c : checks_)
        if (std::string problem = c.info->check(c.info->self(*c.component), ctx_); !problem.empty())
          fail(c.place, problem);
      // A flaw is milder than a failed check: with an engine it is logged and the scene still
      // loads, without one it fails the file.
      for (auto& c : flaws_)
        if (std::string problem = c.info->flaw(c.info->self(*c.component)); !problem.empty()) {
          if (!ctx_.engine()) fail(c.place, problem);  // validate: a problem all the same
          ctx_.engine()->log().error(file_ + ": " + shortPlace(c.place) + ": " + problem);
        }
    } catch (const BuildError& e) {
      // The roots go before the error is set, so a caller never gets half a scene along with a
      // message.
      out.roots.clear();
      out.error = e.message;
    } catch (const std::exception& e) {
      // A gap in the checks above: still one message, and nothing of the file is kept.
      out.roots.clear();
      out.error = file_ + ": unexpected problem (" + checks::printable(e.what(), 160) + ")";
    }
    return out;
  }

 private:
  // Joins file, place and message: "a.json", "Car/Wheel" and "bad" give "a.json: Car/Wheel: bad".
  // An empty place is left out with its colon.
  [[noreturn]] void fail(const std::string& place, const std::string& message) {
    throw BuildError{file_ + (place.empty() ? "" : ": " + shortPlace(place)) + ": " + message};
  }

  // A deep object path keeps its last objects, which say the most.
  static std::string shortPlace(const std::string& place) {
    constexpr std::size_t kKeep = 200;
    if (place.size() <= kKeep) return place;
    // Cuts at the first '/' within the last 200 bytes: for a 300-byte place the search starts at
    // byte 100, so whole object names remain.
    std::size_t from = place.find('/', place.size() - kKeep);
    // Without a '/' the cut falls inside a name, so the loop below steps over UTF-8 continuation
    // bytes (10xxxxxx) to avoid starting in mid-character.
    if (from == std::string::npos) from = place.size() - kKeep;
    while (from < place.size() && (static_cast<unsigned char>(place[from]) & 0xC0) == 0x80) ++from;
    return "..." + place.substr(from);
  }

  // Builds one object and, by recursion, everything under it. parentPath serves the messages;
  // depth is 1 for a root and grows by one per level of children.
  std::shared_ptr<GameObject> buildObject(const json& j, const std::string& parentPath, int depth) {
    if (!j.is_object()) fail(parentPath, "an object must be a JSON object");
    // Counted over the whole file and before the object is made, so the one beyond the limit is
    // not created.
    if (++objects_ > kMaxObjects)
      fail("", "the file holds more than " + std::to_string(kMaxObjects) +
                   " objects, more than may be alive at once");
    // Roots are level 1, so level 32 passes and level 33 is refused, which also bounds the
    // recursion.
    if (depth > kMaxObjectDepth)
      fail(parentPath,
           "objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // A bad name is reported under the parent's path, as the object has none yet. Two siblings
    // without names both become "GameObject" and fail checkUnique().
    const std::string name =
        j.contains("name") ? expect<std::string>(j["name"], parentPath, "name") : "GameObject";
    // The printable form is for messages; the object itself gets the name as written.
    const std::string shown = checks::printable(name, checks::kMaxQuotedBytes);
    const std::string path = parentPath.empty() ? shown : parentPath + "/" + shown;
    if (name.size() > checks::kMaxNameBytes)
      fail(path, "the name is longer than " + std::to_string(checks::kMaxNameBytes) + " bytes");
    // Objects are found by '/'-separated paths (recorded sessions address controls so).
    if (name.find('/') != std::string::npos) fail(path, "the name must not contain '/'");
    // Keep this list in step with the keys read below: a key missing here is refused even if code
    // further down handles it.
    static const std::set<std::string> keys = {
        "id", "name", "tag", "active", "position", "rotation", "scale", "components", "children"};
    for (auto& [k, v] : j.items())
      if (!keys.count(k)) fail(path, "unknown key " + checks::quoted(k));
    auto obj = std::make_shared<GameObject>(name);
    if (j.contains("id"))
      registerId(j["id"], path, [&](const std::string& id) { ctx_.addObject(id, obj.get()); });
    if (j.contains("tag")) obj->setTag(expect<std::string>(j["tag"], path, "tag"));
    if (j.contains("active")) obj->setActive(expect<bool>(j["active"], path, "active"));
    auto& t = obj->transform();
    if (j.contains("position")) {
      const glm::vec3 p = vec3(j["position"], path, "position");
      // Tested on each axis by itself: a coordinate of 1,000,000 passes, 1,000,001 does not.
      if (glm::any(glm::greaterThan(glm::abs(p), glm::vec3(kMaxCoordinate))))
        fail(path + ": position",
             "must be within " + std::to_string(long(kMaxCoordinate)) + " m of the origin");
      t.setLocalPosition(p);
    }
    if (j.contains("rotation"))
      t.setLocalRotation(quatFromEuler(vec3(j["rotation"], path, "rotation")));
    if (j.contains("scale")) {
      const glm::vec3 s = vec3(j["scale"], path, "scale");
      // A zero on one axis would flatten the object and leave its matrix without an inverse.
      // Negative values pass.
      if (glm::any(glm::equal(s, glm::vec3(0.0f))))
        fail(path + ": scale", "must not be 0 along any axis");
      t.setLocalScale(s);
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) fail(path, "\"components\" must be an array");
      for (auto& c : j["components"]) buildComponent(c, *obj, path);
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) fail(path, "\"children\" must be an array");
      // One set per parent, so the same name may appear again under a different parent.
      std::set<std::string> names;
      for (auto& c : j["children"]) {
        std::shared_ptr<GameObject> child = buildObject(c, path, depth + 1);
        checkUnique(names, *child, path);
        child->setParent(obj.get(), false);
      }
    }
    return obj;
  }

  // Siblings have names of their own: an object's path names one object.
  void checkUnique(std::set<std::string>& names, const GameObject& obj,
                   const std::string& parentPath) {
    // insert() yields false for a name already present, so the later of two equal siblings is
    // refused. Full names are compared, not the shortened ones shown in messages.
    if (names.insert(obj.name).second) return;
    const std::string shown = checks::printable(obj.name, checks::kMaxQuotedBytes);
    fail((parentPath.empty() ? shown : parentPath + "/" + shown) + ": name",
         "another object beside it has this name already");
  }

  // Creates a component, attaches it, then fills its fields from the remaining keys. A key that
  // matches no field fails the file, so a misspelt field is not silently ignored.
  void buildComponent(const json& j, GameObject& obj, const std::string& path) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      fail(path, "a component needs a \"type\"");
    const std::string type = j["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::global().find(type);
    // The registry also holds types that are not components, so finding the name is not enough.
    if (!info || !info->isComponent) fail(path, "unknown component type " + checks::quoted(type));
    if (!info->create)
      fail(path, "component type " + checks::quoted(type) + " cannot be placed in a scene");
    auto comp = info->create();
    if (j.contains("id"))
      registerId(j["id"], path, [&](const std::string& id) { ctx_.addComponent(id, comp.get()); });
    if (j.contains("enabled"))
      comp->setEnabled(expect<bool>(j["enabled"], path, type + ".enabled"));
    // The pointers queued below are used after this function returns, so they rely on the object
    // keeping the component.
    obj.attachComponent(comp);
    // The counter rises only for types marked movingBody: the 64th in the file passes, the 65th
    // fails.
    if (info->movingBody && ++movingBodies_ > kMaxMovingBodies)
      fail(path + ": " + type, "the file holds more than " + std::to_string(kMaxMovingBodies) +
                                   " bodies the physics moves (rigid bodies, cars, walkers)");
    // Queued, not run: the fields are still unread here and references wait for the end of the
    // file.
    if (info->check) checks_.push_back({comp.get(), info, path + ": " + type});
    if (info->flaw) flaws_.push_back({comp.get(), info, path + ": " + type});
    for (auto& [key, value] : j.items()) {
      // These three were handled above; without the skip they would be looked up as fields.
      if (key == "type" || key == "id" || key == "enabled") continue;
      const FieldInfo* f = info->findField(key);
      const std::string place =
          path + ": " + type + "." + checks::printable(key, checks::kMaxQuotedBytes);
      if (!f) fail(place, "unknown field");
      // Set before the read, so that a reference left for later can still be reported at this
      // field.
      ctx_.setPlace(place);
      if (auto err = f->read(info->self(*comp), value, ctx_))
        fail(place + err->where, err->message);
    }
  }

  // Objects and components pass the same hasId() test, so they cannot share an id. `add` runs once
  // every test has passed.
  template <class F>
  void registerId(const json& id, const std::string& path, F add) {
    if (!id.is_string() || id.get<std::string>().empty())
      fail(path, "an \"id\" must be a non-empty string");
    const std::string s = id.get<std::string>();
    if (s.size() > checks::kMaxNameBytes)
      fail(path, "the id " + checks::quoted(s) + " is too long");
    if (ctx_.hasId(s)) fail(path, "the id " + checks::quoted(s) + " is used twice");
    add(s);
  }

  template <class T>
  T expect(const json& j, const std::string& path, const std::string& what) {
    // A throwaway context: the plain values read here (strings, flags, vectors) add nothing to
    // ctx_.
    LoadContext scratch;
    T v{};
    // For a root's name the path is empty, so the place is just "name".
    if (auto err = FieldTraits<T>::read(v, j, scratch))
      fail(path.empty() ? what : path + ": " + what, err->message);
    return v;
  }
  glm::vec3 vec3(const json& j, const std::string& path, const std::string& what) {
    return expect<glm::vec3>(j, path, what);
  }

  // Shared by both queues; the pointer does not own the component and is valid while the tree
  // being built lives.
  struct PendingCheck {
    Component* component;
    const TypeInfo* info;
    std::string place;
  };

  std::string file_;
  LoadContext ctx_;
  std::vector<PendingCheck> checks_;
  std::vector<PendingCheck> flaws_;
  long objects_ = 0;
  long movingBodies_ = 0;
};

}  // namespace

namespace {

SceneBuild buildText(std::string_view text, const std::string& fileLabel, Engine* engine,
                     const std::filesystem::path& assetRoot) {
  std::string error;
  const std::optional<json> doc = checks::parseJson(text, error, /*allowComments=*/true);
  // A parse error comes back in the same form as a build error: no roots and a labelled message.
  if (!doc) return {{}, fileLabel + ": " + error};
  return Builder(fileLabel, engine, assetRoot).run(*doc);
}

SceneBuild buildFile(const std::filesystem::path& file, Engine* engine,
                     const std::filesystem::path& assetRoot) {
  const std::string label = checks::printable(file.string(), checks::kMaxPathBytes);
  std::string error;
  const std::optional<std::string> text = checks::readTextFile(file, error);
  if (!text) return {{}, label + ": " + error};
  return buildText(*text, label, engine, assetRoot);
}

// The assets folder a scene file lies in: the one holding the nearest "scenes" folder above it
// (assets/scenes/levels/Place1.json lies in assets). Empty when there is none.
std::filesystem::path assetRootOf(const std::filesystem::path& file) {
  // With an error code absolute() does not throw; on failure the path is empty, the loop ends at
  // once and no assets folder is found.
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(file, ec).lexically_normal();
  // Climbs from the file's folder until only the filesystem root is left: for
  // /g/assets/scenes/levels/A.json it tries "levels", then "scenes", and returns /g/assets.
  for (std::filesystem::path dir = whole.parent_path(); dir.has_relative_path();
       dir = dir.parent_path())
    if (dir.filename() == "scenes") return dir.parent_path();
  return {};
}

}  // namespace

// Takes a document already parsed, so the text checks in buildText() do not apply; the Builder's
// own limits still do.
SceneBuild buildScene(const json& doc, const std::string& fileLabel, Engine* engine) {
  return Builder(fileLabel, engine).run(doc);
}

SceneBuild buildSceneText(std::string_view text, const std::string& fileLabel, Engine* engine) {
  return buildText(text, fileLabel, engine, {});
}

SceneBuild buildSceneFile(const std::filesystem::path& file, Engine* engine) {
  return buildFile(file, engine, {});
}

// The one entry that passes an assets folder. The null engine turns flaws into errors, and the
// built tree is thrown away.
std::string validateSceneFile(const std::filesystem::path& file) {
  return buildFile(file, nullptr, assetRootOf(file)).error;
}

void useSceneDirectory(Engine& engine, const std::filesystem::path& dir) {
  // `dir` is captured by value because the engine keeps the function after this call returns.
  // nullopt means no such scene, while a broken file yields a SceneBuild with its error.
  engine.setSceneSource([dir](const std::string& name, Engine& e) -> std::optional<SceneBuild> {
    // The name is checked before it is joined to the folder, so a refused one does not reach the
    // disk.
    if (!checks::checkFileName(name + ".json").empty()) return std::nullopt;
    const auto file = dir / (name + ".json");
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return std::nullopt;
    return buildSceneFile(file, &e);
  });
}

}  // namespace kb
