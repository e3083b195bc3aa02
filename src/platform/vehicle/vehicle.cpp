#include "platform/vehicle/vehicle.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace kb {
namespace {

// Indices follow the order in which the constructor adds the wheels; engine force and hand brake
// act on these two.
constexpr int kRearLeft = 2;
constexpr int kRearRight = 3;

}  // namespace

// Wheel rays that skip the car's own chassis (the suspension tops sit inside it), triggers and
// bodies the car was told to ignore.
class Vehicle::Raycaster : public btVehicleRaycaster {
 public:
  Raycaster(btDynamicsWorld& world, const btRigidBody& chassis, int layer, int mask)
      : world_(world), chassis_(chassis), layer_(layer), mask_(mask) {}

  // Returns non-null when the wheel has ground under it. The fraction runs from 0 at `from` to 1
  // at `to`, and Bullet derives the suspension length from it.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& f, const btVector3& t, const btRigidBody& self)
          : ClosestRayResultCallback(f, t), self(self) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return ClosestRayResultCallback::needsCollision(proxy) && other != &self &&
               other->hasContactResponse() && self.checkCollideWith(other);
      }
      const btRigidBody& self;
    } cb(from, to, chassis_);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    cb.m_collisionFilterGroup = layer_;
    cb.m_collisionFilterMask = mask_;
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
    if (!body) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return body;
  }

 private:
  btDynamicsWorld& world_;
  const btRigidBody& chassis_;
  int layer_;
  int mask_;
};

// Runs inside the step so the controls see this step's speed and its dt.
class Vehicle::DriveAction : public btActionInterface {
 public:
  explicit DriveAction(Vehicle& vehicle) : vehicle_(vehicle) {}
  void updateAction(btCollisionWorld* world, btScalar dt) override {
    // Forces and steering must be set before Bullet's own update, which consumes them in this same
    // step.
    vehicle_.drive(dt);
    btRaycastVehicle& v = *vehicle_.vehicle_;
    // Bullet spins every wheel with the ground speed; locked wheels must not turn on screen.
    const btScalar rearLeft = v.getWheelInfo(kRearLeft).m_rotation;
    const btScalar rearRight = v.getWheelInfo(kRearRight).m_rotation;
    v.updateAction(world, dt);
    if (vehicle_.handBrake_) {
      v.getWheelInfo(kRearLeft).m_rotation = rearLeft;
      v.getWheelInfo(kRearRight).m_rotation = rearRight;
      // An airborne wheel goes on turning by its last delta, so clearing it keeps old spin from
      // returning when the brake is released.
      v.getWheelInfo(kRearLeft).m_deltaRotation = 0;
      v.getWheelInfo(kRearRight).m_deltaRotation = 0;
    }
  }
  void debugDraw(btIDebugDraw*) override {}

 private:
  Vehicle& vehicle_;
};

Vehicle::Vehicle(PhysicsWorld& world, const VehicleDesc& desc) : world_(world), desc_(desc) {
  BodyDesc chassis;
  chassis.shape = ShapeDesc::box(desc.halfExtents);
  // The body's origin sits at the centre of mass, so the box is shifted back by the same offset.
  // With the default -0.45 and a level car placed at y = 1, the body is at 0.55 and the box centre
  // still at 1.
  chassis.shapeOffset = -desc.centerOfMass;
  chassis.kind = BodyKind::Dynamic;
  chassis.mass = desc.mass;
  chassis.position = desc.position + desc.rotation * desc.centerOfMass;
  chassis.rotation = desc.rotation;
  chassis.userId = desc.userId;
  chassis.layer = desc.layer;
  chassis.mask = desc.mask;
  chassis.friction = 0.3f;
  chassis.linearDamping = 0.02f;
  chassis.angularDamping = 0.2f;
  body_ = world_.addBody(chassis);
  btRigidBody* rb = world_.bulletBody(body_);
  // A sleeping body would not respond to the throttle, and setInput does not wake it.
  rb->setActivationState(DISABLE_DEACTIVATION);

  raycaster_ = std::make_unique<Raycaster>(world_.bulletWorld(), *rb, static_cast<int>(desc.layer),
                                           static_cast<int>(desc.mask));
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = desc.suspensionStiffness;
  tuning.m_suspensionCompression = desc.dampingCompression;
  tuning.m_suspensionDamping = desc.dampingRelaxation;
  tuning.m_maxSuspensionTravelCm = desc.maxSuspensionTravel * 100.0f;
  tuning.m_frictionSlip = desc.frictionSlip;
  tuning.m_maxSuspensionForce = desc.mass * 9.81f * 4.0f;  // never the limit in normal driving
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, rb, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);

  // Front left, front right, rear left, rear right; positions are relative to the centre of
  // mass, which is where Bullet puts the chassis frame.
  const float y = desc.wheelMountHeight - desc.centerOfMass.y;
  const struct {
    float x, z;
    bool front;
  } mounts[] = {{-desc.halfTrack, desc.frontAxle, true},
                {desc.halfTrack, desc.frontAxle, true},
                {-desc.halfTrack, desc.rearAxle, false},
                {desc.halfTrack, desc.rearAxle, false}};
  for (const auto& m : mounts) {
    // Each ray points down from its mount and is rest length plus radius long, 0.3 + 0.38 = 0.68 m
    // by default.
    btWheelInfo& w = vehicle_->addWheel(
        btVector3(m.x - desc.centerOfMass.x, y, m.z - desc.centerOfMass.z), btVector3(0, -1, 0),
        btVector3(-1, 0, 0), desc.suspensionRestLength, desc.wheelRadius, tuning, m.front);
    w.m_rollInfluence = desc.rollInfluence;
  }
  action_ = std::make_unique<DriveAction>(*this);
  // Bullet does not own the action. From here on each step calls drive, so the wheels must already
  // exist.
  world_.bulletWorld().addAction(action_.get());
}

Vehicle::~Vehicle() {
  world_.bulletWorld().removeAction(action_.get());
  vehicle_.reset();
  world_.removeBody(body_);
}

void Vehicle::setInput(float throttle, float steer, bool handBrake) {
  throttle_ = std::clamp(throttle, -1.0f, 1.0f);
  steer_ = std::clamp(steer, -1.0f, 1.0f);
  handBrake_ = handBrake;
}

float steerRate(const VehicleDesc& car, float speed, bool centring) {
  if (centring) return car.maxSteerAngle / car.steerCentreTime;
  const float t = std::clamp(std::abs(speed) / car.steerFadeSpeed, 0.0f, 1.0f);
  return car.maxSteerAngle / (car.steerTimeStill + t * (car.steerTimeMoving - car.steerTimeStill));
}

void Vehicle::drive(float dt) {
  const float v = speed();
  float engine = 0.0f;  // newtons
  float brake = 0.0f;   // newtons
  const float pedal = std::abs(throttle_);
  // A lightly held pedal creeps at parking pace; pressed further it drives up to top speed.
  const bool light = pedal < VehicleDesc::kLightPedal;
  if (throttle_ > 0.01f) {
    if (v < -desc_.stopSpeed) {
      brake = pedal * desc_.brakeForce;
    } else if (v < (light ? desc_.creepSpeed : desc_.topSpeed)) {
      engine = pedal * desc_.engineForce;
    }
  } else if (throttle_ < -0.01f) {
    if (v > desc_.stopSpeed) {
      brake = pedal * desc_.brakeForce;
    } else if (v > -(light ? desc_.creepSpeed : desc_.reverseTopSpeed)) {
      engine = -pedal * desc_.reverseForce;
    }
  } else {
    // Rolls to a gentle stop, and is held once it has all but stopped, so it does not creep.
    brake = std::abs(v) < desc_.holdSpeed ? desc_.brakeForce : desc_.coastForce;
  }
  // What the lamps show: the pedal held against the motion, and driving or rolling backwards.
  braking_ = handBrake_ || (pedal > 0.01f && brake > 0.0f);
  reversing_ = (throttle_ < -0.01f && engine < 0.0f) || v < -desc_.stopSpeed;

  // Bullet reads a wheel's brake as the largest impulse it may take off in one step.
  const float wheelBrake = brake * dt / 4.0f;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const bool rear = i == kRearLeft || i == kRearRight;
    if (rear && handBrake_) {
      vehicle_->applyEngineForce(0.0f, i);
      vehicle_->setBrake(std::max(wheelBrake, desc_.handBrakeForce * dt / 2.0f), i);
    } else {
      vehicle_->applyEngineForce(rear ? engine / 2.0f : 0.0f, i);
      vehicle_->setBrake(wheelBrake, i);
    }
  }

  // Full lock at parking speed, a fraction of it at speed, where full lock would roll the car.
  // The wheels turn at a steady rate, standing or rolling, so a short press is a small turn.
  const float fade = v / desc_.steerFadeSpeed;
  const float target = steer_ * desc_.maxSteerAngle / (1.0f + fade * fade);
  const bool centring = std::abs(target) < std::abs(steerAngle_) && target * steerAngle_ >= 0.0f;
  const float maxChange = steerRate(desc_, v, centring) * dt;
  steerAngle_ += std::clamp(target - steerAngle_, -maxChange, maxChange);
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    if (vehicle_->getWheelInfo(i).m_bIsFrontWheel) vehicle_->setSteeringValue(steerAngle_, i);
  }
}

float Vehicle::speed() const {
  return glm::dot(world_.getLinearVelocity(body_), forward());
}

float Vehicle::rpmLike() const {
  const float v = speed();
  const float top = v >= 0.0f ? desc_.topSpeed : desc_.reverseTopSpeed;
  // Standing without throttle gives 0.15, half of top speed without throttle 0.5, and top speed at
  // full throttle 1. The clamp covers rolling faster than that, as on a slope.
  return std::clamp(0.15f + 0.7f * std::abs(v) / top + 0.15f * std::abs(throttle_), 0.0f, 1.0f);
}

Pose Vehicle::chassisTransform() const {
  const Pose com = world_.getTransform(body_);
  return Pose{com.position - com.rotation * desc_.centerOfMass, com.rotation};
}

glm::vec3 Vehicle::forward() const {
  return world_.getTransform(body_).rotation * glm::vec3(0.0f, 0.0f, 1.0f);
}

std::size_t Vehicle::wheelCount() const {
  return static_cast<std::size_t>(vehicle_->getNumWheels());
}

WheelPose Vehicle::wheel(std::size_t index) const {
  WheelPose pose;
  if (index >= wheelCount()) return pose;
  const btWheelInfo& w = vehicle_->getWheelInfo(static_cast<int>(index));
  const btWheelInfo::RaycastInfo& ray = w.m_raycastInfo;
  pose.position = toGlm(ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength);
  // The factors apply from right to left: the wheel spins about its axle, then steers, then turns
  // with the chassis. Swapping spin and steering would make a steered wheel wobble.
  pose.rotation = world_.getTransform(body_).rotation *
                  glm::angleAxis(w.m_steering, glm::vec3(0, 1, 0)) *
                  glm::angleAxis(w.m_rotation, glm::vec3(1, 0, 0));
  pose.front = w.m_bIsFrontWheel;
  pose.inContact = ray.m_isInContact;
  return pose;
}

int Vehicle::wheelsOnGround() const {
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  }
  return n;
}

// The stored throttle and hand brake survive a reset, so the next step applies them again unless
// setInput changes them.
void Vehicle::reset(const Pose& pose) {
  world_.setTransform(
      body_, Pose{pose.position + pose.rotation * desc_.centerOfMass, pose.rotation}, true);
  world_.setLinearVelocity(body_, glm::vec3(0.0f));
  world_.setAngularVelocity(body_, glm::vec3(0.0f));
  vehicle_->resetSuspension();
  // The eased angle and Bullet's copies are cleared together, because drive eases from the stored
  // one and wheel() reads Bullet's.
  steerAngle_ = 0.0f;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->setSteeringValue(0.0f, i);
}

}  // namespace kb
