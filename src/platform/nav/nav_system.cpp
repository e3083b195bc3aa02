/*
 * Rebuilding is put off until it is needed: a new agent or a scene change only sets dirty_, and
 * the next physicsStep with agents registered calls rebuild. That gathers the static geometry,
 * fills mesh_ from a baked file or a fresh build, lays a new crowd over it and places the agents.
 * Each step then hands the agents' targets to the crowd, updates it and lets the agents follow the
 * result. An agent's crowdIndex_ is an index into the current crowd, negative while it is in none,
 * so it is cleared whenever that crowd goes.
 */
#include "platform/nav/nav_system.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/nav/nav_bake.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"

namespace kb {

void NavSystem::CrowdDeleter::operator()(dtCrowd* c) const {
  dtFreeCrowd(c);
}

NavSystem::NavSystem(Engine& engine) : engine_(engine) {
  agents_.reserve(kMaxAgents);
}

// Agents may outlive the system, so their links to it are cut here.
NavSystem::~NavSystem() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->system_ = nullptr;
  }
}

bool NavSystem::rebuild() {
  // Cleared first, so a build that fails is not tried again at every step but waits for the next
  // request.
  dirty_ = false;
  const NavGeometry geometry = gatherStaticGeometry(engine_);
  double checksum = 0.0;
  // The weights 1 to 7 make order count: values 1, 2 give 1*1 + 2*2 = 5, while 2, 1 give 4.
  for (std::size_t i = 0; i < geometry.vertices.size(); ++i)
    checksum += geometry.vertices[i] * double(i % 7 + 1);
  // With unchanged ground the crowd stays and walking agents keep their place in it; only those
  // outside are placed. After a failed build there is no crowd, so this shortcut is not taken.
  if (crowd_ && geometry.triangleCount() == builtTriangles_ && checksum == builtChecksum_) {
    placeAll();
    return true;
  }
  // The crowd holds a pointer to the Detour mesh, so it is released before mesh_ is filled again.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  crowd_.reset();
  builtTriangles_ = geometry.triangleCount();
  builtChecksum_ = checksum;
  builtFingerprint_ = navFingerprint(geometry, settings_);
  // While baking, existing files are not read, so each new mesh is built and written out.
  fromBake_ = !baking_ && loadBaked(builtFingerprint_);
  std::string error;
  if (!fromBake_ && !mesh_.build(geometry, settings_, error)) {
    failed_ = true;
    const std::string& scene = engine_.activeSceneName();
    engine_.log().error("Navigation mesh for scene \"" +
                        (scene.empty() ? std::string("(unnamed)") : scene) +
                        "\" could not be built: " + error);
    return false;
  }
  failed_ = false;
  if (baking_ && !fromBake_) writeBake(builtFingerprint_);
  // Kept local until init succeeds; on failure crowd_ stays null and physicsStep moves nobody.
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(kMaxAgents, 2.0f, mesh_.detourMesh())) {
    engine_.log().error("Navigation crowd for scene \"" + engine_.activeSceneName() +
                        "\" could not be set up");
    return false;
  }
  crowd_ = std::move(crowd);
  placeAll();
  return true;
}

bool NavSystem::loadBaked(std::uint64_t fingerprint) {
  if (bakedDir_.empty()) return false;
  const std::filesystem::path file = bakedDir_ / bakedNavFileName(fingerprint);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;  // not baked: built as ever
  std::string error;
  const auto baked = readBakedNavMesh(file, error);
  // The fingerprint inside the file must match too, not only the one in its name.
  if (baked && baked->fingerprint == fingerprint && mesh_.load(baked->tile, error)) return true;
  if (baked && baked->fingerprint != fingerprint) error = "is named for other colliders";
  engine_.log().error("Navigation mesh " + file.string() + " " + error + "; building it instead");
  return false;
}

void NavSystem::bakeInto(std::filesystem::path directory, std::filesystem::path sceneDir,
                         std::vector<std::string> sources) {
  baking_ = std::make_unique<Baking>(
      Baking{std::move(directory), std::move(sceneDir), std::move(sources)});
}

void NavSystem::writeBake(std::uint64_t fingerprint) {
  BakedNavMesh b;
  b.fingerprint = fingerprint;
  b.tile = mesh_.tile();
  for (const std::string& s : baking_->sources)
    if (const auto h = fileHash(baking_->sceneDir / s)) b.sources.emplace_back(s, *h);
  std::string error;
  const std::filesystem::path file = baking_->directory / bakedNavFileName(fingerprint);
  if (writeBakedNavMesh(file, b, error))
    engine_.log().plain("Navigation mesh baked into " + file.string());
  else
    engine_.log().error("Navigation mesh could not be baked: " + error);
}

void NavSystem::placeAll() {
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ < 0) a->place();
}

void NavSystem::add(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  // An agent arriving with a level usually arrives with its ground: build again before it walks.
  dirty_ = true;
}

void NavSystem::remove(NavMeshAgent& agent) {
  agent.unplace();
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavSystem::physicsStep(Engine&, float dt) {
  if (dirty_ && !agents_.empty()) rebuild();
  if (!crowd_ || dt <= 0.0f) return;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    // Something else moved the object (a respawn, a level reset): put it back into the crowd there.
    if (glm::distance(a->transform().position(), a->lastPlaced_) > 0.5f) {
      a->unplace();
      if (!a->place()) continue;
    }
    // Targets go in before the update, so this step already steers by them.
    a->requestTarget();
  }
  crowd_->update(dt, nullptr);
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) a->follow(dt);
}

}  // namespace kb
