// The glTF loader: a small rigged model written here in glTF's JSON form loads into our frame
// (mirrored X, turned winding) with its skeleton and clip; each kind of bad file is refused with
// one line naming the file and the fault.
#include "platform/model/gltf_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "support/world.h"

using namespace kb;
using nlohmann::json;

namespace {

// Three bytes make 24 bits, written as four characters of 6 bits each. A short last group is
// filled with zero bits and its missing characters become '='. The single byte 0x4D gives 19, 16
// and two pads: "TQ==". No bytes give an empty string.
std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The shift binds tighter than the bitwise or, and the bounds are tested before each read, so
    // a last group of one or two bytes never reads past the end.
    const std::uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += abc[n >> 18 & 63];
    out += abc[n >> 12 & 63];
    out += i + 1 < bytes.size() ? abc[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? abc[n & 63] : '=';
  }
  return out;
}

// One triangle skinned to two bones ("Hips" and its child "Head"), a red material, and a clip
// "Nod" turning the head by 90 degrees about X over one second. Buffer views, in order:
// positions, normals, indices, joints, weights, key times, key rotations.
struct Rigged {
  // The raw bytes of all views. Tests overwrite them at fixed offsets, so the order and sizes of
  // the blocks written by the constructor matter.
  std::vector<unsigned char> buffer;
  // Everything but the "buffers" entry, which text() adds.
  json doc;
  // Appends a block and returns the index of its view. Padding to 4 bytes keeps the next block
  // aligned, while byteLength leaves the padding out. The offsets come to 0 positions, 36 normals,
  // 72 indices, 80 joints (6 bytes of indices padded to 8), 92 weights, 140 times and 148 keys.
  int view(const void* data, std::size_t size) {
    const std::size_t at = buffer.size();
    buffer.resize(at + size);
    std::memcpy(buffer.data() + at, data, size);
    while (buffer.size() % 4) buffer.push_back(0);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", size}});
    return static_cast<int>(doc["bufferViews"].size()) - 1;
  }
  // Each constructor call makes one view and one accessor, so both share the same index, and the
  // numbers under "attributes", "indices" and "samplers" below follow the order of the calls. A
  // new block belongs at the end, or those numbers must change with it.
  void accessor(int view, int componentType, int count, const char* type) {
    doc["accessors"].push_back(
        {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
  }
  Rigged() {
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::uint16_t indices[] = {0, 1, 2};
    // Four joints per vertex, as places in the skin's joint list and not node numbers: 0 is Hips
    // (node 1), 1 is Head (node 2). The second vertex names both, the weaker first, to exercise
    // the sorting by weight.
    const std::uint8_t joints[] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0};
    const float weights[] = {1, 0, 0, 0, 0.25f, 0.75f, 0, 0, 1, 0, 0, 0};
    const float times[] = {0.0f, 1.0f};
    // Quaternions in glTF order x, y, z, w. Half of 90 degrees is 45, whose sine and cosine are
    // both sqrt(0.5), so the keys run from no turn to (s, 0, 0, s).
    const float s = std::sqrt(0.5f), keys[] = {0, 0, 0, 1, s, 0, 0, s};
    // Component types as glTF numbers them: 5126 is float, 5123 unsigned short, 5121 unsigned
    // byte. Each must match the C++ type of its array, since view() copies the bytes as they are.
    accessor(view(positions, sizeof positions), 5126, 3, "VEC3");
    accessor(view(normals, sizeof normals), 5126, 3, "VEC3");
    accessor(view(indices, sizeof indices), 5123, 3, "SCALAR");
    accessor(view(joints, sizeof joints), 5121, 3, "VEC4");
    accessor(view(weights, sizeof weights), 5126, 3, "VEC4");
    accessor(view(times, sizeof times), 5126, 2, "SCALAR");
    accessor(view(keys, sizeof keys), 5126, 2, "VEC4");
    doc["asset"] = {{"version", "2.0"}};
    doc["scene"] = 0;
    // Only the roots are listed; node 2, the Head, is reached through the children of Hips.
    doc["scenes"] = json::array({{{"nodes", {0, 1}}}});
    doc["nodes"] =
        json::array({{{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
                     {{"name", "Hips"}, {"translation", {1.0, 1.0, 0.0}}, {"children", {2}}},
                     {{"name", "Head"}, {"translation", {0.0, 0.5, 0.0}}}});
    doc["materials"] =
        json::array({{{"name", "Skin"},
                      {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.0, 0.0, 1.0}}}}}});
    doc["meshes"] = json::array(
        {{{"name", "Body"},
          {"primitives",
           {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"JOINTS_0", 3}, {"WEIGHTS_0", 4}}},
             {"indices", 2},
             {"material", 0}}}}}});
    doc["skins"] = json::array({{{"joints", {1, 2}}}});
    doc["animations"] = json::array(
        {{{"name", "Nod"},
          {"samplers", {{{"input", 5}, {"output", 6}, {"interpolation", "LINEAR"}}}},
          {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}}}}}});
  }
  // The buffer is encoded at the time of the call, so changes made to its bytes after construction
  // show up in the text. Working on a copy leaves doc as it was.
  std::string text() {
    json d = doc;
    d["buffers"] =
        json::array({{{"byteLength", buffer.size()},
                      {"uri", "data:application/octet-stream;base64," + base64(buffer)}}});
    return d.dump();
  }
};

TEST(GltfLoader, ARiggedModelLoadsInOurFrameWithItsSkeletonAndClip) {
  Rigged r;
  ModelLoad load = parseModel(r.text(), "rigged.gltf");
  ASSERT_TRUE(load.model) << load.error;
  const Model& m = *load.model;
  ASSERT_EQ(m.skeleton.size(), 2u);
  EXPECT_EQ(m.skeleton.bone(0).name, "Hips");
  EXPECT_EQ(m.skeleton.bone(1).parent, 0);
  // Hips stands at x = 1 in the file.
  EXPECT_FLOAT_EQ(m.skeleton.bone(0).restPosition.x, -1.0f);  // X mirrored
  ASSERT_EQ(m.skinned.vertices.size(), 3u);
  ASSERT_EQ(m.skinned.indices.size(), 3u);
  // The triangle faces -Z in glTF's right-handed frame... and still faces it here: its normal is
  // mirrored with it, and its winding turned so cross(b - a, c - a) keeps pointing out of it.
  const auto& v = m.skinned.vertices;
  const auto& i = m.skinned.indices;
  const glm::vec3 n =
      glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
  // Mirroring X alone would fail this: the corners in file order become (0,0,0), (-1,0,0),
  // (0,1,0), whose cross product is (0,0,-1), against a normal still along +Z. Swapping two
  // corners turns it back.
  EXPECT_GT(glm::dot(n, v[0].normal), 0.0f);
  // The vertex weighted 0.25 / 0.75 keeps its stronger bone first.
  for (const SkinnedVertex& sv : v)
    if (sv.position.x < -0.5f) {
      // Only the vertex written at x = 1 gets past the filter, now at -1. Bone and weight must
      // move together: the pair (1, 0.75) came second in the file.
      EXPECT_EQ(sv.bones.x, 1.0f);
      EXPECT_FLOAT_EQ(sv.weights.x, 0.75f);
    }
  ASSERT_EQ(m.skinColours.size(), 1u);
  EXPECT_EQ(m.skinColours[0], glm::vec4(1, 0, 0, 1));
  const AnimationClip* nod = m.findClip("Nod");
  ASSERT_NE(nod, nullptr);
  EXPECT_FLOAT_EQ(nod->duration, 1.0f);
  ASSERT_EQ(nod->tracks.size(), 1u);
  // The channel targets node 2, which is the second joint of the skin and so bone 1. Node numbers
  // and bone numbers differ.
  EXPECT_EQ(nod->tracks[0].boneIndex, 1);
  SkeletonPose pose;
  pose.setRest(m.skeleton);
  nod->sample(1.0f, pose);
  // Time 1 is the last key, so the whole turn must be there. The angle is the size of the turn
  // without its direction, and mirroring does not change that.
  EXPECT_NEAR(glm::degrees(glm::angle(pose.rotation[1])), 90.0f, 0.1f);
}

TEST(GltfLoader, EachBadFileIsRefusedWithOneLineNamingFileAndFault) {
  // Applies one change to a fresh, valid model, so a row's refusal can only come from that change
  // and no row affects another.
  auto edit = [](auto change) {
    Rigged r;
    change(r);
    return r.text();
  };
  auto glb = [] {
    std::ifstream in(test::assetDir() / "models" / "cars" / "hatchback.glb", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string car = glb();
  // A file that could not be opened reads as an empty string, which would quietly turn the
  // truncated row into a second "empty" row.
  ASSERT_GT(car.size(), 1000u);
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "is empty"},
      {"not glTF", "PK\x03\x04 a zip file", "is not a glTF file"},
      {"truncated glb", car.substr(0, car.size() / 2), "cannot be parsed"},
      {"truncated json", Rigged().text().substr(0, 300), "cannot be parsed"},
      {"index out of range", edit([](Rigged& r) {
         // Offset 72 is where the indices begin, after 36 bytes of positions and 36 of normals.
         // The three new ones fill the same 6 bytes.
         const std::uint16_t bad[] = {0, 1, 7};
         std::memcpy(r.buffer.data() + 72, bad, sizeof bad);
       }),
       "index 7 is out of range (3 vertices)"},
      {"accessor past its buffer", edit([](Rigged& r) { r.doc["accessors"][0]["count"] = 300; }),
       "POSITION runs past the end of its buffer"},
      {"too many bones", edit([](Rigged& r) {
         // Each round adds a node, then lists it as a root and as a joint. The size is read after
         // the push, so size - 1 is the new node: 3 in the first round. With Hips and Head that
         // makes 2 + 40 = 42 joints.
         for (int k = 0; k < 40; ++k) {
           r.doc["nodes"].push_back({{"name", "Extra " + std::to_string(k)}});
           r.doc["scenes"][0]["nodes"].push_back(r.doc["nodes"].size() - 1);
           r.doc["skins"][0]["joints"].push_back(r.doc["nodes"].size() - 1);
         }
       }),
       "its skin has 42 bones; the skinning shader takes 32"},
      {"clip moving no bone",
       edit([](Rigged& r) { r.doc["animations"][0]["channels"][0]["target"]["node"] = 0; }),
       "clip 'Nod' moves node 'Body', which is not a bone of its skin"},
      {"vertex naming a missing joint", edit([](Rigged& r) { r.buffer[85] = 9; }),
       "a vertex names joint 9 of a skin of 2"},
      {"extension required", edit([](Rigged& r) {
         r.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"};
         r.doc["extensionsUsed"] = {"KHR_draco_mesh_compression"};
       }),
       "needs the extension KHR_draco_mesh_compression, which is not supported"},
      {"lines", edit([](Rigged& r) { r.doc["meshes"][0]["primitives"][0]["mode"] = 1; }),
       "primitive mode 1"},
      {"cubic keys", edit([](Rigged& r) {
         r.doc["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE";
       }),
       "cubic-spline keys (unsupported)"},
      {"node cycle", edit([](Rigged& r) { r.doc["nodes"][2]["children"] = {1}; }),
       "is its own ancestor"},
  };
  // Most rows hold JSON text under a .glb name, so the format has to be told from the bytes and
  // not from the name.
  for (const Case& c : cases) {
    ModelLoad load = parseModel(c.bytes, "bad.glb");
    EXPECT_FALSE(load.model) << c.what;
    // rfind with position 0 can match only at the very start, so this checks the prefix.
    EXPECT_EQ(load.error.rfind("bad.glb: ", 0), 0u) << c.what << ": " << load.error;
    EXPECT_NE(load.error.find(c.says), std::string::npos) << c.what << ": " << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << c.what;
  }
  // A model never reads files beside it: a buffer elsewhere is refused, an image ignored.
  json outside = json::parse(Rigged().text());
  outside["buffers"][0]["uri"] = "/etc/passwd";
  EXPECT_FALSE(parseModel(outside.dump(), "bad.gltf").model);
  outside = json::parse(Rigged().text());
  outside["images"] = {{{"uri", "/etc/passwd"}}};
  EXPECT_TRUE(parseModel(outside.dump(), "image.gltf").model);
  ModelLoad missing = loadModelFile("no/such/model.glb");
  EXPECT_FALSE(missing.model);
  // The whole message is compared here: the path as it was given, then the reason.
  EXPECT_EQ(missing.error, "no/such/model.glb: cannot be opened (missing?)");
}

}  // namespace
