// Placement of a scene object: local position, rotation and scale, and the world view through its
// parents, kept until something above or at the object changes, so still objects cost nothing.
#pragma once
#include <glm/glm.hpp>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace kb {

class GameObject;

enum class Space { Self, World };

// Told when a placement may have changed: its own, a parent's, or its parent. Told once until
// the world pose is next read, so a listener reads it when it acts on the news.
class PlacementListener {
 public:
  virtual void placementChanged() = 0;

 protected:
  ~PlacementListener() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& r);
  void setLocalScale(const glm::vec3& s);

  // Grows each time the world placement may have changed (this object's own placement, a
  // parent's, or the parent itself): a reader that remembers it knows, with one comparison,
  // whether a still object has moved since it last looked.
  std::uint64_t changeStamp() const { return stamp_; }
  // For GameObject: the object now hangs under another parent.
  void parentChanged() { markMoved(true); }
  // A listener must not add or remove listeners from placementChanged.
  void addListener(PlacementListener& listener);
  void removeListener(PlacementListener& listener);

  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void setRotation(const glm::quat& world);
  // Euler angles in degrees (x pitch, y yaw, z roll), applied yaw, then pitch, then roll.
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  glm::mat4 localMatrix() const;
  glm::mat4 worldMatrix() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }

  void translate(const glm::vec3& delta, Space space = Space::Self);
  // Turns by degrees about an axis, in the object's own frame or the world's.
  void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  void rotateEuler(const glm::vec3& degrees, Space space = Space::Self);
  void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  GameObject& gameObject() const { return owner_; }

 private:
  // Marks this placement and everything below it as changed. A changed placement's children
  // are always marked too, so the walk stops at one already marked.
  void markMoved(bool force = false);
  // Brings the cached world placement up to date, parents first.
  void refresh() const;

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t stamp_ = 0;
  std::vector<PlacementListener*> listeners_;
  // The world placement, computed when first asked for after a change.
  mutable bool stale_ = true;
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
};

// Rotation helpers shared by the game and the platform.
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace kb
