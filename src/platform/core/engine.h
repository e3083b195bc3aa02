// The engine: the scene tree, the frame, time, timed routines, scene loading and services.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/active_list.h"
#include "platform/core/component.h"
#include "platform/core/delayed_calls.h"
#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/spawn_limits.h"
#include "platform/core/time.h"

namespace kb {

// What building a scene gives: its root objects, not yet part of the engine, or an error.
struct SceneBuild {
  std::vector<std::shared_ptr<GameObject>> roots;
  std::string error;
};
using SceneBuilder = std::function<SceneBuild(Engine&)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  RoutineScheduler& routines() { return routines_; }
  // How often something has happened: an object made or destroyed, a component enabled or
  // disabled, a routine started, two bodies starting or ceasing to touch, a line logged. A
  // frame in which none of it happens is a steady frame (one that must not allocate).
  std::uint64_t changeCount() const { return changes_ + routines_.started() + log_.added(); }
  // For systems that see something happen (physics: a contact beginning or ending).
  void noteChange() { ++changes_; }
  DelayedCalls& delayedCalls() { return delayed_; }

  // ---- the frame -------------------------------------------------------------------------
  // Runs one frame of the given real length (seconds).
  void step(float frameSeconds);
  void runFrames(int frames, float frameSeconds = 1.0f / 60.0f);
  void runSeconds(double seconds, float frameSeconds = 1.0f / 60.0f);
  // Work handed over from other threads; runs at the start of the next frame, on this thread.
  void post(std::function<void()> work);
  // While covered (a full-screen advertisement, like an app sent to the background) a frame
  // runs only the work handed over from other threads, the systems that run while covered, and
  // the end of the frame: no game time passes and no component or routine runs.
  void setCovered(bool covered) { covered_ = covered; }
  bool covered() const { return covered_; }
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- objects ---------------------------------------------------------------------------
  GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
  // Adds an object built elsewhere (the scene loader) at the root or under a parent.
  GameObject& adopt(std::shared_ptr<GameObject> object, GameObject* parent = nullptr);
  // A deep copy of a template; references inside the template point into the copy. Null, with
  // an error line, when the copy would pass one of the SpawnLimits (spawn_limits.h).
  GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  SpawnLimits& spawnLimits() { return spawnLimits_; }
  // Destruction happens at the end of the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // Moves a root object out of the scene, so that scene loads leave it alone.
  void dontDestroyOnLoad(GameObject& object);
  // The active objects with a tag, in the order they became active (those active when the tag
  // was first asked for in the tree's order). A list is kept from the first time a tag is asked
  // for, and kept on activation: no tree walk, and the reference form allocates nothing.
  const std::vector<GameObject*>& taggedObjects(const std::string& tag);
  std::vector<GameObject*> findWithTag(const std::string& tag);
  GameObject* findOneWithTag(const std::string& tag);
  GameObject* findByName(const std::string& name) const;
  // The active, enabled components of type T (or derived from it), in the order they became
  // so. A list is kept from the first time a type is asked for: no tree walk, no allocation.
  template <class T>
  std::vector<T*> findComponents() {
    std::vector<T*> out;
    forEachActive<T>([&](T* c) { out.push_back(c); });
    return out;
  }
  template <class T, class F>
  void forEachActive(F&& fn) {
    activeOf<T>().forEach([&](Component* c) { fn(static_cast<T*>(c)); });
  }
  // The active, enabled components that subscribed to interface events.
  ActiveList& interfaceListeners();
  template <class T>
  ActiveList& activeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    return typedList(typeKey<T>(), [](Component& c) {
      if constexpr (std::is_same_v<T, Component>)
        return true;
      else
        return dynamic_cast<T*>(&c) != nullptr;
    });
  }
  const std::vector<std::shared_ptr<GameObject>>& sceneRoots() const { return sceneRoots_; }
  const std::vector<std::shared_ptr<GameObject>>& survivors() const { return survivors_; }
  // Visits every object, depth first, survivors first; inactive ones too.
  template <class F>
  void forEachObject(F&& fn) const {
    for (std::size_t i = 0; i < survivors_.size(); ++i) visitTree(survivors_[i], fn);
    for (std::size_t i = 0; i < sceneRoots_.size(); ++i) visitTree(sceneRoots_[i], fn);
  }

  // ---- scenes ----------------------------------------------------------------------------
  void addScene(const std::string& name, SceneBuilder builder);
  // Builds scenes that are not added by name (the scene files).
  void setSceneSource(std::function<std::optional<SceneBuild>(const std::string&, Engine&)> source);
  // Loads at the end of the current frame.
  void loadScene(const std::string& name);
  // Loads at once; false (with an error line) when the scene is unknown or broken.
  bool loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return sceneName_; }

  // ---- services and systems ----------------------------------------------------------------
  // A service the program installed (app/systems.h installs every one the game uses). Asking
  // for one that is not installed is a wiring fault: one error line names it and the program
  // stops.
  template <class T>
  T& service() {
    auto it = services_.find(typeid(T));
    if (it == services_.end()) missingService(typeid(T));
    return *static_cast<T*>(it->second.get());
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void provide(std::shared_ptr<T> s) {
    if constexpr (std::is_base_of_v<EngineSystem, T>) addSystem(s.get());
    services_[typeid(T)] = std::move(s);
  }
  void addSystem(EngineSystem* system);
  void removeSystem(EngineSystem* system);
  [[noreturn]] static void missingService(const std::type_info& type);

  // ---- singletons ------------------------------------------------------------------------
  // The one component of its kind that game code reaches by name (a singleton's `instance`),
  // kept by the engine its level runs in, so two engines in one process (tests, benchmarks)
  // never see each other's. Weak: once destroyed it reads as "no longer exists".
  template <class T>
  Ref<T>& instance() {
    auto& slot = instances_[typeid(T)];
    if (!slot) slot = std::make_shared<Ref<T>>();
    return *static_cast<Ref<T>*>(slot.get());
  }

  // ---- used by objects and components ------------------------------------------------------
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void attachRoot(std::shared_ptr<GameObject> object);
  void detachRoot(GameObject& object);
  // An object joins its tag's list (when the tag has one) on activation and leaves on the reverse.
  void listTag(GameObject& object);
  void unlistTag(GameObject& object);

 private:
  friend class Component;
  struct TypedList {
    const void* key;
    bool (*matches)(Component&);
    ActiveList list;
  };
  template <class T>
  static const void* typeKey() {
    static const char key = 0;
    return &key;
  }
  ActiveList& typedList(const void* key, bool (*matches)(Component&));
  // A component joins the lists when it is enabled on an active object and leaves on the reverse
  // (or, as a safety net, when it is freed while listed).
  void listComponent(Component& c);
  void unlistComponent(Component& c, bool dying);
  template <class F>
  static void visitTree(const std::shared_ptr<GameObject>& o, F& fn) {
    std::shared_ptr<GameObject> keep = o;  // fn may move it elsewhere in the tree
    fn(*keep);
    const auto& kids = keep->children();
    for (std::size_t i = 0; i < kids.size(); ++i) visitTree(kids[i], fn);
  }
  void runStarts();
  template <class F>
  void forEachSystem(F&& fn);
  void endOfFrame();
  void coveredStep(float dt);
  void runPosted();
  void destroyNow(GameObject& object);
  void destroyComponentNow(Component& c);
  void unloadScene();
  bool applySceneLoad(const std::string& name);
  const std::vector<EngineSystem*>& sortedSystems();

  Time time_;
  Log log_;
  SpawnLimits spawnLimits_;
  RoutineScheduler routines_;
  DelayedCalls delayed_;
  double physicsAccumulator_ = 0.0;
  bool quitRequested_ = false;
  bool covered_ = false;

  std::vector<std::shared_ptr<GameObject>> sceneRoots_;
  std::vector<std::shared_ptr<GameObject>> survivors_;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::map<std::string, SceneBuilder> scenes_;
  std::function<std::optional<SceneBuild>(const std::string&, Engine&)> sceneSource_;

  std::vector<std::weak_ptr<GameObject>> destroyQueue_;
  std::vector<std::weak_ptr<Component>> destroyComponentQueue_;

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> running_;

  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::map<std::type_index, std::shared_ptr<void>> instances_;  // a Ref<T> for each T
  std::vector<EngineSystem*> systems_;
  std::vector<EngineSystem*> sorted_;  // systems_ by order(); null where one left mid-pass
  bool systemsDirty_ = false;

  std::uint64_t changes_ = 0;
  ActiveList enabled_;   // every active, enabled component
  ActiveList starting_;  // those of them that have not had their first frame
  // Those of them whose update, after-update or physics-step hook has a body (until the first
  // call shows it has none).
  ActiveList updating_;
  ActiveList lateUpdating_;
  ActiveList fixedUpdating_;
  std::vector<std::unique_ptr<TypedList>> typed_;
  std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
};

}  // namespace kb
