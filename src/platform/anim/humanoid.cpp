/*
 * Builds a complete avatar in code: a bone tree, a body of boxes and six animation clips.
 * makeHumanoid adds the bones first, because the boxes need the indices that come back, then
 * appends the boxes to one shared mesh and finally adds the clips. Clip tracks refer to bones by
 * name, so their strings must match those passed to Skeleton::add, including the ".L" and ".R"
 * endings. Bone offsets are relative to the parent, while box centres are in model space.
 */
#include "platform/anim/humanoid.h"

#include "platform/geometry/meshes.h"

namespace kb {

namespace {

// Appends a copy of the unit box, scaled by size and moved to centre, with its vertices tied to
// one bone at full weight. The box therefore moves rigidly with that bone, with no smoothing
// across joints. The centre is a rest-pose position in the model, not an offset from the bone.
void addBox(Avatar& a, int bone, HumanoidPart part, glm::vec3 centre, glm::vec3 size) {
  static const MeshData unit = makeBox();
  // Taken before the vertices are pushed, so that the box's indices can be shifted past those
  // already in the mesh: with 24 vertices present, its index 3 becomes 27.
  const auto base = static_cast<std::uint32_t>(a.mesh.vertices.size());
  for (std::size_t i = 0; i < unit.positions.size(); ++i) {
    SkinnedVertex v;
    v.position = centre + unit.positions[i] * size;
    // Scaling along the axes does not turn the faces of an axis-aligned box, so its normals can be
    // copied unchanged.
    v.normal = unit.normals[i];
    v.bones = glm::vec2(static_cast<float>(bone), 0.0f);
    v.weights = glm::vec2(1.0f, 0.0f);
    v.part = static_cast<float>(part);
    a.mesh.vertices.push_back(v);
  }
  for (std::uint32_t i : unit.indices) a.mesh.indices.push_back(base + i);
}

glm::quat rx(float deg) {
  return glm::angleAxis(glm::radians(deg), glm::vec3(1, 0, 0));
}
glm::quat rz(float deg) {
  return glm::angleAxis(glm::radians(deg), glm::vec3(0, 0, 1));
}

// A track of rotations about X (degrees) at evenly spaced times over the clip, with an extra
// fixed turn about Z (to hold arms away from the body).
BoneTrack swing(const std::string& bone, float duration, std::initializer_list<float> degrees,
                float zDeg = 0.0f) {
  BoneTrack t;
  t.bone = bone;
  const std::size_t n = degrees.size();
  std::size_t i = 0;
  for (float d : degrees) {
    // The first key falls at 0 and the last at duration: five values over 1 second give 0, 0.25,
    // 0.5, 0.75 and 1. A single value would divide by zero, so it gets time 0.
    t.times.push_back(n > 1 ? duration * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f);
    // The X swing applies first and the Z tilt after it, so the whole swing plane leans. On a
    // hanging arm a negative zDeg leans it towards -X, the left side, and a positive one towards
    // +X.
    t.rotations.push_back(rz(zDeg) * rx(d));
    ++i;
  }
  return t;
}

// The pitch list decides the key times, and heights are matched to them by index. Heights are
// positions, not offsets from the rest height of 0.95. X and Z stay 0, so the body bobs in place.
BoneTrack hips(float duration, std::initializer_list<float> heights,
               std::initializer_list<float> pitch) {
  BoneTrack t = swing("Hips", duration, pitch);
  for (float h : heights) t.positions.push_back({0.0f, h, 0.0f});
  // Keeps one position per key: missing heights repeat the last one given, or use 0.95 when there
  // are none, and surplus heights are cut off.
  t.positions.resize(t.times.size(),
                     t.positions.empty() ? glm::vec3(0, 0.95f, 0) : t.positions.back());
  return t;
}

AnimationClip clip(const char* name, float duration, bool loop) {
  AnimationClip c;
  c.name = name;
  c.duration = duration;
  c.loop = loop;
  return c;
}

// Legs swing forward with negative turns about X, upward bones lean forward with positive ones.
void addClips(Avatar& a) {
  {
    // In the looping clips each track ends on the value it starts with, so the wrap from the last
    // key to the first shows no jump.
    AnimationClip c = clip("Idle", 3.0f, true);
    c.tracks.push_back(swing("Chest", 3.0f, {0, 2.5f, 0}));
    c.tracks.push_back(swing("Head", 3.0f, {0, -2, 0}));
    c.tracks.push_back(swing("UpperArm.L", 3.0f, {2, -2, 2}, -6));
    c.tracks.push_back(swing("UpperArm.R", 3.0f, {2, -2, 2}, 6));
    c.tracks.push_back(swing("LowerArm.L", 3.0f, {-8, -12, -8}));
    c.tracks.push_back(swing("LowerArm.R", 3.0f, {-8, -12, -8}));
    a.clips.push_back(std::move(c));
  }
  {
    const float d = 1.0f;
    AnimationClip c = clip("Walk", d, true);
    // The hips are highest at 0.25 and 0.75 s, when both upper legs pass through 0 degrees, and
    // lowest when the legs are furthest apart.
    c.tracks.push_back(hips(d, {0.95f, 0.975f, 0.95f, 0.975f, 0.95f}, {0, 0, 0, 0, 0}));
    c.tracks.push_back(swing("Spine", d, {3, 3, 3, 3, 3}));
    c.tracks.push_back(swing("UpperLeg.L", d, {-25, 0, 25, 0, -25}));
    c.tracks.push_back(swing("UpperLeg.R", d, {25, 0, -25, 0, 25}));
    // The knee bends most, 40 degrees at 0.75 s, while the thigh travels from 25 to -25, which
    // lifts the foot as the leg comes forward. The right leg plays the same values half a cycle
    // later.
    c.tracks.push_back(swing("LowerLeg.L", d, {5, 5, 10, 40, 5}));
    c.tracks.push_back(swing("LowerLeg.R", d, {10, 40, 5, 5, 10}));
    c.tracks.push_back(swing("Foot.L", d, {-10, 0, 15, 0, -10}));
    c.tracks.push_back(swing("Foot.R", d, {15, 0, -10, 0, 15}));
    c.tracks.push_back(swing("UpperArm.L", d, {20, 0, -20, 0, 20}, -6));
    c.tracks.push_back(swing("UpperArm.R", d, {-20, 0, 20, 0, -20}, 6));
    c.tracks.push_back(swing("LowerArm.L", d, {-10, -20, -30, -20, -10}));
    c.tracks.push_back(swing("LowerArm.R", d, {-30, -20, -10, -20, -30}));
    a.clips.push_back(std::move(c));
  }
  {
    const float d = 0.62f;
    AnimationClip c = clip("Run", d, true);
    c.tracks.push_back(hips(d, {0.9f, 0.98f, 0.9f, 0.98f, 0.9f}, {0, 0, 0, 0, 0}));
    c.tracks.push_back(swing("Spine", d, {12, 10, 12, 10, 12}));
    c.tracks.push_back(swing("UpperLeg.L", d, {-45, 0, 35, 0, -45}));
    c.tracks.push_back(swing("UpperLeg.R", d, {35, 0, -45, 0, 35}));
    c.tracks.push_back(swing("LowerLeg.L", d, {15, 20, 30, 90, 15}));
    c.tracks.push_back(swing("LowerLeg.R", d, {30, 90, 15, 20, 30}));
    c.tracks.push_back(swing("UpperArm.L", d, {40, 0, -40, 0, 40}, -8));
    c.tracks.push_back(swing("UpperArm.R", d, {-40, 0, 40, 0, -40}, 8));
    c.tracks.push_back(swing("LowerArm.L", d, {-70, -80, -90, -80, -70}));
    c.tracks.push_back(swing("LowerArm.R", d, {-90, -80, -70, -80, -90}));
    a.clips.push_back(std::move(c));
  }
  {
    // Two keys per track, at 0 and 0.4 s, lead from straight legs to a tucked pose with no return.
    // The upper arms turn by 150 degrees, less than 180, so the shortest turn goes up through the
    // front.
    AnimationClip c = clip("Jump", 0.4f, false);
    c.tracks.push_back(swing("UpperLeg.L", 0.4f, {0, -55}));
    c.tracks.push_back(swing("UpperLeg.R", 0.4f, {0, -40}));
    c.tracks.push_back(swing("LowerLeg.L", 0.4f, {0, 85}));
    c.tracks.push_back(swing("LowerLeg.R", 0.4f, {0, 60}));
    c.tracks.push_back(swing("UpperArm.L", 0.4f, {0, -150}, -15));
    c.tracks.push_back(swing("UpperArm.R", 0.4f, {0, -150}, 15));
    c.tracks.push_back(swing("LowerArm.L", 0.4f, {0, -20}));
    c.tracks.push_back(swing("LowerArm.R", 0.4f, {0, -20}));
    a.clips.push_back(std::move(c));
  }
  {
    const float d = 0.8f;
    AnimationClip c = clip("Fall", d, true);
    c.tracks.push_back(swing("UpperLeg.L", d, {-25, -10, -25}));
    c.tracks.push_back(swing("UpperLeg.R", d, {-10, -25, -10}));
    c.tracks.push_back(swing("LowerLeg.L", d, {35, 20, 35}));
    c.tracks.push_back(swing("LowerLeg.R", d, {20, 35, 20}));
    c.tracks.push_back(swing("UpperArm.L", d, {0, 0, 0}, -75));
    c.tracks.push_back(swing("UpperArm.R", d, {0, 0, 0}, 75));
    c.tracks.push_back(swing("LowerArm.L", d, {-10, -40, -10}));
    c.tracks.push_back(swing("LowerArm.R", d, {-40, -10, -40}));
    a.clips.push_back(std::move(c));
  }
  {
    // Knocked backwards: the hips tip over and drop until the body lies on the ground.
    const float d = 1.0f;
    AnimationClip c = clip("Die", d, false);
    // The hips need hand-written keys, since swing spaces its keys evenly and sets no positions.
    // Negative turns tip the upright body backwards, while the hips sink from 0.95 to 0.13 and
    // slide 0.5 towards -Z. The keys at 0.6 and 0.8 s fall slightly after the 0.5 and 0.75 s keys
    // of the other tracks.
    BoneTrack h;
    h.bone = "Hips";
    h.times = {0.0f, 0.25f, 0.6f, 0.8f, 1.0f};
    h.rotations = {rx(0), rx(-20), rx(-70), rx(-88), rx(-86)};
    h.positions = {
        {0, 0.95f, 0}, {0, 0.9f, -0.1f}, {0, 0.45f, -0.35f}, {0, 0.14f, -0.5f}, {0, 0.13f, -0.5f}};
    c.tracks.push_back(std::move(h));
    c.tracks.push_back(swing("Spine", d, {0, -10, -5, 0, 0}));
    c.tracks.push_back(swing("Head", d, {0, 25, 10, -5, 0}));
    c.tracks.push_back(swing("UpperArm.L", d, {0, -60, -100, -120, -120}, -40));
    c.tracks.push_back(swing("UpperArm.R", d, {0, -50, -90, -110, -110}, 40));
    c.tracks.push_back(swing("LowerArm.L", d, {0, -30, -20, 0, 0}));
    c.tracks.push_back(swing("LowerArm.R", d, {0, -40, -20, 0, 0}));
    c.tracks.push_back(swing("UpperLeg.L", d, {0, -30, -10, 0, 0}));
    c.tracks.push_back(swing("UpperLeg.R", d, {0, -10, 0, 5, 5}));
    c.tracks.push_back(swing("LowerLeg.L", d, {0, 40, 20, 5, 5}));
    c.tracks.push_back(swing("LowerLeg.R", d, {0, 20, 10, 0, 0}));
    a.clips.push_back(std::move(c));
  }
}

}  // namespace

Avatar makeHumanoid() {
  Avatar a;
  a.name = "Humanoid";
  // One colour slot for each HumanoidPart value, 0 to 4, so it has to change together with the
  // enum.
  a.partCount = 5;
  Skeleton& s = a.skeleton;
  // Offsets add up along the chain: spine at 1.08, chest 1.30, neck 1.60, head 1.68 and HeadTop
  // 1.95. Parents are added before children because add throws otherwise.
  const int hipsBone = s.add("Hips", -1, {0, 0.95f, 0});
  const int spine = s.add("Spine", hipsBone, {0, 0.13f, 0});
  const int chest = s.add("Chest", spine, {0, 0.22f, 0});
  const int neck = s.add("Neck", chest, {0, 0.30f, 0});
  const int head = s.add("Head", neck, {0, 0.08f, 0});
  s.add("HeadTop", head, {0, 0.27f, 0});
  int arms[2][3], legs[2][3];
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;  // left is -X
    const char* tag = side == 0 ? ".L" : ".R";
    arms[side][0] = s.add(std::string("UpperArm") + tag, chest, {0.23f * x, 0.26f, 0});
    arms[side][1] = s.add(std::string("LowerArm") + tag, arms[side][0], {0, -0.28f, 0});
    arms[side][2] = s.add(std::string("Hand") + tag, arms[side][1], {0, -0.26f, 0});
    legs[side][0] = s.add(std::string("UpperLeg") + tag, hipsBone, {0.1f * x, -0.05f, 0});
    legs[side][1] = s.add(std::string("LowerLeg") + tag, legs[side][0], {0, -0.42f, 0});
    legs[side][2] = s.add(std::string("Foot") + tag, legs[side][1], {0, -0.40f, 0});
  }
  // Knees bend forwards, elbows backwards, when a straight limb is pulled in.
  a.bendHints = {glm::vec3(0, 0, 1), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), glm::vec3(0, 0, -1)};

  using P = HumanoidPart;
  addBox(a, hipsBone, P::Trousers, {0, 0.95f, 0}, {0.34f, 0.18f, 0.2f});
  addBox(a, spine, P::Shirt, {0, 1.19f, 0}, {0.36f, 0.24f, 0.2f});
  addBox(a, chest, P::Shirt, {0, 1.45f, 0}, {0.44f, 0.3f, 0.24f});
  addBox(a, neck, P::Skin, {0, 1.63f, 0}, {0.1f, 0.08f, 0.1f});
  addBox(a, head, P::Skin, {0, 1.8f, 0}, {0.24f, 0.26f, 0.26f});
  addBox(a, head, P::Hair, {0, 1.94f, -0.015f}, {0.26f, 0.05f, 0.28f});
  addBox(a, head, P::Hair, {0, 1.84f, -0.13f}, {0.26f, 0.18f, 0.04f});
  // This small box on the front of the head shares the shoes' colour slot, so recolouring the
  // shoes changes it too.
  addBox(a, head, P::Shoes, {0, 1.79f, 0.14f}, {0.05f, 0.06f, 0.04f});
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;
    // Limb boxes must follow the joint heights above: the shoulder is at 1.30 + 0.26 = 1.56 and
    // the elbow at 1.28, and this box spans 1.28 to 1.58.
    addBox(a, arms[side][0], P::Shirt, {0.23f * x, 1.43f, 0}, {0.11f, 0.3f, 0.12f});
    addBox(a, arms[side][1], P::Shirt, {0.23f * x, 1.15f, 0}, {0.09f, 0.27f, 0.1f});
    addBox(a, arms[side][2], P::Skin, {0.23f * x, 0.96f, 0.01f}, {0.08f, 0.12f, 0.07f});
    addBox(a, legs[side][0], P::Trousers, {0.1f * x, 0.69f, 0}, {0.15f, 0.44f, 0.16f});
    addBox(a, legs[side][1], P::Trousers, {0.1f * x, 0.29f, 0}, {0.12f, 0.42f, 0.13f});
    addBox(a, legs[side][2], P::Shoes, {0.1f * x, 0.04f, 0.05f}, {0.12f, 0.08f, 0.26f});
  }
  addClips(a);
  return a;
}

}  // namespace kb
