// Colliders, bodies and the character controller on scene objects: bodies follow their objects,
// and contacts reach the components of both objects with the other's tag.
#include <gtest/gtest.h>

#include "platform/core/type_builder.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Keeps the other object's tag for each callback in a separate list, in order of arrival.
// Comparing a whole list therefore checks both who was met and that nothing was reported twice.
class ContactLog : public Component {
 public:
  std::vector<std::string> triggers, collisions, hits;
  void onTriggerEnter(const Contact& c) override { triggers.push_back(c.otherTag); }
  void onCollisionEnter(const Contact& c) override { collisions.push_back(c.otherTag); }
  void onControllerHit(const Contact& c) override { hits.push_back(c.otherTag); }
};

}  // namespace

// Makes the component available to the scene text below, which refers to it by type name.
KB_COMPONENT(ContactLog) {}

namespace {

// Collider sizes here are full extents: the floor is 1 m thick with its top at y = 0, and the bay
// covers z = -6.5 to -3.5. The crate starts behind the walker's path, at z = 5, so the two do not
// meet.
const char* kYard = R"({"objects": [
  {"name": "Floor", "tag": "Ground", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "size": [40, 1, 40]}, {"type": "ContactLog"}]},
  {"name": "Crate", "tag": "Crate", "position": [0, 3, 5], "components": [
     {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 5}, {"type": "ContactLog"}]},
  {"name": "Bay", "tag": "Park", "position": [0, 1, -5], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]}, {"type": "ContactLog"}]},
  {"name": "Walker", "tag": "Player", "position": [0, 0.05, 0], "components": [
     {"type": "CharacterController"}, {"type": "ContactLog"}]}
]})";

struct Yard : ::testing::Test {
  World world;
  // Loading happens here and not in a constructor, because a fatal assertion needs a function that
  // it can return from.
  void SetUp() override {
    world.addScene("Yard", kYard);
    ASSERT_TRUE(world.loadScene("Yard"));
  }
};

// The crate drops 2.5 m in about 0.7 s and then rests, so a repeated report would lengthen the
// lists. The walker stands on the same floor, yet the floor logs only the crate: a controller's
// touch arrives through onControllerHit instead.
TEST_F(Yard, ADynamicBodyFallsAndRestsOnTheFloorTellingBoth) {
  world.seconds(2.0);
  GameObject* crate = world.find("Crate");
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(crate->getComponent<ContactLog>()->collisions, std::vector<std::string>{"Ground"});
  EXPECT_EQ(world.component<ContactLog>("Floor")->collisions, std::vector<std::string>{"Crate"});
}

TEST_F(Yard, TheWalkerEntersATriggerOnceWhileStayingInside) {
  auto* cc = world.component<CharacterController>("Walker");
  for (int i = 0; i < 60; ++i) {
    // Move() takes a distance for this call, not a speed. Sixty calls of 0.1 end at z = -6, still
    // inside the bay, whose far side is at -6.5.
    cc->Move({0, -0.05f, -0.1f});  // walks 6 units towards the bay
    world.frames(1);
  }
  for (int i = 0; i < 30; ++i) world.frames(1);  // stands in it
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(world.find("Walker")->transform().position().z, -6.0f, 0.1f);
  EXPECT_EQ(world.component<ContactLog>("Walker")->triggers, std::vector<std::string>{"Park"});
  EXPECT_EQ(world.component<ContactLog>("Bay")->triggers, std::vector<std::string>{"Player"});
  EXPECT_FALSE(world.component<ContactLog>("Walker")->hits.empty());  // the floor under it
}

// Deactivating and reactivating change the body count at once, while a destroyed object is checked
// after a frame has run.
TEST_F(Yard, DeactivatedAndDestroyedObjectsLeaveTheWorld) {
  auto& physics = world.engine().service<PhysicsSystem>();
  const auto bodies = physics.world().bodyCount();
  world.find("Bay")->setActive(false);
  EXPECT_EQ(physics.world().bodyCount(), bodies - 1);
  world.engine().destroy(*world.find("Crate"));
  world.frames(1);
  EXPECT_EQ(physics.world().bodyCount(), bodies - 2);
  // The bay is inactive at this point, so it is looked up with findAny() and not find().
  world.findAny("Bay")->setActive(true);
  EXPECT_EQ(physics.world().bodyCount(), bodies - 1);
  // This ray takes a start, a direction and a length, unlike the world's own raycast, which takes
  // two end points. It passes through the bay before it reaches the floor.
  auto hit = physics.raycast({0, 5, -5}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name, "Floor");  // triggers are not hit by rays
}

TEST_F(Yard, AStaticColliderMovedByCodeMovesItsBody) {
  GameObject* bay = world.find("Bay");
  // The bay has no Rigidbody, so its body follows the transform only if the system notices the
  // change. At the origin it spans 1.5 m each way in x and z, enough to enclose the walker.
  bay->transform().setPosition({0, 1, 0});  // onto the walker
  world.frames(2);
  EXPECT_EQ(world.component<ContactLog>("Walker")->triggers, std::vector<std::string>{"Park"});
}

TEST_F(Yard, AStaticColliderFollowsEveryKindOfMoveOfItsParents) {
  // Still colliders are skipped while nothing on their way to the root changed: each change
  // below must still reach the body.
  GameObject& holder = world.engine().createObject("Holder");
  // The collider sits on the child while the later changes are made to the parent, so the post's
  // own local position stays the same throughout.
  GameObject& post = world.engine().createObject("Post", &holder);
  post.addComponent<BoxCollider>();
  post.transform().setLocalPosition({10, 0.5f, 0});
  world.frames(1);
  auto& physics = world.engine().service<PhysicsSystem>();
  // Runs a frame first so that the change reaches the body, then looks straight down from 5 m up.
  // The floor lies under every spot tried, so a hit alone proves nothing and the object has to be
  // compared.
  auto hitAt = [&](glm::vec3 from) {
    world.frames(1);
    auto hit = physics.raycast(from + glm::vec3(0, 5, 0), {0, -1, 0}, 10);
    return hit && hit->object.get() == &post;
  };
  EXPECT_TRUE(hitAt({10, 0, 0}));
  holder.transform().setLocalPosition({0, 0, 8});  // the parent moves
  EXPECT_TRUE(hitAt({10, 0, 8}));
  // The old place must be empty too, or a body left behind would go unnoticed.
  EXPECT_FALSE(hitAt({10, 0, 0}));
  holder.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  EXPECT_TRUE(hitAt({0, 0, -2}));  // turned a quarter about the parent: (10,0,0) -> (0,0,-10) + 8
  // Scaling acts before the parent's offset: -10 * 0.5 + 8 = 3.
  holder.transform().setLocalScale(glm::vec3(0.5f));
  EXPECT_TRUE(hitAt({0, 0, 3}));  // half as far from the parent
}

}  // namespace

#include "platform/input/input.h"
#include "platform/vehicle/car_controller.h"

namespace {

// The car faces +Z, so the barrier at z = -20 lies behind it and is reached by reversing. The road
// has no tag, and the road's top is at y = 0.
const char* kRoad = R"({"objects": [
  {"name": "Road", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Barrier", "tag": "Wall", "position": [0, 1, -20], "components": [{"type": "BoxCollider", "size": [20, 2, 1]}]},
  {"name": "Car", "position": [0, 0.9, 0], "components": [{"type": "CarController"}, {"type": "ContactLog"}],
   "children": [{"name": "Wheel FL"}]}
]})";

// Loads the road scene and keeps pointers to the input service and the car, both of which belong
// to the world and stay usable while it lives.
struct Road : ::testing::Test {
  World world;
  Input* input = nullptr;
  CarController* car = nullptr;
  void SetUp() override {
    world.addScene("Road", kRoad);
    ASSERT_TRUE(world.loadScene("Road"));
    input = &world.engine().service<Input>();
    car = world.component<CarController>("Car");
    // The car is placed slightly above its resting height, and measuring before it settles would
    // mix that drop into the results.
    world.seconds(1.0);  // settle on the suspension
  }
  glm::vec3 pos() { return car->transform().position(); }
};

// One continuous drive: an injected axis holds its value until it is set again, and each phase
// begins with the speed left by the one before.
TEST_F(Road, DrivesForwardBrakesReversesAndTurnsFromTheNamedAxes) {
  const glm::vec3 start = pos();
  input->injectAxis("Vertical", 1.0f);
  world.seconds(2.0);
  EXPECT_GT(car->speed(), 5.0f);
  EXPECT_GT(pos().z, start.z + 5.0f);
  EXPECT_NEAR(pos().x, start.x, 0.3f);
  input->injectAxis("Vertical", -1.0f);  // brake, then reverse
  // Four seconds have to cover both losing the forward speed and building up a reverse one;
  // speed() is signed, so reversing reads as negative.
  world.seconds(4.0);
  EXPECT_LT(car->speed(), -1.0f);
  input->injectAxis("Vertical", 0.0f);
  world.seconds(3.0);
  EXPECT_NEAR(car->speed(), 0.0f, 0.2f);  // rolls to a stop with no input
  input->injectAxis("Vertical", 0.5f);
  input->injectAxis("Horizontal", 1.0f);
  world.seconds(3.0);
  EXPECT_GT(car->transform().eulerAngles().y, 45.0f);  // turned right, tightly
  // A yaw counted from 0 to 360 would show a slight left turn as a value just under 360, which
  // this bound rejects.
  EXPECT_LT(car->transform().eulerAngles().y, 300.0f);
  EXPECT_LT(car->transform().up().y, 1.01f);
  // An up vector with y above 0.95 means a tilt of less than about 18 degrees.
  EXPECT_GT(car->transform().up().y, 0.95f);  // upright
  EXPECT_NE(world.findAny("Wheel FL")->transform().position(), glm::vec3(0.0f));
}

TEST_F(Road, HittingABarrierTellsTheCar) {
  input->injectAxis("Vertical", -1.0f);  // reverse into the barrier behind
  world.seconds(6.0);
  // Six seconds include pushing against the barrier, yet one entry is expected. The road must not
  // appear in the list although the car is driving on it.
  EXPECT_EQ(car->gameObject().getComponent<ContactLog>()->collisions, std::vector<std::string>{"Wall"});
}

}  // namespace
