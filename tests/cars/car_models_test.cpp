// The committed car models (tools/art/cars.py writes them and manifest.json): each loads, has
// every node the script declares, stays within a phone's triangle budget, and has its wheels
// where the car physics puts them, so the model and the driving agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cars/car_model_builder.h"
#include "cars/car_shape.h"
#include "platform/model/gltf_loader.h"
#include "support/world.h"

using namespace kb;

namespace {

TEST(CarModels, EveryCommittedCarLoadsWithItsDeclaredNodesAndWheelsWhereTheyDrive) {
  const auto dir = test::assetDir() / "models";
  std::ifstream in(dir / "cars" / "manifest.json");
  ASSERT_TRUE(in) << "no manifest: run tools/art/make_models.sh";
  const nlohmann::json manifest = nlohmann::json::parse(in);
  ASSERT_EQ(manifest["cars"].size(), static_cast<std::size_t>(carShapeCount()));
  for (int i = 0; i < carShapeCount(); ++i) {
    const CarShape& shape = carShape(i);
    const nlohmann::json& car = manifest["cars"][static_cast<std::size_t>(i)];
    EXPECT_EQ(car["name"], shape.name);
    ASSERT_NE(carModelFile(shape), nullptr) << shape.name;
    EXPECT_EQ(car["file"], carModelFile(shape));
    ModelLoad load = loadModelFile(dir / carModelFile(shape));
    ASSERT_TRUE(load.model) << load.error;
    const Model& m = *load.model;
    for (const auto& node : manifest["nodes"])
      EXPECT_GE(m.findNode(node.get<std::string>()), 0) << shape.name << " lacks " << node;
    EXPECT_LE(m.triangleCount(), 3000u) << shape.name;
    EXPECT_GE(m.triangleCount(), 300u) << shape.name << " is hardly a model";
    const char* wheels[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int w = 0; w < 4; ++w) {
      const glm::vec3 drives = carWheelPlace(shape, w);
      const glm::vec3 modelled = glm::vec3(m.nodeMatrix(m.findNode(wheels[w]))[3]);
      EXPECT_LT(glm::length(drives - modelled), 0.01f) << shape.name << " " << wheels[w];
    }
    // The body lies within the car's length and width (plus mirrors), on the ground.
    for (const ModelPart& p : m.parts)
      for (const glm::vec3& v : p.mesh.positions) {
        const glm::vec3 at = glm::vec3(m.nodeMatrix(p.node) * glm::vec4(v, 1.0f));
        ASSERT_LE(std::abs(at.z), shape.length * 0.5f + 0.2f) << shape.name;
        ASSERT_LE(std::abs(at.x), shape.width * 0.5f + 0.25f) << shape.name;
        ASSERT_GE(at.y, -0.01f) << shape.name;
      }
  }
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where Blender is installed, the scripts write exactly the committed files.
TEST(ArtScripts, TheScriptsRegenerateTheCommittedFiles) {
  if (std::system("command -v blender >/dev/null 2>&1") != 0) GTEST_SKIP() << "no blender";
  const test::TempDir scratch;  // a folder of this run's own: suites may run side by side
  for (const char* family : {"cars", "people", "items"}) {
    const auto out = scratch.path() / family;
    const auto script =
        test::assetDir().parent_path() / "tools" / "art" / (family + std::string(".py"));
    const std::string command = "blender -b --factory-startup --python '" + script.string() +
                                "' -- '" + out.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << family;
    for (const auto& e : std::filesystem::directory_iterator(test::assetDir() / "models" / family))
      EXPECT_TRUE(bytesOf(e.path()) == bytesOf(out / e.path().filename()))
          << e.path().filename() << " differs from what " << script.filename() << " writes";
  }
}

}  // namespace
