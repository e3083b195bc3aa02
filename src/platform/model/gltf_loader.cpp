/*
 * Turns a glTF file, text or binary, into the engine's Model. loadModelFile reads the bytes for
 * parseModel, which has tinygltf parse them and a Builder convert the result. Builder goes through
 * nodes, meshes and clips in that order, because the later steps use the numbering tables the
 * earlier ones fill; the skeleton is made at the first skinned mesh. Vertex and key data come
 * through Accessors and are mirrored into the engine's left-handed space on the way. Content that
 * is not supported throws Refused, which parseModel turns into an error text without a model.
 */
#include "platform/model/gltf_loader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "platform/model/mesh_order.h"
#include "platform/model/tinygltf_include.h"
#include "platform/render/render_types.h"

namespace kb {

namespace {

// 64 x 2^20 = 67108864 bytes. Both functions that check it spell out "64 MB" in their messages, so
// change those with it.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// Thrown anywhere below Builder::build to give up on the file. parseModel catches it as a
// std::exception and puts its text after the file's name, which is why the messages read on from a
// name.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// glTF is right-handed, the engine left-handed: mirroring X turns one into the other (and
// turns every triangle's winding round, see flipWinding).
glm::vec3 mirrored(glm::vec3 v) {
  return {-v.x, v.y, v.z};
}
// Mirroring X keeps the x part and negates y and z, since a mirror reverses the turn about the
// axes lying in its plane. A quarter turn about Y that took +X to -Z becomes the opposite turn,
// which takes the mirrored -X to -Z.
glm::quat mirrored(glm::quat q) {
  return {q.w, q.x, -q.y, -q.z};
}

// Makes a parser or exception message fit for one line of error text: it is cut at the first line
// break, loses trailing spaces and, past 200 characters, ends in "...", so 250 characters become
// 203.
std::string firstLine(std::string text) {
  const auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > 200) text = text.substr(0, 200) + "...";
  return text;
}

// Reads accessors with every offset checked against its buffer.
class Accessors {
 public:
  // Keeps a reference only, so the glTF model must outlive the reader.
  explicit Accessors(const tinygltf::Model& g) : g_(g) {}

  // count x width floats (normalised integers are scaled to 0..1, plain integers kept).
  std::vector<float> floats(int index, int width, const char* what) const {
    const tinygltf::Accessor& a = accessor(index, what);
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != width)
      throw Refused(std::string(what) + " has " +
                    std::to_string(tinygltf::GetNumComponentsInType(a.type)) + " components, not " +
                    std::to_string(width));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    // span checks the accessor's count against the buffer before that count sizes the vector
    // below.
    const auto [data, stride] = span(a, static_cast<std::size_t>(size * width), what);
    std::vector<float> out(a.count * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < a.count; ++i)
      for (int c = 0; c < width; ++c)
        out[i * width + c] = component(data + i * stride + c * size, a.componentType, a.normalized);
    return out;
  }

  // Reads a triangle index list, refusing any index that has no vertex, so that later code can use
  // the indices without checking them again. The values pass through component as floats, which
  // hold whole numbers exactly up to 2^24, the largest count span accepts.
  std::vector<std::uint32_t> indices(int index, std::size_t vertexCount) const {
    const tinygltf::Accessor& a = accessor(index, "indices");
    if (a.type != TINYGLTF_TYPE_SCALAR) throw Refused("indices are not scalars");
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      throw Refused("indices are not unsigned integers");
    const auto [data, stride] = span(a, static_cast<std::size_t>(size), "indices");
    std::vector<std::uint32_t> out(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
      out[i] = static_cast<std::uint32_t>(component(data + i * stride, a.componentType, false));
      if (out[i] >= vertexCount)
        throw Refused("index " + std::to_string(out[i]) + " is out of range (" +
                      std::to_string(vertexCount) + " vertices)");
    }
    return out;
  }

  // Lets a caller compare attribute lengths before reading the data.
  std::size_t count(int index, const char* what) const { return accessor(index, what).count; }

 private:
  const tinygltf::Accessor& accessor(int index, const char* what) const {
    if (index < 0 || index >= static_cast<int>(g_.accessors.size()))
      throw Refused(std::string(what) + " names accessor " + std::to_string(index) +
                    ", which does not exist");
    const tinygltf::Accessor& a = g_.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor keeps replacement values apart from its buffer view; reading the view
    // alone would give wrong data without any error.
    if (a.sparse.isSparse) throw Refused(std::string(what) + " is a sparse accessor (unsupported)");
    return a;
  }

  // Finds where an accessor's first element lies and how many bytes separate one element from the
  // next, after checking that the last element ends inside the view and the view inside its
  // buffer.
  std::pair<const unsigned char*, std::size_t> span(const tinygltf::Accessor& a,
                                                    std::size_t element, const char* what) const {
    if (element == 0) throw Refused(std::string(what) + " has an unknown component type");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g_.bufferViews.size()))
      throw Refused(std::string(what) + " has no buffer view");
    const tinygltf::BufferView& v = g_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(g_.buffers.size()))
      throw Refused(std::string(what) + "'s buffer view names no buffer");
    const std::vector<unsigned char>& bytes = g_.buffers[static_cast<std::size_t>(v.buffer)].data;
    // A stride of 0 means the elements are packed tightly, one element size apart.
    const std::uint64_t stride = v.byteStride ? v.byteStride : element;
    const std::uint64_t viewEnd = std::uint64_t(v.byteOffset) + v.byteLength;
    const std::uint64_t first = std::uint64_t(v.byteOffset) + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 16 take 16 x 2 + 12 = 44 bytes. With a count of 0, subtracting 1 would wrap, so the
    // range is empty instead.
    const std::uint64_t last =
        a.count == 0 ? first : first + stride * (std::uint64_t(a.count) - 1) + element;
    // A stride below the element size would make neighbouring elements overlap. The limit of 2^24
    // elements also bounds the memory callers allocate from the count.
    if (stride < element || viewEnd > bytes.size() || last > viewEnd || a.count > (1u << 24))
      throw Refused(std::string(what) + " runs past the end of its buffer");
    return {bytes.data() + first, static_cast<std::size_t>(stride)};
  }

  // Reads one number as a float. The bytes are copied out with memcpy because an offset in a file
  // need not be aligned for the type.
  static float component(const unsigned char* p, int type, bool normalised) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        // Infinities and NaN become 0, so they cannot spread through positions, weights or key
        // times.
        return std::isfinite(f) ? f : 0.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalised ? p[0] / 255.0f : p[0];
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto b = static_cast<std::int8_t>(p[0]);
        // The signed range has one more negative step than positive ones: -128 / 127 is about
        // -1.008, which the maximum brings back to -1.
        return normalised ? std::max(b / 127.0f, -1.0f) : b;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p, 2);
        return normalised ? s / 65535.0f : s;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t s;
        std::memcpy(&s, p, 2);
        return normalised ? std::max(s / 32767.0f, -1.0f) : s;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t u;
        std::memcpy(&u, p, 4);
        return static_cast<float>(u);
      }
      default:
        throw Refused("an accessor has an unknown component type");
    }
  }

  const tinygltf::Model& g_;
};

// Cuts a flat list into vectors of N floats, so 6 floats give two vec3. V has to be exactly N
// floats laid out in a row, because the bytes are copied straight in.
template <class V, int N>
std::vector<V> grouped(const std::vector<float>& flat) {
  std::vector<V> out(flat.size() / N);
  for (std::size_t i = 0; i < out.size(); ++i)
    std::memcpy(&out[i], &flat[i * N], sizeof(float) * N);
  return out;
}

// Swaps the last two corners of each triangle, so 0 1 2 becomes 0 2 1. Mirroring X alone would
// leave front faces seen as back faces.
void flipWinding(std::vector<std::uint32_t>& indices) {
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

// Converts one parsed glTF model into one Model. An instance serves a single build, since its
// tables and skin_ are not cleared, and a throw leaves the output half filled for the caller to
// drop.
class Builder {
 public:
  Builder(const tinygltf::Model& g, Model& out) : g_(g), read_(g), out_(out) {}

  // Parts refer to nodes by the numbers orderNodes gives out, and clips need the bones that
  // buildMeshes creates on meeting a skin, so the three steps cannot be swapped.
  void build() {
    for (const std::string& ext : g_.extensionsRequired)
      throw Refused("needs the extension " + ext + ", which is not supported");
    orderNodes();
    for (std::size_t i = 0; i < out_.nodes.size(); ++i) buildMeshes(static_cast<int>(i));
    buildClips();
  }

 private:
  // Copies the scene's node tree into a flat list in which a parent comes before its children, and
  // fills the tables between glTF's numbering and ours. buildSkeleton relies on that order.
  void orderNodes() {
    std::vector<int> roots;
    // The file's default scene, or the first when it names none.
    const int scene = g_.defaultScene >= 0 ? g_.defaultScene : 0;
    if (scene < static_cast<int>(g_.scenes.size())) {
      roots = g_.scenes[static_cast<std::size_t>(scene)].nodes;
    } else {
      // Without a usable scene, the roots are the nodes that no other node lists as a child.
      std::vector<bool> child(g_.nodes.size(), false);
      for (const auto& n : g_.nodes)
        for (int c : n.children)
          if (c >= 0 && c < static_cast<int>(child.size()))
            child[static_cast<std::size_t>(c)] = true;
      for (std::size_t i = 0; i < child.size(); ++i)
        if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    ours_.assign(g_.nodes.size(), -1);
    std::vector<std::pair<int, int>> stack;  // glTF node, our parent
    // Pushed in reverse, so that the stack gives them back in file order. The children below are
    // treated the same way: for children 1 and 2, 2 goes on first and 1 comes off first, followed
    // by its own subtree.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, -1});
    while (!stack.empty()) {
      const auto [index, parent] = stack.back();
      stack.pop_back();
      if (index < 0 || index >= static_cast<int>(g_.nodes.size()))
        throw Refused("a node names node " + std::to_string(index) + ", which does not exist");
      // A node that already has a number has been reached before. This check also ends the walk
      // when the nodes form a loop.
      if (ours_[static_cast<std::size_t>(index)] >= 0)
        throw Refused("node " + std::to_string(index) + " has two parents or is its own ancestor");
      const tinygltf::Node& n = g_.nodes[static_cast<std::size_t>(index)];
      ours_[static_cast<std::size_t>(index)] = static_cast<int>(out_.nodes.size());
      gltf_.push_back(index);
      out_.nodes.push_back(placement(n, parent));
      for (auto c = n.children.rbegin(); c != n.children.rend(); ++c)
        stack.push_back({*c, ours_[static_cast<std::size_t>(index)]});
    }
  }

  // A node without a translation, rotation or scale keeps what ModelNode starts with for it. Scale
  // is not mirrored, as it has no direction along an axis.
  static ModelNode placement(const tinygltf::Node& n, int parent) {
    ModelNode m;
    m.name = n.name;
    m.parent = parent;
    if (n.matrix.size() == 16)
      throw Refused("node '" + n.name + "' is placed by a matrix (unsupported: export TRS)");
    if (n.translation.size() == 3)
      m.position = mirrored(glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while glm's constructor takes w first.
    if (n.rotation.size() == 4)
      m.rotation = glm::normalize(mirrored(glm::quat(float(n.rotation[3]), float(n.rotation[0]),
                                                     float(n.rotation[1]), float(n.rotation[2]))));
    if (n.scale.size() == 3) m.scale = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
    return m;
  }

  // White, with the name left as it was, when the primitive has no valid material.
  glm::vec4 materialColour(int material, std::string* name) const {
    if (material < 0 || material >= static_cast<int>(g_.materials.size())) return glm::vec4(1.0f);
    const tinygltf::Material& m = g_.materials[static_cast<std::size_t>(material)];
    if (name) *name = m.name;
    const auto& f = m.pbrMetallicRoughness.baseColorFactor;
    return f.size() == 4 ? glm::vec4(f[0], f[1], f[2], f[3]) : glm::vec4(1.0f);
  }

  // The accessor number of a vertex attribute, or -1 when the primitive lacks it.
  int attribute(const tinygltf::Primitive& p, const char* name) const {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
  }

  // The primitive's triangles with their winding already flipped, numbered from its own first
  // vertex.
  std::vector<std::uint32_t> triangles(const tinygltf::Primitive& p, std::size_t vertices) const {
    // Mode -1 is tinygltf's mark for a mode the file left out, for which glTF's default is
    // triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
      throw Refused("a mesh draws primitive mode " + std::to_string(p.mode) +
                    " (only triangle lists are supported)");
    std::vector<std::uint32_t> indices;
    if (p.indices >= 0) {
      indices = read_.indices(p.indices, vertices);
    } else {
      // Without indices, each three vertices in a row form a triangle, so the list is simply 0, 1,
      // 2 and so on.
      indices.resize(vertices);
      for (std::size_t i = 0; i < vertices; ++i) indices[i] = static_cast<std::uint32_t>(i);
    }
    if (indices.size() % 3 != 0) throw Refused("a mesh's indices are not whole triangles");
    flipWinding(indices);
    return indices;
  }

  // Makes one part for each primitive of the node's mesh, its vertices left in the node's own
  // space and tied to it by part.node. A mesh with a skin goes to buildSkin instead, which does
  // not use the node's placement.
  void buildMeshes(int ours) {
    const tinygltf::Node& n =
        g_.nodes[static_cast<std::size_t>(gltf_[static_cast<std::size_t>(ours)])];
    if (n.mesh < 0) return;
    if (n.mesh >= static_cast<int>(g_.meshes.size()))
      throw Refused("node '" + n.name + "' names a mesh that does not exist");
    const tinygltf::Mesh& mesh = g_.meshes[static_cast<std::size_t>(n.mesh)];
    if (n.skin >= 0) {
      buildSkin(n, mesh);
      return;
    }
    for (const tinygltf::Primitive& p : mesh.primitives) {
      ModelPart part;
      part.node = ours;
      const int pos = attribute(p, "POSITION");
      if (pos < 0) throw Refused("mesh '" + mesh.name + "' has no positions");
      for (glm::vec3 v : grouped<glm::vec3, 3>(read_.floats(pos, 3, "POSITION")))
        part.mesh.positions.push_back(mirrored(v));
      const std::size_t count = part.mesh.positions.size();
      if (const int nrm = attribute(p, "NORMAL"); nrm >= 0) {
        if (read_.count(nrm, "NORMAL") != count)
          throw Refused("normals and positions differ in number");
        for (glm::vec3 v : grouped<glm::vec3, 3>(read_.floats(nrm, 3, "NORMAL")))
          part.mesh.normals.push_back(mirrored(v));
      }
      if (const int uv = attribute(p, "TEXCOORD_0"); uv >= 0) {
        if (read_.count(uv, "TEXCOORD_0") != count)
          throw Refused("UVs and positions differ in number");
        part.mesh.uvs = grouped<glm::vec2, 2>(read_.floats(uv, 2, "TEXCOORD_0"));
      }
      part.colour = materialColour(p.material, &part.material);
      if (const int col = attribute(p, "COLOR_0"); col >= 0 && count > 0) {
        // A part has a single colour, so the vertex colours are averaged and multiplied into the
        // material's: half the vertices at 1 and half at 0 leave the material at half strength.
        glm::vec4 sum(0.0f);
        const bool rgba =
            tinygltf::GetNumComponentsInType(g_.accessors[static_cast<std::size_t>(col)].type) == 4;
        const std::vector<float> c = read_.floats(col, rgba ? 4 : 3, "COLOR_0");
        const std::size_t w = rgba ? 4 : 3, n = c.size() / w;
        for (std::size_t i = 0; i < n; ++i)
          sum += glm::vec4(c[i * w], c[i * w + 1], c[i * w + 2], rgba ? c[i * w + 3] : 1.0f);
        if (n > 0) part.colour *= sum / float(n);
      }
      part.mesh.indices = triangles(p, count);
      // Comes after the indices because face normals are worked out from whole triangles.
      if (part.mesh.normals.empty()) part.mesh = flatShaded(part.mesh.positions, part.mesh.indices);
      orderForDrawing(part.mesh);
      out_.parts.push_back(std::move(part));
    }
  }

  // Appends a skinned mesh to the model's one skinned mesh. Several nodes may use the same skin; a
  // second skin is refused, since the Model has a single skeleton.
  void buildSkin(const tinygltf::Node& n, const tinygltf::Mesh& mesh) {
    if (n.skin >= static_cast<int>(g_.skins.size()))
      throw Refused("node '" + n.name + "' names a skin that does not exist");
    if (skin_ >= 0 && n.skin != skin_) throw Refused("more than one skin (unsupported)");
    // Must come before the vertices, whose joint numbers are translated through the table this
    // fills.
    if (skin_ < 0) buildSkeleton(n.skin);
    for (const tinygltf::Primitive& p : mesh.primitives) {
      const int pos = attribute(p, "POSITION"), nrm = attribute(p, "NORMAL");
      const int joints = attribute(p, "JOINTS_0"), weights = attribute(p, "WEIGHTS_0");
      if (pos < 0 || nrm < 0 || joints < 0 || weights < 0)
        throw Refused("skinned mesh '" + mesh.name +
                      "' lacks positions, normals, joints or weights");
      const auto P = grouped<glm::vec3, 3>(read_.floats(pos, 3, "POSITION"));
      const auto N = grouped<glm::vec3, 3>(read_.floats(nrm, 3, "NORMAL"));
      const auto J = grouped<glm::vec4, 4>(read_.floats(joints, 4, "JOINTS_0"));
      const auto W = grouped<glm::vec4, 4>(read_.floats(weights, 4, "WEIGHTS_0"));
      if (N.size() != P.size() || J.size() != P.size() || W.size() != P.size())
        throw Refused("skinned mesh '" + mesh.name + "' has attributes of different lengths");
      std::string material;
      const glm::vec4 colour = materialColour(p.material, &material);
      // Materials are told apart by name: primitives whose materials share a name share a slot,
      // and the colour of the first is kept.
      auto slot = std::find(out_.skinMaterials.begin(), out_.skinMaterials.end(), material);
      if (slot == out_.skinMaterials.end()) {
        if (out_.skinMaterials.size() >= kMaxSkinParts)
          throw Refused("skinned mesh has more than " + std::to_string(kMaxSkinParts) +
                        " materials");
        out_.skinMaterials.push_back(material);
        out_.skinColours.push_back(colour);
        slot = out_.skinMaterials.end() - 1;
      }
      const float part = float(slot - out_.skinMaterials.begin());
      // The primitive's indices start from 0, so they are shifted past the vertices already there:
      // after 100 vertices, its index 0 becomes 100.
      const auto base = static_cast<std::uint32_t>(out_.skinned.vertices.size());
      for (std::size_t i = 0; i < P.size(); ++i) {
        SkinnedVertex v;
        v.position = mirrored(P[i]);
        v.normal = mirrored(N[i]);
        v.part = part;
        // The two strongest bones, their weights made to sum to one.
        int a = 0, b = 1;
        // Weights 0.1, 0.5, 0.1, 0.3 give a = 1. Then b starts at 0 and moves to 3, and 0.5 and
        // 0.3 divided by their sum 0.8 become 0.625 and 0.375.
        for (int k = 0; k < 4; ++k)
          if (W[i][k] > W[i][a]) a = k;
        // Starts the second choice on a different entry from the first, so one bone entry is not
        // counted twice.
        b = a == 0 ? 1 : 0;
        for (int k = 0; k < 4; ++k)
          if (k != a && W[i][k] > W[i][b]) b = k;
        const float sum = W[i][a] + W[i][b];
        // A second bone without weight is not looked up, so an unused joint number there cannot
        // get the file refused.
        v.bones = {bone(J[i][a]), W[i][b] > 0.0f ? bone(J[i][b]) : 0.0f};
        // A vertex whose weights are all zero follows its first bone entirely, which also avoids
        // dividing by zero.
        v.weights = sum > 0.0f ? glm::vec2(W[i][a], W[i][b]) / sum : glm::vec2(1.0f, 0.0f);
        out_.skinned.vertices.push_back(v);
      }
      for (std::uint32_t i : triangles(p, P.size())) out_.skinned.indices.push_back(base + i);
    }
    orderForDrawing(out_.skinned);
  }

  // Turns a joint number, which counts within the skin's list, into the skeleton's bone number.
  // The two differ because buildSkeleton sorts the bones.
  float bone(float joint) const {
    const auto j = static_cast<std::size_t>(joint);
    if (joint < 0 || j >= jointBone_.size())
      throw Refused("a vertex names joint " + std::to_string(j) + " of a skin of " +
                    std::to_string(jointBone_.size()));
    return float(jointBone_[j]);
  }

  // Adds the skin's joints to the skeleton, parents first, and records which bone each joint and
  // each node became.
  void buildSkeleton(int skinIndex) {
    skin_ = skinIndex;
    const tinygltf::Skin& skin = g_.skins[static_cast<std::size_t>(skinIndex)];
    if (skin.joints.size() > kMaxSkinBones)
      throw Refused("its skin has " + std::to_string(skin.joints.size()) +
                    " bones; the skinning shader takes " + std::to_string(kMaxSkinBones));
    // Bones in node order, so parents come first.
    std::vector<std::pair<int, std::size_t>> order;  // our node, joint
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
      const int node = skin.joints[j];
      // A node outside the chosen scene was never given a number, so it has no placement to build
      // a bone from.
      if (node < 0 || node >= static_cast<int>(ours_.size()) ||
          ours_[static_cast<std::size_t>(node)] < 0)
        throw Refused("its skin names node " + std::to_string(node) +
                      ", which is not in the scene");
      order.push_back({ours_[static_cast<std::size_t>(node)], j});
    }
    // Sorts by our node number. If joints 0 and 1 sit on our nodes 2 and 1, joint 1 is added
    // first.
    std::sort(order.begin(), order.end());
    jointBone_.assign(skin.joints.size(), 0);
    nodeBone_.assign(out_.nodes.size(), -1);
    for (const auto& [node, joint] : order) {
      const ModelNode& n = out_.nodes[static_cast<std::size_t>(node)];
      int parent = -1;
      // Climbs past nodes that are not bones to the nearest ancestor that is one, or ends with -1
      // at the top. The ancestor already has its bone number thanks to the sort.
      for (int up = n.parent; up >= 0 && parent < 0;
           up = out_.nodes[static_cast<std::size_t>(up)].parent)
        parent = nodeBone_[static_cast<std::size_t>(up)];
      glm::vec3 position = n.position;
      glm::quat rotation = n.rotation;
      if (parent < 0 && n.parent >= 0) {  // a root bone under other nodes: its model placement
        // No parent bone carries the placement of the nodes above, so it is folded into the bone
        // here.
        const glm::mat4 m = out_.nodeMatrix(node);
        position = glm::vec3(m[3]);
        rotation = glm::normalize(glm::quat_cast(glm::mat3(m)));
      }
      const int b = out_.skeleton.add(n.name, parent, position, rotation);
      jointBone_[joint] = b;
      nodeBone_[static_cast<std::size_t>(node)] = b;
    }
  }

  // Turns each animation into a clip with one track for each bone it moves. Any channel aimed at
  // something other than a bone refuses the file, so a model without a skin cannot have animated
  // nodes.
  void buildClips() {
    for (const tinygltf::Animation& anim : g_.animations) {
      AnimationClip clip;
      clip.name = anim.name;
      clip.duration = 0.0f;
      struct Channels {
        int rotation = -1, translation = -1;
      };
      // glTF has a separate channel for each property, so rotation and translation are gathered by
      // bone first. A later channel for the same bone and property replaces the earlier one.
      std::vector<Channels> byBone(out_.skeleton.size());
      for (const tinygltf::AnimationChannel& ch : anim.channels) {
        const int node = ch.target_node;
        const int ours = node >= 0 && node < static_cast<int>(ours_.size())
                             ? ours_[static_cast<std::size_t>(node)]
                             : -1;
        // nodeBone_ is empty until a skin has been built, hence the test of skin_ before indexing
        // it.
        const int b = ours >= 0 && skin_ >= 0 ? nodeBone_[static_cast<std::size_t>(ours)] : -1;
        if (b < 0)
          throw Refused("clip '" + anim.name + "' moves " +
                        (ours >= 0
                             ? "node '" + out_.nodes[static_cast<std::size_t>(ours)].name + "'"
                             : "node " + std::to_string(node)) +
                        ", which is not a bone of its skin");
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size()))
          throw Refused("clip '" + anim.name + "' names a sampler that does not exist");
        // Cubic-spline samplers store two tangents beside each value, which keys would mistake for
        // extra keys.
        if (anim.samplers[static_cast<std::size_t>(ch.sampler)].interpolation == "CUBICSPLINE")
          throw Refused("clip '" + anim.name + "' uses cubic-spline keys (unsupported)");
        if (ch.target_path == "rotation")
          byBone[static_cast<std::size_t>(b)].rotation = ch.sampler;
        else if (ch.target_path == "translation")
          byBone[static_cast<std::size_t>(b)].translation = ch.sampler;
        else if (ch.target_path != "scale")  // bones do not scale here; scale keys are dropped
          throw Refused("clip '" + anim.name + "' animates " + ch.target_path + " (unsupported)");
      }
      for (std::size_t b = 0; b < byBone.size(); ++b) {
        // Bones the clip leaves alone, or only scales, get no track.
        if (byBone[b].rotation < 0 && byBone[b].translation < 0) continue;
        clip.tracks.push_back(
            track(anim, static_cast<int>(b), byBone[b].rotation, byBone[b].translation));
        // The clip lasts until the latest last key among its tracks.
        if (!clip.tracks.back().times.empty())
          clip.duration = std::max(clip.duration, clip.tracks.back().times.back());
      }
      // A clip with no tracks, or with a single key at time 0, would have no length; it gets one
      // second.
      if (clip.duration <= 0.0f) clip.duration = 1.0f;
      clip.bind(out_.skeleton);
      out_.clips.push_back(std::move(clip));
    }
  }

  // Reads a sampler's times and values and guarantees what track and sampleAt depend on: at least
  // one key, one value for each time, and times that start at 0 or later and strictly increase.
  std::pair<std::vector<float>, std::vector<float>> keys(const tinygltf::Animation& a, int sampler,
                                                         int width) const {
    const tinygltf::AnimationSampler& s = a.samplers[static_cast<std::size_t>(sampler)];
    std::vector<float> times = read_.floats(s.input, 1, "a clip's key times");
    std::vector<float> values = read_.floats(s.output, width, "a clip's key values");
    if (values.size() != times.size() * static_cast<std::size_t>(width) || times.empty())
      throw Refused("clip '" + a.name + "' has key times and values of different lengths");
    // Two equal times would make sampleAt divide by zero. Written as a negated "greater", the test
    // would also catch a NaN.
    for (std::size_t i = 1; i < times.size(); ++i)
      if (!(times[i] > times[i - 1]))
        throw Refused("clip '" + a.name + "' has key times that do not increase");
    if (times.front() < 0.0f) throw Refused("clip '" + a.name + "' has a key before time 0");
    return {std::move(times), std::move(values)};
  }

  // Merges a bone's two channels into one list of times. Rotation keys set the times when there
  // are any, and positions are sampled at them; otherwise the position keys set them.
  BoneTrack track(const tinygltf::Animation& a, int b, int rotation, int translation) const {
    BoneTrack t;
    t.bone = out_.skeleton.bone(static_cast<std::size_t>(b)).name;
    std::vector<float> rt, rv, pt, pv;
    if (rotation >= 0) std::tie(rt, rv) = keys(a, rotation, 4);
    if (translation >= 0) std::tie(pt, pv) = keys(a, translation, 3);
    t.times = rotation >= 0 ? rt : pt;
    for (std::size_t i = 0; i < t.times.size(); ++i) {
      // The rest rotation fills in when only positions are animated. It comes from the skeleton,
      // where it is already mirrored, so only values from the file are mirrored here.
      if (rotation >= 0)
        t.rotations.push_back(glm::normalize(
            mirrored(glm::quat(rv[i * 4 + 3], rv[i * 4], rv[i * 4 + 1], rv[i * 4 + 2]))));
      else
        t.rotations.push_back(out_.skeleton.bone(static_cast<std::size_t>(b)).restRotation);
      // Left empty when the clip does not move the bone, unlike the rotations, which are filled
      // for each time.
      if (translation >= 0) t.positions.push_back(mirrored(sampleAt(pt, pv, t.times[i])));
    }
    return t;
  }

  // Linear between position keys, held before the first and after the last.
  static glm::vec3 sampleAt(const std::vector<float>& times, const std::vector<float>& v, float t) {
    auto at = [&](std::size_t i) { return glm::vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]); };
    if (t <= times.front()) return at(0);
    // The first key at or after t closes the interval. With keys at 0 and 2, t = 0.5 lies a
    // quarter of the way from the first position to the second.
    for (std::size_t i = 1; i < times.size(); ++i)
      if (t <= times[i])
        return glm::mix(at(i - 1), at(i), (t - times[i - 1]) / (times[i] - times[i - 1]));
    return at(times.size() - 1);
  }

  const tinygltf::Model& g_;
  Accessors read_;
  Model& out_;
  // -1 marks a node not reached from the scene; orderNodes also uses it to notice a second visit.
  std::vector<int> ours_;       // glTF node -> index in out_.nodes
  std::vector<int> gltf_;       // index in out_.nodes -> glTF node
  std::vector<int> jointBone_;  // skin joint -> bone
  std::vector<int> nodeBone_;   // our node -> bone, or -1
  // The glTF number of the skin the skeleton came from, or -1 while there is none; jointBone_ and
  // nodeBone_ are filled only once it is set.
  int skin_ = -1;
};

// Installed as tinygltf's image loader. It has to report success, because a false would fail the
// whole parse over a picture that is not used.
bool keepImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  return true;  // parts draw in their material colours; pictures are not decoded
}

}  // namespace

// Parses and converts a file held in memory. The result has either a model or an error that begins
// with the given name; exceptions from the parser and the Builder are turned into such errors
// here.
ModelLoad parseModel(std::string_view bytes, const std::string& name) {
  ModelLoad result;
  auto refuse = [&](const std::string& why) {
    result.model.reset();
    result.error = name + ": " + why;
    return result;
  };
  // Checked first, which also keeps the size within the unsigned int that tinygltf takes.
  if (bytes.size() > kMaxFileBytes) return refuse("is larger than 64 MB");
  const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
  // Skips white space and the bytes of a UTF-8 byte order mark. Text glTF is a JSON object, so
  // anything but a brace after them is refused before the parser runs.
  const auto text = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (!binary && (text == std::string_view::npos || bytes[text] != '{'))
    return refuse(bytes.empty() ? "is empty" : "is not a glTF file");
  tinygltf::TinyGLTF reader;
  reader.SetImageLoader(&keepImage, nullptr);
  tinygltf::Model g;
  std::string err, warn;
  bool ok = false;
  try {
    ok = binary ? reader.LoadBinaryFromMemory(&g, &err, &warn,
                                              reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<unsigned int>(bytes.size()))
                : reader.LoadASCIIFromString(&g, &err, &warn, bytes.data(),
                                             static_cast<unsigned int>(bytes.size()), "");
  } catch (const std::exception& e) {
    return refuse(std::string("cannot be parsed: ") + firstLine(e.what()));
  }
  if (!ok) return refuse("cannot be parsed: " + firstLine(err.empty() ? "unknown error" : err));
  // Built apart from the result and moved in only at the end, so a refusal halfway through does
  // not hand out a partial model.
  auto model = std::make_shared<Model>();
  try {
    Builder(g, *model).build();
  } catch (const std::exception& e) {
    return refuse(firstLine(e.what()));
  }
  result.model = std::move(model);
  return result;
}

// Reads the file in chunks and parses it; a file that cannot be opened gives an error of the same
// form as parseModel's.
ModelLoad loadModelFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {nullptr, file.string() + ": cannot be opened (missing?)"};
  std::string bytes;
  char chunk[65536];
  // The last read usually falls short and reports failure, yet has delivered bytes, so gcount is
  // tested too: 70000 bytes arrive as 65536 and then 4464.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk, so an oversized file is given up without being read to its end.
    if (bytes.size() > kMaxFileBytes) return {nullptr, file.string() + ": is larger than 64 MB"};
  }
  return parseModel(bytes, file.string());
}

}  // namespace kb
