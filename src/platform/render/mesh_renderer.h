// Draws one of the built-in low-poly primitives at its object's placement, in a flat colour
// or with a texture (a PNG of assets/textures, or a procedural "checker", "stripes", "road");
// or a mesh made in code; or a node of a model of assets/models ("items/hats.glb#Cap Crown"),
// which draws nothing (after one error line) when the model is missing or broken.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/render/render_types.h"

namespace kb {

class RenderSystem;

// Sizes as in meshes.h: Box 1x1x1, Sphere diameter 1, Cylinder/Capsule 1 wide and 2 tall,
// Plane 10x10 facing +Y, Quad 1x1 facing -Z.
enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane, Quad };

// The RenderSystem keeps each mesh's draw from frame to frame and builds it again only when the
// placement moves or the mesh says it changed, so a still mesh costs nothing per frame. In play,
// change the fields below through the setters, or call changed() after writing them.
class MeshRenderer : public Component, private PlacementListener {
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  // Not empty: a mesh made in code, registered with RenderSystem::registerMesh (instead of mesh).
  std::string meshName;
  // Not empty: a model's node and its children, in the node's frame (instead of mesh).
  std::string model;
  Color color;
  std::string texture;  // empty: flat colour
  glm::vec2 textureOffset{0.0f};
  glm::vec2 textureScale{1.0f};
  // "Mesh" UVs, or UVs from positions in metres: "Ground" (world, tiles run on across
  // objects), "Box" (the object's own faces), "Facade" (as Box, in floors); textureScale is
  // then repeats per metre.
  UvMode uvMode = UvMode::Mesh;
  bool castShadows = true;
  bool unlit = false;
  int layer = 0;  // bit index, matched against a camera's cullingMask

  ~MeshRenderer() override;

  void setColor(const Color& c) {
    color = c;
    changed();
  }
  void setTextureOffset(glm::vec2 offset) {
    textureOffset = offset;
    changed();
  }
  void setUnlit(bool on) {
    unlit = on;
    changed();
  }
  void setLayer(int bit) {
    layer = bit;
    changed();
  }
  // The next frame draws this mesh as its fields are now.
  void changed();

  // Makes sure the engine has a RenderSystem to draw this, and joins its kept draws.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderSystem;
  void placementChanged() override { changed(); }

  RenderSystem* system_ = nullptr;  // set while the system keeps a draw for this mesh
  int slot_ = -1;                   // that draw's index in the frame
  bool queued_ = false;             // to be built again in the next frame
};

}  // namespace kb
