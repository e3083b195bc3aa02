// The scene's navigation: one mesh built from the static colliders of what is active when the
// first agent needs it (again after a scene load, or when new agents arrive with a level), and
// one Detour crowd that moves every agent at each physics step. A mesh baked ahead of time for
// the same colliders is loaded instead of built (see nav_bake.h).
#pragma once
#include <cstdint>
#include <filesystem>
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

  // Where baked meshes are looked for (none: always built).
  void useBakedMeshes(std::filesystem::path directory) { bakedDir_ = std::move(directory); }
  // Writes every mesh built from now on into `directory`, naming these scene files (relative to
  // `sceneDir`) as its sources: the bake tool's mode.
  void bakeInto(std::filesystem::path directory, std::filesystem::path sceneDir,
                std::vector<std::string> sources);
  // Whether the mesh held came from a baked file, and the fingerprint of its colliders.
  bool meshFromBake() const { return fromBake_; }
  std::uint64_t fingerprint() const { return builtFingerprint_; }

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
  // The baked mesh for these colliders, if one is there and loads.
  bool loadBaked(std::uint64_t fingerprint);
  void writeBake(std::uint64_t fingerprint);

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
  std::uint64_t builtFingerprint_ = 0;
  bool fromBake_ = false;
  std::filesystem::path bakedDir_;
  struct Baking {
    std::filesystem::path directory, sceneDir;
    std::vector<std::string> sources;
  };
  std::unique_ptr<Baking> baking_;
};

}  // namespace kb
