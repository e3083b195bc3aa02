// The RenderSystem's names for GPU resources: primitive meshes and textures by name, loaded
// on first use through the Renderer and kept for its life. A texture that cannot be made is
// reported once and shows a magenta checker, so the fault is plain to see.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"

namespace kb {

class Log;

// Whether the game draws the texture of this name itself (checker, road, the materials), so no
// file in assets/textures is needed for it.
bool isMadeInCode(const std::string& textureName);

class RenderResources {
 public:
  RenderResources(Renderer& renderer, std::filesystem::path assetDir, Log& log);

  MeshId mesh(PrimitiveMesh mesh) const;
  // A mesh made in code and registered with the RenderSystem under `name`, uploaded on first
  // use; an unknown name or a broken mesh is reported once and drawn as the unit box.
  MeshId namedMesh(const std::string& name, const MeshData* data);
  // Made in code: "checker" (light greys), "stripes" (white bars on asphalt, for crossings),
  // "road" (asphalt with a dashed centre line along V), and the surfaces of
  // material_images.h ("asphalt", "paint", "kerb", "paving", "grass", "concrete", "roof",
  // "facade"), and palettes ("palette:...", procedural_images.h). Any other name is
  // assets/textures/<name>.png. Empty: no texture.
  TextureId texture(const std::string& name);
  // assets/sprites/<name>.png, clamped at the edges.
  TextureId sprite(const std::string& name);
  Renderer& renderer() { return renderer_; }

 private:
  TextureId missing();
  TextureId load(const std::string& key, const std::filesystem::path& file,
                 const TextureOptions& options);

  Renderer& renderer_;
  std::filesystem::path assetDir_;
  Log& log_;
  std::map<std::string, TextureId> textures_, sprites_;
  std::map<std::string, MeshId> meshes_;
  TextureId missing_ = kNoTexture;
};

}  // namespace kb
