// The scene's navigation: one mesh built from the static colliders of what is active when the
// first agent needs it (again after a scene load, or when new agents arrive with a level), and
// one Detour crowd that moves every agent at each physics step.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/nav/nav_mesh.h"

class dtCrowd;

namespace kb {

class NavMeshAgent;

class NavSystem : public EngineSystem {
 public:
  static constexpr int kMaxAgents = 128;

  explicit NavSystem(Engine& engine);
  ~NavSystem() override;

  NavMesh& mesh() { return mesh_; }
  NavBuildSettings& settings() { return settings_; }
  // Builds the mesh now from the active static colliders; false (with one error line naming the
  // scene) when it cannot be built.
  bool rebuild();
  // Asks for a rebuild before the next crowd step (new ground or obstacles became active).
  void markDirty() { dirty_ = true; }
  // Builds afresh next time even if the colliders look unchanged (static geometry was moved).
  void invalidate() {
    dirty_ = true;
    builtTriangles_ = -1;
  }
  bool dirty() const { return dirty_; }

  void add(NavMeshAgent& agent);
  void remove(NavMeshAgent& agent);
  dtCrowd* crowd() const { return crowd_.get(); }

  void physicsStep(Engine&, float dt) override;
  void sceneChanged(Engine&) override { dirty_ = true; }
  int order() const override { return -5; }

 private:
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };
  void placeAll();

  Engine& engine_;
  NavMesh mesh_;
  NavBuildSettings settings_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<NavMeshAgent*> agents_;
  bool dirty_ = true;
  bool failed_ = false;
  // What the mesh was built from, so that an unchanged scene is not built twice.
  double builtChecksum_ = 0.0;
  int builtTriangles_ = -1;
};

}  // namespace kb
