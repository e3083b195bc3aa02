#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/clone.h"

namespace kb {

namespace {
// A long stall (a breakpoint, a slow load) must not turn into a burst of physics steps.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
  // Objects go first, while routines, systems and services still exist for their onDisable and
  // onDestroy hooks.
  unloadScene();
  // destroyNow erases the object from survivors_, so a copy is walked.
  for (auto& s : std::vector(survivors_)) destroyNow(*s);
  survivors_.clear();
  routines_.clear();
  delayed_.clear();
  systems_.clear();
  sorted_.clear();
  services_.clear();
  // Components still held elsewhere must not reach back into a gone engine.
  auto release = [](Component* c) { c->listedIn_ = nullptr; };
  enabled_.forEach(release);
}

// ---- the frame ---------------------------------------------------------------------------

void Engine::step(float frameSeconds) {
  // A stall of 2 seconds counts as a third of a second, and a negative time as zero.
  const float dt = std::clamp(frameSeconds, 0.0f, kMaxFrameSeconds);
  if (covered_) return coveredStep(dt);
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realTime += dt;

  // 1. input and work handed over from other threads
  runPosted();
  forEachSystem([&](EngineSystem* s) { s->frameStart(*this); });

  // 2. fixed physics steps; first-frame calls come before a component's first step
  physicsAccumulator_ += time_.deltaTime;
  // At time scale zero no physics steps run, and the accumulator keeps its remainder for later.
  if (time_.timeScale > 0.0f) {
    const float frameDelta = time_.deltaTime;
    // With steps of 0.02 and a frame of 0.05, two steps run and 0.01 carries over. The slack lets
    // a step run when rounding leaves the accumulator a hair short.
    while (physicsAccumulator_ >= time_.fixedDeltaTime - 1e-7) {
      physicsAccumulator_ -= time_.fixedDeltaTime;
      time_.fixedTime += time_.fixedDeltaTime;
      time_.inFixedStep = true;
      // Hooks that read deltaTime during a physics step see the step's length; the frame's value
      // is put back afterwards.
      time_.deltaTime = time_.fixedDeltaTime;
      runStarts();
      fixedUpdating_.forEachPruning([](Component* c) {
        // A component enabled by an onStart just now is listed but not started. It is passed over
        // and stays listed, since its flag is still clear.
        if (c->started_) c->fixedUpdate();
        return !c->hooks_.noFixedUpdate;
      });
      forEachSystem([&](EngineSystem* s) { s->physicsStep(*this, time_.fixedDeltaTime); });
      time_.inFixedStep = false;
      time_.deltaTime = frameDelta;
    }
  }

  // 3. first frame, then per frame (what a hook enables now waits for the next pass)
  runStarts();
  updating_.forEachPruning([](Component* c) {
    if (c->started_) c->update();
    return !c->hooks_.noUpdate;
  });

  // 4. timed routines and delayed calls
  routines_.resumeDue(time_, log_);
  delayed_.runDue(time_, log_);

  // 5. after update
  lateUpdating_.forEachPruning([](Component* c) {
    if (c->started_) c->lateUpdate();
    return !c->hooks_.noLateUpdate;
  });

  // 6. interface and drawing
  forEachSystem([&](EngineSystem* s) { s->interfaceEvents(*this); });
  forEachSystem([&](EngineSystem* s) { s->render(*this); });

  // 7. end of frame
  endOfFrame();
}

// The frame while the game is covered: scaled time stands still and no component hooks, physics,
// routines or delayed calls are run from here. Posted work and endOfFrame still run, so
// destructions and scene loads requested meanwhile take effect.
void Engine::coveredStep(float dt) {
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = 0.0f;
  time_.realTime += dt;
  runPosted();
  forEachSystem([&](EngineSystem* s) {
    if (s->runsWhileCovered()) s->frameStart(*this);
  });
  forEachSystem([&](EngineSystem* s) {
    if (s->runsWhileCovered()) s->render(*this);
  });
  endOfFrame();
}

void Engine::runPosted() {
  {
    // The lock covers only the swap. Work runs outside it and may therefore call post itself; what
    // it posts waits for the next frame.
    std::lock_guard<std::mutex> lock(postedMutex_);
    running_.swap(posted_);
  }
  for (auto& w : running_) w();
  running_.clear();  // keeps its capacity for the next frame
}

void Engine::runFrames(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) step(frameSeconds);
}

void Engine::runSeconds(double seconds, float frameSeconds) {
  // Rounds to the nearest whole frame: 1.0 second at 0.3 a frame gives 3.33, so 3 frames run.
  const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
  runFrames(frames, frameSeconds);
}

void Engine::post(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(work));
}

void Engine::runStarts() {
  if (starting_.empty()) return;
  starting_.forEach([](Component* c) {
    if (c->started_) return;
    // Set before the hook, so a component that disables and re-enables itself in onStart is not
    // put back on the starting list.
    c->started_ = true;
    c->onStart();
  });
  // Those started leave the list; ones enabled during these calls stay for the next pass.
  starting_.forEach([this](Component* c) {
    if (c->started_) starting_.remove(c);
  });
}

void Engine::endOfFrame() {
  if (destroyQueue_.empty() && destroyComponentQueue_.empty() && !hasPendingScene_) return;
  // The queue is moved out first, so a destroy called from an onDestroy waits for the next end of
  // frame instead of changing the list being walked.
  auto objects = std::move(destroyQueue_);
  destroyQueue_.clear();
  for (auto& w : objects)
    if (auto o = w.lock()) destroyNow(*o);
  auto comps = std::move(destroyComponentQueue_);
  destroyComponentQueue_.clear();
  for (auto& w : comps)
    if (auto c = w.lock()) destroyComponentNow(*c);
  if (hasPendingScene_) {
    hasPendingScene_ = false;
    applySceneLoad(pendingScene_);
  }
}

// ---- components ----------------------------------------------------------------------------

void Engine::activateComponent(Component& c) {
  if (c.destroyed_ || !c.owner_ || !c.owner_->activeInHierarchy()) return;
  // A hook may drop the last other reference to the component, so one is held until the hooks
  // return.
  auto keep = c.shared_from_this();
  // Creation depends only on the object being active: a disabled component still gets onCreate,
  // but no onEnable.
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
  }
  // Checked again because onCreate may have disabled the component, deactivated the object or
  // already led to onEnable.
  if (c.enabled_ && !c.enableCalled_ && c.owner_->activeInHierarchy()) {
    c.enableCalled_ = true;
    listComponent(c);
    c.onEnable();
  }
}

void Engine::deactivateComponent(Component& c) {
  if (!c.enableCalled_) return;
  auto keep = c.shared_from_this();
  // Cleared before the hook, so each onEnable is matched by at most one onDisable even if the hook
  // disables the component again.
  c.enableCalled_ = false;
  unlistComponent(c, false);
  c.onDisable();
}

void Engine::listComponent(Component& c) {
  // ActiveList does not look for duplicates; this check keeps a component from being listed twice.
  if (c.listedIn_) return;
  c.listedIn_ = this;
  ++changes_;
  enabled_.add(&c);
  if (!c.started_) starting_.add(&c);
  // The flag is set when a call reaches the empty base hook and stays with the component, so
  // enabling it again does not list it for that hook.
  if (!c.hooks_.noUpdate) updating_.add(&c);
  if (!c.hooks_.noLateUpdate) lateUpdating_.add(&c);
  if (!c.hooks_.noFixedUpdate) fixedUpdating_.add(&c);
  for (auto& t : typed_)
    if (t->matches(c)) t->list.add(&c);
}

void Engine::unlistComponent(Component& c, bool dying) {
  if (c.listedIn_ != this) return;
  c.listedIn_ = nullptr;
  ++changes_;
  enabled_.remove(&c);
  starting_.remove(&c);
  // Looked up whatever the flags say: one may have been set outside a walk.
  updating_.remove(&c);
  lateUpdating_.remove(&c);
  fixedUpdating_.remove(&c);
  // A component being freed has lost its derived type: look in every list.
  for (auto& t : typed_)
    if (dying || t->matches(c)) t->list.remove(&c);
}

ActiveList& Engine::interfaceListeners() {
  // Only the address matters: it is unique in the program and the same on every call.
  static const char key = 0;
  return typedList(&key, [](Component& c) { return c.interfaceListener_; });
}

// The list is filled on first request, then kept current by listComponent and unlistComponent.
// matches must give the same answer while a component is listed, or disabling it would leave it in
// the list.
ActiveList& Engine::typedList(const void* key, bool (*matches)(Component&)) {
  for (auto& t : typed_)
    if (t->key == key) return t->list;
  auto made = std::make_unique<TypedList>();
  made->key = key;
  made->matches = matches;
  // Includes components enabled during a walk in progress, which forEach would leave out.
  enabled_.forEachListed([&](Component* c) {
    if (matches(*c)) made->list.add(c);
  });
  // Each list has its own allocation, so references returned earlier stay valid when typed_ grows.
  typed_.push_back(std::move(made));
  return typed_.back()->list;
}

// ---- objects -------------------------------------------------------------------------------

void Engine::attachRoot(std::shared_ptr<GameObject> object) {
  sceneRoots_.push_back(std::move(object));
}

void Engine::detachRoot(GameObject& object) {
  std::erase_if(sceneRoots_, [&](auto& r) { return r.get() == &object; });
  std::erase_if(survivors_, [&](auto& r) { return r.get() == &object; });
  object.survivor_ = false;
}

GameObject& Engine::createObject(const std::string& name, GameObject* parent) {
  return adopt(std::make_shared<GameObject>(name), parent);
}

GameObject& Engine::adopt(std::shared_ptr<GameObject> object, GameObject* parent) {
  GameObject& o = *object;
  ++changes_;
  // The engine and the parent are set before activation, because the hooks run by it may use both.
  o.setEngineRecursive(this);
  if (parent) {
    o.parent_ = parent;
    o.transform().parentChanged();
    parent->children_.push_back(std::move(object));
  } else {
    sceneRoots_.push_back(std::move(object));
  }
  if (o.activeInHierarchy()) o.propagateActivation();
  return o;
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
  bool refused = false;
  const std::string problem = spawnLimits_.admit(
      original, time_.frameCount, time_.realTime,
      [this] {
        long objects = 0;
        forEachObject([&](const GameObject&) { ++objects; });
        return objects;
      },
      refused);
  if (!problem.empty()) log_.error(problem);
  if (refused) return nullptr;
  return &adopt(cloneTree(original, log_), parent);
}

void Engine::destroy(GameObject& object) {
  if (object.destroyed_) return;
  // The object keeps working until the end of the frame; the flag keeps it from being queued twice.
  object.destroyed_ = true;
  // A weak reference, so the queue does not keep alive an object that is freed before the end of
  // the frame.
  destroyQueue_.push_back(object.weak_from_this());
}

void Engine::destroy(Component& component) {
  destroyComponentQueue_.push_back(component.weak_from_this());
}

// Works in three stages: mark the whole tree as destroyed, run the disabling hooks, then run
// onDestroy from the top down. The object leaves its parent or the root list only at the end, so
// its hooks can still reach the parent.
void Engine::destroyNow(GameObject& object) {
  auto keep = object.shared_from_this();
  ++changes_;
  // Components being destroyed no longer count as active, even inside their own onDisable.
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.destroyed_ = true;
    for (auto& c : o.components()) c->destroyed_ = true;
    for (auto& ch : o.children()) mark(*ch);
  };
  // Read before marking, so it tells whether the tree was active until now and needs its disabling
  // hooks.
  const bool wasActive = object.activeInHierarchy();
  mark(object);
  if (wasActive && object.engine_) object.propagateDeactivation();
  std::function<void(GameObject&)> finish = [&](GameObject& o) {
    // Routines stop before the onDestroy hooks of their object run.
    routines_.cancelOwnedBy(&o);
    for (auto& c : std::vector(o.components()))  // an onDestroy may add or remove components
      if (c->created_) c->onDestroy();
    for (auto& ch : std::vector(o.children())) finish(*ch);
    o.destroyed_ = true;
  };
  finish(object);
  if (object.parent_) {
    std::erase_if(object.parent_->children_, [&](auto& c) { return c.get() == &object; });
    object.parent_ = nullptr;
  } else {
    detachRoot(object);
  }
}

void Engine::destroyComponentNow(Component& c) {
  auto keep = c.shared_from_this();
  // Set before deactivation, so an onDisable that enables the component again cannot bring it
  // back: activateComponent refuses destroyed ones.
  c.destroyed_ = true;
  deactivateComponent(c);
  if (c.created_) c.onDestroy();
  // Its routines are member coroutines: they must not outlive the component they point into.
  routines_.cancelStartedBy(&c);
  if (c.owner_) std::erase_if(c.owner_->components_, [&](auto& p) { return p.get() == &c; });
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  // Survival is decided for whole trees, so the flag goes on the topmost parent. Moving that root
  // out of sceneRoots_ is what keeps it, since unloadScene destroys only what is listed there.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->survivor_) return;
  auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(),
                         [&](auto& r) { return r.get() == root; });
  if (it == sceneRoots_.end()) return;
  root->survivor_ = true;
  survivors_.push_back(*it);
  sceneRoots_.erase(it);
}

std::vector<GameObject*> Engine::findWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  forEachObject([&](GameObject& o) {
    if (o.tag == tag && o.activeInHierarchy()) out.push_back(&o);
  });
  return out;
}

// The first that findWithTag would list, without building the list: components look their
// target up every frame.
GameObject* Engine::findOneWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!found && o.tag == tag && o.activeInHierarchy()) found = &o;
  });
  return found;
}

GameObject* Engine::findByName(const std::string& name) const {
  GameObject* found = nullptr;
  // The walk has no early exit; testing found first keeps the first match.
  forEachObject([&](GameObject& o) {
    if (!found && o.name == name && o.activeInHierarchy()) found = &o;
  });
  return found;
}

// ---- scenes --------------------------------------------------------------------------------

void Engine::addScene(const std::string& name, SceneBuilder builder) {
  scenes_[name] = std::move(builder);
}

void Engine::setSceneSource(
    std::function<std::optional<SceneBuild>(const std::string&, Engine&)> source) {
  sceneSource_ = std::move(source);
}

void Engine::loadScene(const std::string& name) {
  // A second request before the end of the frame replaces the first.
  pendingScene_ = name;
  hasPendingScene_ = true;
}

bool Engine::loadSceneNow(const std::string& name) {
  return applySceneLoad(name);
}

void Engine::unloadScene() {
  // destroyNow takes each root out of sceneRoots_, so a copy is walked.
  for (auto& r : std::vector(sceneRoots_)) destroyNow(*r);
  sceneRoots_.clear();
}

// The new scene is built completely before the old one is unloaded, so a missing or faulty scene
// leaves the current one running. A registered builder takes precedence over the scene source.
bool Engine::applySceneLoad(const std::string& name) {
  std::optional<SceneBuild> build;
  if (auto it = scenes_.find(name); it != scenes_.end())
    build = it->second(*this);
  else if (sceneSource_)
    build = sceneSource_(name, *this);
  if (!build) {
    log_.error("there is no scene \"" + name + "\"");
    return false;
  }
  if (!build->error.empty()) {
    log_.error("scene \"" + name + "\" was not loaded: " + build->error);
    return false;
  }
  unloadScene();
  sceneName_ = name;
  forEachSystem([&](EngineSystem* s) { s->sceneChanged(*this); });
  // Every root is tied to the engine and listed before the first hook runs. A hook of one root may
  // destroy a later root, which is then not activated.
  for (auto& r : build->roots) r->setEngineRecursive(this);
  sceneRoots_.insert(sceneRoots_.end(), build->roots.begin(), build->roots.end());
  // Every component of the new scene is created before any has its first frame.
  for (auto& r : build->roots)
    if (r->activeSelf() && !r->destroyed()) r->propagateActivation();
  return true;
}

// ---- systems -------------------------------------------------------------------------------

void Engine::addSystem(EngineSystem* system) {
  // Adding a system twice has no effect. The engine holds a plain pointer and does not own the
  // system, which must be removed before it is freed while the engine is in use.
  if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
  systems_.push_back(system);
  systemsDirty_ = true;
}

void Engine::removeSystem(EngineSystem* system) {
  std::erase(systems_, system);
  // A pass that is running skips it from now on; the next pass sorts again.
  std::replace(sorted_.begin(), sorted_.end(), system, static_cast<EngineSystem*>(nullptr));
  systemsDirty_ = true;
}

const std::vector<EngineSystem*>& Engine::sortedSystems() {
  if (!systemsDirty_) return sorted_;
  systemsDirty_ = false;
  // Systems of equal order keep the order they were added in: orders 5, 1, 5 become 1, 5, 5 with
  // the earlier 5 first.
  sorted_ = systems_;
  // Insertion sort: stable, and no scratch buffer.
  for (std::size_t i = 1; i < sorted_.size(); ++i)
    for (std::size_t j = i; j > 0 && sorted_[j]->order() < sorted_[j - 1]->order(); --j)
      std::swap(sorted_[j], sorted_[j - 1]);
  return sorted_;
}

template <class F>
void Engine::forEachSystem(F&& fn) {
  // By index: a system added during the pass is sorted in before the next one.
  const auto& systems = sortedSystems();
  // A nested pass may sort again and shorten sorted_ after a removal, so the loop also checks the
  // present size.
  const std::size_t n = systems.size();
  for (std::size_t i = 0; i < n && i < sorted_.size(); ++i)
    if (EngineSystem* s = sorted_[i]) fn(s);
}

}  // namespace kb
