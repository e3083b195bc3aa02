/*
 * Keeps a component and its Detour crowd agent in step: place() adds the agent to the crowd,
 * requestTarget() hands over the destination, and follow() copies the crowd's position and
 * velocity back. SetDestination only records the goal, so it may be called before the agent is
 * placed. crowdIndex_ is -1 outside the crowd; requestTarget() and follow() do not check for that
 * and need a placed agent.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/nav/nav_system.h"

namespace kb {

namespace {

std::string pointText(glm::vec3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return buf;
}

// Keeps radius and height above zero and derives both ranges from the clamped radius: at 0.4,
// neighbours are looked for within 4.8 units and paths optimised over 12.
dtCrowdAgentParams paramsOf(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.05f);
  p.height = std::max(a.height, 0.1f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

constexpr float kReplanDistance = 0.25f;  // a destination that moves less keeps its path

}  // namespace

void NavMeshAgent::onEnable() {
  system_ = &engine().service<NavSystem>();
  lastPlaced_ = transform().position();
  system_->add(*this);
}

void NavMeshAgent::onDisable() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
  velocity_ = glm::vec3(0.0f);
}

void NavMeshAgent::SetDestination(glm::vec3 worldPoint) {
  destination_ = worldPoint;
  hasDestination_ = true;
}

void NavMeshAgent::setSpeed(float unitsPerSecond) {
  if (speed == unitsPerSecond) return;
  speed = unitsPerSecond;
  // The crowd holds its own copy of the parameters, so a placed agent needs them sent again; an
  // unplaced one passes its speed on in place().
  if (crowdIndex_ >= 0 && system_ && system_->crowd()) {
    const dtCrowdAgentParams p = paramsOf(*this);
    system_->crowd()->updateAgentParameters(crowdIndex_, &p);
  }
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  targetValid_ = false;
  stopped_ = true;
  if (crowdIndex_ >= 0 && system_ && system_->crowd())
    system_->crowd()->resetMoveTarget(crowdIndex_);
}

float NavMeshAgent::remainingDistance() const {
  return hasDestination_ ? glm::distance(transform().position(), destination_) : 0.0f;
}

bool NavMeshAgent::place() {
  dtCrowd* crowd = system_ ? system_->crowd() : nullptr;
  if (!crowd) return false;
  const glm::vec3 at = transform().position();
  // Half extents: the agent may stand up to 1 unit sideways and 2 vertically from the mesh, and
  // joins the crowd at the snapped point.
  const auto onMesh = system_->mesh().nearestPoint(at, {1.0f, 2.0f, 1.0f});
  if (!onMesh) {
    // Logged once until a placement succeeds, so repeated attempts stay quiet; the full-crowd
    // error below shares the flag.
    if (!reportedOffMesh_)
      log().error(gameObject().path() + ": navigation agent at " + pointText(at) +
                  " is off the navigation mesh; it stays where it is");
    reportedOffMesh_ = true;
    return false;
  }
  const dtCrowdAgentParams p = paramsOf(*this);
  crowdIndex_ = crowd->addAgent(&onMesh->x, &p);
  if (crowdIndex_ < 0) {
    if (!reportedOffMesh_)
      log().error(gameObject().path() + ": too many navigation agents; this one stands still");
    reportedOffMesh_ = true;
    return false;
  }
  reportedOffMesh_ = false;
  // A new crowd agent has no target, so a destination set earlier must be requested again.
  targetValid_ = false;
  stopped_ = true;
  return true;
}

void NavMeshAgent::unplace() {
  if (crowdIndex_ >= 0 && system_ && system_->crowd()) system_->crowd()->removeAgent(crowdIndex_);
  crowdIndex_ = -1;
  targetValid_ = false;
}

void NavMeshAgent::requestTarget() {
  dtCrowd* crowd = system_->crowd();
  if (!hasDestination_) return;
  // A destination within the stopping distance holds the agent where it is.
  const bool near = glm::distance(transform().position(), destination_) <= stoppingDistance;
  if (near) {
    if (!stopped_) crowd->resetMoveTarget(crowdIndex_);
    stopped_ = true;
    targetValid_ = false;
    return;
  }
  const auto onMesh = system_->mesh().nearestPoint(destination_, {3.0f, 4.0f, 3.0f});
  if (!onMesh) {
    if (!reportedBadTarget_)
      log().error(gameObject().path() + ": destination " + pointText(destination_) +
                  " is off the navigation mesh; the agent stays");
    reportedBadTarget_ = true;
    if (!stopped_) crowd->resetMoveTarget(crowdIndex_);
    stopped_ = true;
    targetValid_ = false;
    return;
  }
  reportedBadTarget_ = false;
  // Both points are snapped ones. target_ stays at the last point requested, so small moves add
  // up: a shift of 0.2 keeps the path, a second one the same way makes 0.4 and replans.
  if (targetValid_ && !stopped_ && glm::distance(*onMesh, target_) < kReplanDistance) return;
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float snapped[3];
  const float reach[3] = {3.0f, 4.0f, 3.0f};
  // The crowd wants the polygon as well as the point, so the search runs again with the same
  // reach; a ref of 0 means none was found.
  if (dtStatusFailed(system_->mesh().query()->findNearestPoly(&destination_.x, reach, &filter, &ref,
                                                              snapped)) ||
      ref == 0)
    return;
  crowd->requestMoveTarget(crowdIndex_, ref, snapped);
  target_ = *onMesh;
  targetValid_ = true;
  stopped_ = false;
}

void NavMeshAgent::follow(float dt) {
  const dtCrowdAgent* a = system_->crowd()->getAgent(crowdIndex_);
  if (!a || !a->active) return;
  const glm::vec3 p(a->npos[0], a->npos[1], a->npos[2]);
  velocity_ = glm::vec3(a->vel[0], a->vel[1], a->vel[2]);
  Transform& t = transform();
  t.setPosition(p);
  lastPlaced_ = p;
  const glm::vec2 flat(velocity_.x, velocity_.z);
  // Near standstill the velocity gives no steady direction, so the facing is kept.
  if (glm::length(flat) < 0.1f) return;
  // Turn towards the walking direction, at most angularSpeed degrees per second, about world up.
  const glm::vec3 f = t.forward();
  const float have = std::atan2(f.x, f.z);
  // Yaw runs from +Z towards +X, hence x comes first; flat.y holds the world z.
  const float want = std::atan2(flat.x, flat.y);
  // Wrapped to turn the short way: from 170 to -170 degrees the raw difference of -340 becomes 20.
  float diff = want - have;
  while (diff > glm::pi<float>()) diff -= glm::two_pi<float>();
  while (diff < -glm::pi<float>()) diff += glm::two_pi<float>();
  const float most = glm::radians(angularSpeed) * dt;
  const float yaw = have + glm::clamp(diff, -most, most);
  t.setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

KB_COMPONENT(NavMeshAgent) {
  t.field("speed", &NavMeshAgent::speed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("radius", &NavMeshAgent::radius, fieldcheck::length())
      .field("height", &NavMeshAgent::height, fieldcheck::length())
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace kb
