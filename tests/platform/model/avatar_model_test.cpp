// The humanoid's committed model (tools/art/people.py) dresses the built-in humanoid: its bones
// are the skeleton's, each piece lies by the bone it follows, and a model that does not fit
// leaves the boxes with one reason.
#include "platform/model/avatar_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/anim/humanoid.h"
#include "platform/model/gltf_loader.h"
#include "support/world.h"

using namespace kb;

namespace {

const std::vector<std::string> kSlots{"Skin", "Shirt", "Trousers", "Shoes", "Hair"};

nlohmann::json peopleManifest() {
  std::ifstream in(test::assetDir() / "models" / "people" / "manifest.json");
  return in ? nlohmann::json::parse(in) : nlohmann::json();
}

// Every look fits the skeleton and dresses it: each vertex lies within half a metre of its
// bone's joint (a mix-up of bones would not), the face is on the front (the eyes' dark pupils
// stand forward of the head's centre), and no two looks are the same body.
TEST(AvatarModel, EveryCommittedLookFitsTheSkeletonAndDressesIt) {
  const nlohmann::json manifest = peopleManifest();
  ASSERT_TRUE(manifest.is_object()) << "no manifest: run tools/art/make_models.sh";
  EXPECT_EQ(manifest["materials"].get<std::vector<std::string>>(), kSlots);
  ASSERT_GE(manifest["looks"].size(), 6u);
  EXPECT_EQ(manifest["looks"][0], "people/humanoid.glb");
  std::vector<std::pair<std::size_t, glm::vec3>> seen;  // each look's size and extent
  for (const auto& file : manifest["looks"]) {
    SCOPED_TRACE(file.get<std::string>());
    ModelLoad load = loadModelFile(test::assetDir() / "models" / file.get<std::string>());
    ASSERT_TRUE(load.model) << load.error;
    Avatar a = makeHumanoid();
    for (const auto& bone : manifest["bones"]) {
      EXPECT_GE(a.skeleton.find(bone.get<std::string>()), 0) << bone;
      EXPECT_GE(load.model->skeleton.find(bone.get<std::string>()), 0) << bone;
    }
    std::string error;
    ASSERT_TRUE(dressAvatar(a, *load.model, kSlots, &error)) << error;
    EXPECT_LE(a.mesh.indices.size() / 3, 3000u);
    std::vector<glm::mat4> rest(a.skeleton.size());
    SkeletonPose pose;
    pose.setRest(a.skeleton);
    pose.globals(a.skeleton, rest);
    bool pupils = false;
    glm::vec3 low(1e9f), high(-1e9f);
    for (const SkinnedVertex& v : a.mesh.vertices) {
      const auto bone = static_cast<std::size_t>(v.bones.x);
      ASSERT_LT(glm::length(v.position - glm::vec3(rest[bone][3])), 0.5f)
          << a.skeleton.bone(bone).name;
      if (a.skeleton.bone(bone).name == "Head" && v.part == float(HumanoidPart::Shoes) &&
          v.position.y > 1.8f)
        pupils = pupils || v.position.z > 0.11f;
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
    }
    EXPECT_TRUE(pupils);
    for (const auto& [count, extent] : seen)
      EXPECT_FALSE(count == a.mesh.vertices.size() && glm::length(extent - (high - low)) < 1e-3f)
          << "the same body as an earlier look";
    seen.emplace_back(a.mesh.vertices.size(), high - low);
  }
}

// The model's clips, played on the humanoid: each clip the manifest declares is there for as
// long, and each moves the body as its name says (a clip turned the wrong way on its way through
// glTF would swing the legs backwards, or tip the body forward).
TEST(AvatarModel, TheHumanoidsClipsMoveTheBodyAsTheirNamesSay) {
  const nlohmann::json manifest = peopleManifest();
  ModelLoad load = loadModelFile(test::assetDir() / "models" / "people" / "humanoid.glb");
  ASSERT_TRUE(load.model) << load.error;
  Avatar a = makeHumanoid();
  takeClips(a, *load.model);
  for (auto& c : a.clips) c.bind(a.skeleton);
  for (const auto& [name, clip] : manifest["clips"].items()) {
    const AnimationClip* c = load.model->findClip(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_NEAR(c->duration, clip["duration"].get<float>(), 0.02f) << name;
    ASSERT_NE(a.clip(name), nullptr) << name;
    EXPECT_EQ(a.clip(name)->loop, clip["loop"].get<bool>()) << name;
  }
  for (const char* name : {"Idle", "Walk", "Run", "Jump", "Fall", "Die", "GetIn"})
    EXPECT_TRUE(manifest["clips"].contains(name)) << name;

  auto at = [&](const char* clip, float t) {
    SkeletonPose pose;
    pose.setRest(a.skeleton);
    a.clip(clip)->sample(t, pose);
    std::vector<glm::mat4> g(a.skeleton.size());
    pose.globals(a.skeleton, g);
    return [g, &a](const char* bone) { return glm::vec3(g[a.skeleton.find(bone)][3]); };
  };
  struct Case {
    const char* clip;
    float time;
    const char* what;
    bool (*holds)(const std::function<glm::vec3(const char*)>&);
  };
  const Case cases[] = {
      {"Walk", 0.0f, "left foot ahead",
       [](const auto& p) { return p("Foot.L").z > p("Foot.R").z + 0.2f; }},
      {"Walk", 0.5f, "right foot ahead",
       [](const auto& p) { return p("Foot.R").z > p("Foot.L").z + 0.2f; }},
      {"Walk", 0.0f, "left foot on the left",
       [](const auto& p) { return p("Foot.L").x < -0.05f && p("Foot.R").x > 0.05f; }},
      {"Run", 0.0f, "strides longer than walking",
       [](const auto& p) { return p("Foot.L").z - p("Foot.R").z > 0.5f; }},
      {"Jump", 0.4f, "arms up", [](const auto& p) { return p("Hand.L").y > p("Head").y; }},
      {"Die", 1.0f, "lying on the ground",
       [](const auto& p) { return p("Hips").y < 0.3f && p("Head").y < 0.5f; }},
      {"Die", 1.0f, "fallen backwards", [](const auto& p) { return p("Head").z < -0.8f; }},
      {"GetIn", 1.2f, "sitting", [](const auto& p) { return p("Hips").y < 0.65f; }},
      {"Idle", 1.5f, "standing",
       [](const auto& p) { return p("Head").y > 1.6f && p("Foot.L").y < 0.15f; }},
  };
  for (const Case& c : cases) {
    const auto place = at(c.clip, c.time);
    EXPECT_TRUE(c.holds(place)) << c.clip << " at " << c.time << ": " << c.what;
  }
}

// The file's clips take the place of the built-in ones of their name, looping as those did; a
// clip the avatar lacked joins it and plays once; a built-in clip the file lacks stays.
TEST(AvatarModel, AModelsClipsReplaceTheBuiltInOnesOfTheirName) {
  Avatar a = makeHumanoid();
  const std::size_t builtIn = a.clips.size();
  Model m;
  for (const char* name : {"Walk", "Die", "Wave"}) {
    AnimationClip c;
    c.name = name;
    c.duration = 7.0f;
    c.loop = true;
    m.clips.push_back(c);
  }
  takeClips(a, m);
  EXPECT_EQ(a.clips.size(), builtIn + 1);
  EXPECT_EQ(a.clip("Walk")->duration, 7.0f);
  EXPECT_TRUE(a.clip("Walk")->loop);
  EXPECT_FALSE(a.clip("Die")->loop);
  EXPECT_FALSE(a.clip("Wave")->loop);
  EXPECT_NE(a.clip("Run")->duration, 7.0f);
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
