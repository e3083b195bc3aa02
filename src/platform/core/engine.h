// The engine: the scene tree, the frame, time, timed routines, scene loading and services.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/delayed_calls.h"
#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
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
  // A deep copy of a template; references inside the template point into the copy.
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Destruction happens at the end of the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // Moves a root object out of the scene, so that scene loads leave it alone.
  void dontDestroyOnLoad(GameObject& object);
  std::vector<GameObject*> findWithTag(const std::string& tag) const;
  GameObject* findOneWithTag(const std::string& tag) const;
  GameObject* findByName(const std::string& name) const;
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (auto* c : o.getComponents<T>()) out.push_back(c);
    });
    return out;
  }
  const std::vector<std::shared_ptr<GameObject>>& sceneRoots() const { return sceneRoots_; }
  const std::vector<std::shared_ptr<GameObject>>& survivors() const { return survivors_; }
  void forEachObject(const std::function<void(GameObject&)>& fn) const;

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
  template <class T>
  T& service() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Engine&>)
      made = std::make_shared<T>(*this);
    else
      made = std::make_shared<T>();
    provide<T>(made);
    return *made;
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

  // ---- used by objects and components ------------------------------------------------------
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void attachRoot(std::shared_ptr<GameObject> object);
  void detachRoot(GameObject& object);

 private:
  std::vector<std::shared_ptr<Component>> activeComponents() const;
  void runStarts(const std::vector<std::shared_ptr<Component>>& comps);
  void endOfFrame();
  void coveredStep(float dt);
  void runPosted();
  void destroyNow(GameObject& object);
  void destroyComponentNow(Component& c);
  void unloadScene();
  bool applySceneLoad(const std::string& name);
  std::vector<EngineSystem*> sortedSystems() const;

  Time time_;
  Log log_;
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
  std::vector<EngineSystem*> systems_;
};

}  // namespace kb
