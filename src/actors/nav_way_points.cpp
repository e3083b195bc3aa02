/*
 * Steers a navigation agent by the distance to the player and three flags. Each update first drops
 * components that were destroyed, then runs a series of independent distance checks, each of which
 * may give the agent a destination, a stopping distance and an animation. Both ways of engaging
 * end in chase(), which sets IsAttack; nothing here clears it, so the patrol does not resume.
 */
#include "actors/nav_way_points.h"

#include "actors/ai_look.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/nav/nav_mesh_agent.h"

using namespace kb;

namespace {
constexpr float kPatrolStop = 5.0f;
constexpr float kChaseStop = 30.0f;
constexpr float kFar = 50.0f;
constexpr float kNear = 40.0f;
constexpr float kAlertedSpeed = 8.0f;
}  // namespace

void NavWayPoints::onStart() {
  PlayerTransform = Ref<GameObject>(engine().findOneWithTag("Player"));
  NavAgent = gameObject().getComponent<NavMeshAgent>();
  animator_ = gameObject().getComponent<Animator>();
  // The raw pointers are used for calls, while these references tell update() whether the
  // component still exists.
  agentRef_ = Ref<Component>(NavAgent);
  animatorRef_ = Ref<Component>(animator_);
  if (!NavAgent)
    log().error(gameObject().path() + ": NavWayPoints needs a NavMeshAgent on the same object");
  // An index set outside the list falls back to 0, so that update() can use it without a range
  // check.
  if (wayPointIndex < 0 || wayPointIndex >= static_cast<int>(wayPoints.size())) wayPointIndex = 0;
  started_ = true;
}

float NavWayPoints::distanceToPlayer() const {
  return glm::distance(transform().position(), PlayerTransform->transform().position());
}

void NavWayPoints::setAnimation(bool run) {
  if (!animator_) return;
  animator_->SetBool("Run", run);
  animator_->SetBool("Idle", !run);
}

void NavWayPoints::update() {
  if (NavAgent && !agentRef_) NavAgent = nullptr;
  if (animator_ && !animatorRef_) animator_ = nullptr;
  // The player is looked up once, in onStart, so without one at that moment the character stays
  // idle.
  if (!started_ || !PlayerTransform || !NavAgent) return;
  const int n = static_cast<int>(wayPoints.size());
  const glm::vec3 self = transform().position();

  // Patrol the route while the player is far.
  if (!IsAttack && !IsReach && !IsEnemyGotFirstBullet && n > 0 && distanceToPlayer() > kFar) {
    // Set before the arrival test below, which reads the agent's own stopping distance as its
    // radius.
    NavAgent->setStoppingDistance(kPatrolStop);
    GameObject* point = wayPoints[wayPointIndex].get();
    if (point) {
      const float dW = glm::distance(self, point->transform().position());
      if (wayPointIndex < n - 1 && dW <= NavAgent->stoppingDistance)
        ++wayPointIndex;
      else if (wayPointIndex >= n - 1)
        wayPointIndex = 0;
      // If the next point is gone, the agent keeps its previous destination.
      if (GameObject* next = wayPoints[wayPointIndex].get())
        NavAgent->SetDestination(next->transform().position());
      setAnimation(true);
    }
  }
  // An engaged agent keeps after a player who got away.
  if (IsAttack && !IsReach && !IsEnemyGotFirstBullet && distanceToPlayer() > kFar) {
    NavAgent->SetDestination(PlayerTransform->transform().position());
    setAnimation(true);
    log().plain(" in Range");
    NavAgent->setStoppingDistance(kChaseStop);
  }
  // Between 40 and 50 units neither this check nor the patrol applies: an unhit agent at 45 keeps
  // the destination and animation it last had.
  if (distanceToPlayer() < kNear && !IsEnemyGotFirstBullet) {
    NavAgent->setStoppingDistance(kChaseStop);
    chase();
  }
  // Once this flag is set it alone drives the agent: the other checks all require it to be false,
  // and distance no longer matters.
  if (IsEnemyGotFirstBullet) {
    NavAgent->setStoppingDistance(kChaseStop);
    NavAgent->setSpeed(kAlertedSpeed);
    chase();
  }
}

void NavWayPoints::chase() {
  NavAgent->SetDestination(PlayerTransform->transform().position());
  setAnimation(true);
  // Needs the stopping distance the caller has just set. At 30 units or less idle replaces the run
  // set above, and a player who moves off starts the run again.
  if (distanceToPlayer() <= NavAgent->stoppingDistance) setAnimation(false);
  IsAttack = true;
  if (auto* look = gameObject().getComponent<AILook>()) look->setEnabled(true);
}

KB_COMPONENT(NavWayPoints) {
  t.field("wayPoints", &NavWayPoints::wayPoints)
      .field("wayPointIndex", &NavWayPoints::wayPointIndex)
      .field("IsReach", &NavWayPoints::IsReach)
      .field("IsAttack", &NavWayPoints::IsAttack)
      .field("IsEnemyGotFirstBullet", &NavWayPoints::IsEnemyGotFirstBullet);
}
