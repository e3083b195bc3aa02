// Skeletal animation: clips sampled and blended by the animator's bool parameters, two-bone
// inverse kinematics reaching its targets, and avatars with bones missing.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/animator.h"
#include "platform/anim/humanoid.h"
#include "platform/render/render_system.h"
#include "support/world.h"

namespace kb::test {
namespace {

// glm stores matrices by column, so the fourth column is the translation: for a bone's global
// matrix, where its joint lies in model space.
glm::vec3 origin(const glm::mat4& m) {
  return glm::vec3(m[3]);
}

// A humanoid in its rest pose, ready for solving. The solver writes to both pose and globals, so
// each case takes a fresh Limb; otherwise one solve would start from the bend left by another.
struct Limb {
  Avatar a = makeHumanoid();
  SkeletonPose pose;
  std::vector<glm::mat4> globals;
  Limb() {
    for (auto& c : a.clips) c.bind(a.skeleton);
    pose.setRest(a.skeleton);
    globals.resize(a.skeleton.size());
    pose.globals(a.skeleton, globals);
  }
  LimbBones limb(const char* upper, const char* lower, const char* end) {
    return {a.skeleton.find(upper), a.skeleton.find(lower), a.skeleton.find(end)};
  }
};

TEST(TwoBoneIK, AHandReachesPointsWithinReachAndStretchesTowardsOnesBeyond) {
  struct Case {
    const char* what;
    glm::vec3 target;
    float weight;
    float expectedGap;  // distance left between hand and target
  };
  // The right shoulder is at (0.23, 1.56, 0); the arm is 0.54 long.
  const Case cases[] = {
      {"in front at chest height", {0.3f, 1.4f, 0.35f}, 1.0f, 0.0f},
      {"out to the side, elbow bent", {0.55f, 1.2f, 0.1f}, 1.0f, 0.0f},
      {"up over the head", {0.25f, 1.95f, 0.1f}, 1.0f, 0.0f},
      {"a wheel's rim, low and close", {0.15f, 1.2f, 0.3f}, 1.0f, 0.0f},
      {"beyond reach: stretched straight at it", {1.5f, 1.56f, 0.0f}, 1.0f, 1.5f - 0.23f - 0.54f},
  };
  // The first four targets lie 0.39 to 0.49 from the shoulder, inside the 0.54 reach, so no gap is
  // left. The last is level with the shoulder and 1.5 - 0.23 = 1.27 away, so a straight arm stops
  // 1.27 - 0.54 = 0.73 short.
  for (const Case& c : cases) {
    Limb l;
    const LimbBones arm = l.limb("UpperArm.R", "LowerArm.R", "Hand.R");
    // The last vector says to which side the middle joint bends: backwards here for an elbow,
    // while the leg test below passes +z and expects its knee there.
    solveTwoBoneIK(l.a.skeleton, l.pose, l.globals, arm, c.target, c.weight, {0, 0, -1});
    const glm::vec3 hand = origin(l.globals[static_cast<std::size_t>(arm.end)]);
    EXPECT_NEAR(glm::distance(hand, c.target), c.expectedGap, 0.01f) << c.what;
    // The bones keep their lengths.
    const glm::vec3 shoulder = origin(l.globals[static_cast<std::size_t>(arm.root)]);
    const glm::vec3 elbow = origin(l.globals[static_cast<std::size_t>(arm.mid)]);
    // 0.28 + 0.26 is the 0.54 reach. A solver that hit the target by stretching a bone would pass
    // the gap check and fail here.
    EXPECT_NEAR(glm::distance(shoulder, elbow), 0.28f, 1e-3f) << c.what;
    EXPECT_NEAR(glm::distance(elbow, hand), 0.26f, 1e-3f) << c.what;
  }
}

TEST(TwoBoneIK, AStraightLegBendsItsKneeForwardsAndHalfAWeightGoesHalfWay) {
  Limb l;
  const LimbBones leg = l.limb("UpperLeg.L", "LowerLeg.L", "Foot.L");
  // Copied before the solve, which overwrites the matrices in l.globals.
  const glm::vec3 ankle = origin(l.globals[static_cast<std::size_t>(leg.end)]);
  const glm::vec3 step = ankle + glm::vec3(0, 0.3f, 0);  // foot lifted onto a step
  solveTwoBoneIK(l.a.skeleton, l.pose, l.globals, leg, step, 1.0f, {0, 0, 1});
  EXPECT_NEAR(glm::distance(origin(l.globals[static_cast<std::size_t>(leg.end)]), step), 0.0f,
              0.01f);
  EXPECT_GT(origin(l.globals[static_cast<std::size_t>(leg.mid)]).z, 0.1f)
      << "the knee comes forwards";

  Limb half;
  solveTwoBoneIK(half.a.skeleton, half.pose, half.globals, leg, step, 0.5f, {0, 0, 1});
  // The indices in leg came from the other Limb; they hold here because makeHumanoid builds both
  // skeletons. Half the weight should lift the ankle by 0.5 * 0.3 = 0.15.
  EXPECT_NEAR(origin(half.globals[static_cast<std::size_t>(leg.end)]).y, ankle.y + 0.15f, 0.01f);
}

TEST(Clips, TheHumanoidsClipsMoveItsLimbsLoopAndHold) {
  Avatar a = makeHumanoid();
  // Binding happens inside the expectation, so this loop also prepares the clips for the sampling
  // below.
  for (auto& c : a.clips) EXPECT_TRUE(c.bind(a.skeleton).empty()) << c.name;
  for (const char* name : {"Idle", "Walk", "Run", "Jump", "Fall", "Die"})
    ASSERT_TRUE(a.clip(name)) << name;
  const int leg = a.skeleton.find("UpperLeg.L");
  // Each call samples into a new pose set to rest, so nothing carries over from the call before.
  // wrap() first turns t into a time within the clip, which is where looping and holding differ.
  auto legAt = [&](const char* clip, float t) {
    SkeletonPose p;
    p.setRest(a.skeleton);
    a.clip(clip)->sample(a.clip(clip)->wrap(t), p);
    return p.rotation[static_cast<std::size_t>(leg)];
  };
  // The dot product of two unit quaternions is the cosine of half the angle between them, so below
  // 0.99 means more than about 16 degrees apart.
  EXPECT_LT(glm::dot(legAt("Walk", 0.0f), legAt("Walk", 0.5f)), 0.99f) << "the leg swings";
  // Times one second apart should give the same rotation. The absolute value is needed because q
  // and -q are the same rotation with dot products of opposite sign.
  EXPECT_GT(std::abs(glm::dot(legAt("Walk", 0.1f), legAt("Walk", 1.1f))), 0.9999f)
      << "a walk loops";
  EXPECT_GT(std::abs(glm::dot(legAt("Jump", 0.4f), legAt("Jump", 3.0f))), 0.9999f)
      << "a jump holds its end";
  // Dying ends with the body lying on the ground.
  SkeletonPose p;
  p.setRest(a.skeleton);
  a.clip("Die")->sample(a.clip("Die")->duration, p);
  std::vector<glm::mat4> g(a.skeleton.size());
  p.globals(a.skeleton, g);
  EXPECT_LT(origin(g[static_cast<std::size_t>(a.skeleton.find("Head"))]).y, 0.4f);
}

// ---- the animator with an avatar -------------------------------------------------------------

const char* kWalker = R"({"objects": [{"name": "Walker", "components": [
  {"type": "Animator", "avatar": "Humanoid", "blendTime": 0.2, "states": [
    {"name": "Die", "parameter": "IsDie", "clip": "Die"},
    {"name": "Run", "parameter": "Run", "clip": "Run"},
    {"name": "Walk", "parameter": "Walk", "clip": "Walk"}]},
  {"type": "SkinnedMeshRenderer", "color": "#FF0000"}]}]})";

TEST(AnimatorClips, BoolParametersChooseTheClipAndChangesBlendOver) {
  World w;
  w.addScene("S", kWalker);
  ASSERT_TRUE(w.loadScene("S"));
  auto* a = w.component<Animator>("Walker");
  w.frames(2);
  ASSERT_TRUE(a->playingClip());
  EXPECT_EQ(a->playingClip()->name, "Idle");
  struct Step {
    const char* set;
    bool value;
    const char* clip;
  };
  // The steps build on one another. Setting IsDie while Run is still true leaves Run playing; Die
  // starts when Run is cleared, as IsDie is still set from the step before. With no parameter true
  // the clip is Idle.
  const Step steps[] = {{"Walk", true, "Walk"},
                        {"Walk", false, "Idle"},
                        {"Run", true, "Run"},
                        {"IsDie", true, "Run"},
                        {"Run", false, "Die"}};
  for (const Step& s : steps) {
    a->SetBool(s.set, s.value);
    // Longer than the 0.2 s blendTime, so each change has finished blending before the next.
    w.seconds(0.5);
    EXPECT_EQ(a->playingClip()->name, s.clip) << s.set << " := " << s.value;
  }
  // A change of clip moves the pose gradually: the first frame after it is close to the last one.
  World v;
  v.addScene("S", kWalker);
  ASSERT_TRUE(v.loadScene("S"));
  auto* b = v.component<Animator>("Walker");
  v.seconds(1.0);
  const int leg = b->avatarData()->skeleton.find("LowerLeg.L");
  const glm::vec3 before = origin(b->boneModelMatrices()[static_cast<std::size_t>(leg)]);
  b->SetBool("Run", true);
  // Two frames should fall early in the 0.2 s blend; the further 0.3 s below goes past its end.
  v.frames(2);
  const glm::vec3 first = origin(b->boneModelMatrices()[static_cast<std::size_t>(leg)]);
  v.seconds(0.3);
  const glm::vec3 later = origin(b->boneModelMatrices()[static_cast<std::size_t>(leg)]);
  EXPECT_LT(glm::distance(before, first), 0.05f) << "blended, not snapped";
  EXPECT_GT(glm::distance(before, later), 0.05f) << "and then running";
}

TEST(AnimatorClips, TheBodyIsDrawnSkinnedWithItsPoseAndColours) {
  World w;
  w.addScene("S", kWalker);
  ASSERT_TRUE(w.loadScene("S"));
  w.component<Animator>("Walker")->SetBool("Walk", true);
  w.seconds(0.5);
  const RenderFrame& f = w.engine().service<RenderSystem>().buildFrame();
  ASSERT_EQ(f.skinned.size(), 1u);
  EXPECT_TRUE(f.draws.empty()) << "not drawn a second time as a primitive";
  const SkinnedDraw& d = f.skinned[0];
  EXPECT_EQ(d.boneCount, 18u);
  ASSERT_EQ(f.boneMatrices.size(), 18u);
  EXPECT_EQ(d.partColours[static_cast<int>(HumanoidPart::Shirt)], glm::vec4(1, 0, 0, 1));
  bool moved = false;
  // A bone that has not left its rest pose gives an identity matrix, so one that differs is enough
  // to show movement.
  for (const glm::mat4& m : f.boneMatrices) moved = moved || m != glm::mat4(1.0f);
  EXPECT_TRUE(moved) << "a walking pose is not the rest pose";
}

TEST(Avatars, MissingBonesGiveOneErrorLineAndTheRestStillWorks) {
  World w;
  auto odd = std::make_shared<Avatar>();
  odd->name = "Stick";
  // Parent -1 marks a bone without a parent. The Spine is added second, hence index 1 in
  // boneModelMatrices() below.
  const int root = odd->skeleton.add("Hips", -1, {0, 1, 0});
  odd->skeleton.add("Spine", root, {0, 0.3f, 0});
  AnimationClip sway;
  sway.name = "Idle";
  // Keys at 0 s and 1 s turn the spine from 0 to 0.5 rad, so after half a second it should be near
  // 0.25, well over the 0.1 checked below.
  sway.tracks.push_back(
      {"Spine", {0, 1}, {glm::quat(1, 0, 0, 0), glm::angleAxis(0.5f, glm::vec3(1, 0, 0))}, {}});
  sway.tracks.push_back({"Tail", {0, 1}, {glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)}, {}});
  odd->clips.push_back(sway);
  w.engine().service<AvatarLibrary>().add(odd);
  EXPECT_EQ(w.log().count("Avatar \"Stick\": clip \"Idle\" names bone \"Tail\", which its skeleton "
                          "lacks; that track is skipped"),
            1);
  int limbLines = 0;
  for (auto& e : w.log().entries())
    if (e.text.find("inverse kinematics leaves those limbs alone") != std::string::npos)
      ++limbLines;
  EXPECT_EQ(limbLines, 1) << "one line naming the limbs";

  w.addScene("S", R"({"objects": [
    {"name": "Stick", "components": [{"type": "Animator", "avatar": "Stick"}, {"type": "SkinnedMeshRenderer"}]},
    {"name": "Ghost", "components": [{"type": "Animator", "avatar": "Nobody"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  auto* a = w.component<Animator>("Stick");
  a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
  a->SetIKPosition(AvatarIKGoal::LeftHand, {3, 3, 3});
  w.seconds(0.5);
  const glm::quat spine = glm::quat_cast(glm::mat3(a->boneModelMatrices()[1]));
  EXPECT_GT(std::abs(glm::angle(spine)), 0.1f) << "the spine track plays";
  // Still one line after half a second of frames, so the message is not repeated on each update.
  EXPECT_EQ(w.log().count("Ghost: Animator names an unknown avatar \"Nobody\""), 1);
}

}  // namespace
}  // namespace kb::test
