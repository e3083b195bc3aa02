// A character that walks on the navigation mesh: it heads for its destination along a path,
// keeps to walkable ground, steers round other agents, stops within its stopping distance and
// turns to face where it goes.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace kb {

class NavSystem;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 360.0f;  // degrees per second of turning
  float radius = 0.4f;
  float height = 1.8f;
  float stoppingDistance = 0.0f;

  void SetDestination(glm::vec3 worldPoint);
  void setSpeed(float unitsPerSecond);
  void setStoppingDistance(float d) { stoppingDistance = d; }
  glm::vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  // Stops where it stands and forgets the destination.
  void ResetPath();
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  glm::vec3 velocity() const { return velocity_; }
  // Straight-line distance to the destination; 0 without one.
  float remainingDistance() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavSystem;
  // Puts the agent into the crowd at its placement; false when it stands off the mesh.
  bool place();
  void unplace();
  void requestTarget();
  // After the crowd moved: the agent's placement, facing and stopping.
  void follow(float dt);

  NavSystem* system_ = nullptr;
  int crowdIndex_ = -1;
  glm::vec3 destination_{0.0f};
  glm::vec3 target_{0.0f};  // the destination snapped onto the mesh
  bool hasDestination_ = false;
  bool targetValid_ = false;
  bool stopped_ = true;
  bool reportedOffMesh_ = false;
  bool reportedBadTarget_ = false;
  glm::vec3 velocity_{0.0f};
  glm::vec3 lastPlaced_{0.0f};
};

}  // namespace kb
