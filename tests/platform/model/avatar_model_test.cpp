// The humanoid's committed model (tools/art/people.py) dresses the built-in humanoid: its bones
// are the skeleton's, each piece lies by the bone it follows, and a model that does not fit
// leaves the boxes with one reason.
#include "platform/model/avatar_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/anim/humanoid.h"
#include "platform/model/gltf_loader.h"
#include "support/world.h"

using namespace kb;

namespace {

const std::vector<std::string> kSlots{"Skin", "Shirt", "Trousers", "Shoes", "Hair"};

TEST(AvatarModel, TheCommittedHumanoidFitsTheSkeletonAndDressesIt) {
  const auto dir = test::assetDir() / "models" / "people";
  std::ifstream in(dir / "manifest.json");
  ASSERT_TRUE(in);
  const nlohmann::json manifest = nlohmann::json::parse(in);
  ModelLoad load = loadModelFile(dir / "humanoid.glb");
  ASSERT_TRUE(load.model) << load.error;
  Avatar a = makeHumanoid();
  for (const auto& bone : manifest["bones"]) {
    EXPECT_GE(a.skeleton.find(bone.get<std::string>()), 0) << bone;
    EXPECT_GE(load.model->skeleton.find(bone.get<std::string>()), 0) << bone;
  }
  EXPECT_EQ(manifest["materials"].get<std::vector<std::string>>(), kSlots);
  std::string error;
  ASSERT_TRUE(dressAvatar(a, *load.model, kSlots, &error)) << error;
  EXPECT_LE(a.mesh.indices.size() / 3, 3000u);
  // Each vertex lies within half a metre of its bone's joint (a mix-up of bones would not), and
  // the face is on the front: the eyes' dark pupils stand forward of the head's centre.
  std::vector<glm::mat4> rest(a.skeleton.size());
  SkeletonPose pose;
  pose.setRest(a.skeleton);
  pose.globals(a.skeleton, rest);
  bool pupils = false;
  for (const SkinnedVertex& v : a.mesh.vertices) {
    const auto bone = static_cast<std::size_t>(v.bones.x);
    ASSERT_LT(glm::length(v.position - glm::vec3(rest[bone][3])), 0.5f)
        << a.skeleton.bone(bone).name;
    if (a.skeleton.bone(bone).name == "Head" && v.part == float(HumanoidPart::Shoes) &&
        v.position.y > 1.8f)
      pupils = pupils || v.position.z > 0.11f;
  }
  EXPECT_TRUE(pupils);
}

TEST(AvatarModel, AModelThatDoesNotFitLeavesTheBoxes) {
  ModelLoad load = loadModelFile(test::assetDir() / "models" / "people" / "humanoid.glb");
  ASSERT_TRUE(load.model) << load.error;
  Avatar a = makeHumanoid();
  const std::size_t boxes = a.mesh.vertices.size();
  std::string error;
  EXPECT_FALSE(dressAvatar(a, *load.model, {"Skin", "Shirt"}, &error));
  EXPECT_NE(error.find("names no colour slot"), std::string::npos) << error;
  Model noSkin;
  EXPECT_FALSE(dressAvatar(a, noSkin, kSlots, &error));
  EXPECT_EQ(error, "has no skinned mesh");
  EXPECT_EQ(a.mesh.vertices.size(), boxes);
}

}  // namespace
