// Hands and feet pinned to scene points through the character's limb goals.
#include "player/ik_control.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// A humanoid driver and four targets; which targets IKControl gets is up to each test.
std::string scene(const std::string& points, bool active = true) {
  // points is pasted as raw key and id pairs between the braces of IKPoints, and active becomes a
  // bare true or false, so the caller passes valid JSON without the braces. Wheel and Pedals share
  // the driver's x, z and 30 degree turn, which puts the targets in front of the character.
  return R"({"objects": [
    {"name": "Driver", "id": "driver", "position": [2, 0, 3], "rotation": [0, 30, 0], "components": [
      {"type": "Animator", "avatar": "Humanoid"}, {"type": "SkinnedMeshRenderer"}]},
    {"name": "Wheel", "position": [2, 1.25, 3], "rotation": [0, 30, 0], "children": [
      {"name": "LH", "id": "lh", "position": [-0.18, 0, 0.35], "rotation": [0, 0, 20]},
      {"name": "RH", "id": "rh", "position": [0.18, 0, 0.35]}]},
    {"name": "Pedals", "position": [2, 0, 3], "rotation": [0, 30, 0], "children": [
      {"name": "LF", "id": "lf", "position": [-0.12, 0.3, 0.3]},
      {"name": "RF", "id": "rf", "position": [0.12, 0.08, 0.1]}]},
    {"name": "Rig", "components": [{"type": "IKControl", "player": "driver", "ikActive": )" +
         std::string(active ? "true" : "false") + R"(, "IKPoints": {)" + points + "}}]}]}";
}

// The fourth column of the world matrix holds the bone's position. The name has to be a bone of
// the skeleton, since the result of the lookup goes straight in as the index.
glm::vec3 bone(Animator& a, const char* name) {
  return glm::vec3(a.boneWorldMatrix(a.avatarData()->skeleton.find(name))[3]);
}
glm::vec3 at(World& w, const char* name) {
  return w.find(name)->transform().position();
}

TEST(IKControlGoals, WeightsAndTargetsFollowTheSwitchAndThePointsSet) {
  struct Case {
    const char* what;
    std::string points;
    bool active;
    float weight;
    bool leftHandMoved, othersMoved;
  };
  // In the first case the weights are 1 even for limbs without a target, so a weight alone does
  // not tell whether a goal was placed; positionSet does.
  const Case cases[] = {
      {"only the left hand set: all four at weight 1, only that target moves",
       R"("leftHand": "lh")", true, 1, true, false},
      {"all four set",
       R"("leftHand": "lh", "rightHand": "rh", "leftFoot": "lf", "rightFoot": "rf")", true, 1, true,
       true},
      {"switched off: all released", R"("leftHand": "lh", "rightHand": "rh")", false, 0, false,
       false},
  };
  const AvatarIKGoal goals[] = {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot,
                                AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand};
  for (const Case& c : cases) {
    World w;
    w.addScene("S", scene(c.points, c.active));
    ASSERT_TRUE(w.loadScene("S"));
    w.frames(2);
    auto* a = w.component<Animator>("Driver");
    for (AvatarIKGoal g : goals) {
      EXPECT_EQ(a->ikGoal(g).positionWeight, c.weight) << c.what;
      EXPECT_EQ(a->ikGoal(g).rotationWeight, c.weight) << c.what;
    }
    EXPECT_EQ(a->ikGoal(AvatarIKGoal::LeftHand).positionSet, c.leftHandMoved) << c.what;
    if (c.leftHandMoved) {
      EXPECT_EQ(a->ikGoal(AvatarIKGoal::LeftHand).position, at(w, "LH")) << c.what;
    }
    EXPECT_EQ(a->ikGoal(AvatarIKGoal::RightHand).positionSet, c.othersMoved) << c.what;
    EXPECT_EQ(a->ikGoal(AvatarIKGoal::LeftFoot).positionSet, c.othersMoved) << c.what;
  }
}

TEST(IKControlGoals, HandsAndFeetReachTheirPointsAndFollowThem) {
  World w;
  w.addScene("S",
             scene(R"("leftHand": "lh", "rightHand": "rh", "leftFoot": "lf", "rightFoot": "rf")"));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(3);
  auto* a = w.component<Animator>("Driver");
  const std::pair<const char*, const char*> pins[] = {
      {"Hand.L", "LH"}, {"Hand.R", "RH"}, {"Foot.L", "LF"}, {"Foot.R", "RF"}};
  for (auto [b, p] : pins) EXPECT_LT(glm::distance(bone(*a, b), at(w, p)), 0.01f) << b;
  // The hand's rotation is the point's.
  const glm::quat hand =
      glm::quat_cast(glm::mat3(a->boneWorldMatrix(a->avatarData()->skeleton.find("Hand.L"))));
  // Either sign of a quaternion is the same rotation, hence the absolute value; 0.999 leaves about
  // 5 degrees of error.
  EXPECT_GT(std::abs(glm::dot(glm::normalize(hand), w.find("LH")->transform().rotation())), 0.999f);
  // The wheel turns: the hands go with it.
  w.find("Wheel")->transform().rotate({0, 0, 1}, 25.0f);
  // RH lies 0.18 from the wheel's z axis, so 25 degrees about that axis move it by about 0.08, far
  // beyond the 0.01 allowed below; a hand left behind would fail.
  w.frames(2);
  EXPECT_LT(glm::distance(bone(*a, "Hand.R"), at(w, "RH")), 0.01f);
}

TEST(IKControlGoals, SwitchingOffReleasesAndADisabledAnimatorStopsUpdates) {
  World w;
  w.addScene("S", scene(R"("leftHand": "lh")"));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(2);
  auto* a = w.component<Animator>("Driver");
  auto* ik = w.component<IKControl>("Rig");
  ik->ikActive = false;
  w.frames(1);
  EXPECT_EQ(a->ikGoal(AvatarIKGoal::LeftHand).positionWeight, 0.0f);
  // The weight could drop while the pose stayed, so the bone itself has to have left the point
  // too.
  EXPECT_GT(glm::distance(bone(*a, "Hand.L"), at(w, "LH")), 0.1f) << "the hand hangs as animated";
  // The animator goes off before the switch goes back on, with no frame between, so the goal still
  // holds the 0 from the release. If it is 0 after two more frames, nothing has raised it.
  a->setEnabled(false);
  ik->ikActive = true;
  w.frames(2);
  EXPECT_EQ(a->ikGoal(AvatarIKGoal::LeftHand).positionWeight, 0.0f)
      << "no pass while the controller is off";
}

TEST(IKControlGoals, WithoutAPlayerNothingHappens) {
  World w;
  w.addScene(
      "S",
      R"({"objects": [{"name": "Rig", "components": [{"type": "IKControl", "ikActive": true}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(3);
  // ikActive is on here, so it is the missing player that leaves the control without an animator,
  // and that has to pass without a logged error.
  EXPECT_EQ(w.component<IKControl>("Rig")->animator, nullptr);
  EXPECT_EQ(w.log().errorCount(), 0);
}

}  // namespace

namespace {

TEST(IKControlGoals, ACharacterDestroyedBeforeItsControlIsLetGo) {
  World w;
  w.addScene("S", scene(R"("leftHand": "lh")"));
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(2);
  auto* ik = w.component<IKControl>("Rig");
  // The driver goes first and two frames pass before the control is switched off and on, so that
  // both switches meet an animator that is already gone. Destroying the rig last checks that its
  // own removal copes as well.
  w.engine().destroy(*w.find("Driver"));
  w.frames(2);
  ik->setEnabled(false);
  ik->setEnabled(true);  // would register with the animator that is gone
  w.frames(2);
  EXPECT_EQ(ik->animator, nullptr);
  w.engine().destroy(*w.find("Rig"));
  w.frames(1);
}

}  // namespace
