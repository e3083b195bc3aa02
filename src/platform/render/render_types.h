// Plain data the renderer draws: one RenderFrame per frame, filled by the component layer
// (cameras, mesh renderers, lights, interface widgets) and consumed by Renderer::render.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kb {

struct SkinnedMeshData;

// Handles into the renderer's stores; 0 is "none".
using MeshId = std::uint32_t;
using TextureId = std::uint32_t;
constexpr MeshId kNoMesh = 0;
constexpr TextureId kNoTexture = 0;

// Bit masks: a draw is seen by a camera when (draw.layers & camera.cullingMask) != 0.
using LayerMask = std::uint32_t;
constexpr LayerMask kDefaultLayer = 1u;
constexpr LayerMask kAllLayers = 0xffffffffu;

enum class ClearFlags { ColourAndDepth, DepthOnly, None };
enum class Projection { Perspective, Orthographic };

// Pixel rectangle, origin top-left, y down (overlay space).
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// A camera in world space (left-handed: +X right, +Y up, +Z forward; it looks along its +Z).
struct RenderCamera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Projection projection = Projection::Perspective;
  float fovYDegrees = 60.0f;      // vertical field of view (perspective)
  float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  // Normalised viewport: origin bottom-left of the framebuffer, 1 = full width/height.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 clearColour{0.19f, 0.30f, 0.47f, 1.0f};
  ClearFlags clear = ClearFlags::ColourAndDepth;
  // Draws a sky gradient from clearColour at the horizon to a deeper blue overhead where no
  // geometry covers the view (perspective cameras only).
  bool sky = false;
  float depth = 0.0f;  // cameras render in increasing depth
  LayerMask cullingMask = kAllLayers;
};

enum class UvMode : std::uint8_t {
  Mesh,    // the mesh's own UVs
  Ground,  // world X/Z on upward faces, world X-or-Z/Y on walls: tiles run on across objects
  Box,     // the object's own axes in metres, per face
  Facade,  // as Box, with V split in floors: the image's lower half on the ground floor,
           // its upper half repeated on every floor above (textureScale.y = floors per metre)
};

struct MeshDraw {
  // Who the draw comes from, the same from frame to frame (the RenderSystem gives its mesh
  // renderer's address); 0 for none. A keyed opaque draw that stays the same for a while is
  // merged with other still geometry of its material into one vertex buffer.
  std::uint64_t key = 0;
  MeshId mesh = kNoMesh;
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};  // alpha < 1 draws blended, after opaque draws
  TextureId texture = kNoTexture;
  glm::vec2 textureOffset{0.0f};  // added to UVs after scaling: scroll it for moving textures
  glm::vec2 textureScale{1.0f};
  // How UVs are made: from the mesh, or from positions in metres so tiles keep their size
  // on objects of any scale (textureScale then means repeats per metre).
  UvMode uvMode = UvMode::Mesh;
  bool unlit = false;
  bool castsShadow = true;
  LayerMask layers = kDefaultLayer;
};

// Whether two draws put the same thing on screen: all but who they come from (`key`).
inline bool drawsAlike(const MeshDraw& a, const MeshDraw& b) {
  return a.mesh == b.mesh && a.model == b.model && a.colour == b.colour &&
         a.texture == b.texture && a.textureOffset == b.textureOffset &&
         a.textureScale == b.textureScale && a.uvMode == b.uvMode && a.unlit == b.unlit &&
         a.castsShadow == b.castsShadow && a.layers == b.layers;
}

// A skinned character: its mesh follows `boneCount` matrices of RenderFrame::boneMatrices from
// `firstBone` on; each vertex takes the colour of its part slot.
constexpr int kMaxSkinParts = 8;
constexpr int kMaxSkinBones = 32;
struct SkinnedDraw {
  const SkinnedMeshData* mesh = nullptr;
  glm::mat4 model{1.0f};
  glm::vec4 partColours[kMaxSkinParts];
  std::uint32_t firstBone = 0;
  std::uint32_t boneCount = 0;
  LayerMask layers = kDefaultLayer;
  bool castsShadow = true;
};

// Light travels along `direction` (world space; need not be normalised).
struct DirectionalLight {
  glm::vec3 direction{0.3f, -1.0f, 0.5f};
  glm::vec3 colour{1.0f};
  float intensity = 1.0f;
  bool shadows = true;  // the first directional light with shadows casts the shadow map
};

struct PointLight {
  glm::vec3 position{0.0f};
  glm::vec3 colour{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // no light at or beyond this distance
  float halo = 0.0f;    // radius of the glow drawn round it, in metres; 0: none
};

struct Lighting {
  glm::vec3 ambient{0.35f, 0.37f, 0.42f};  // from the sky, on faces looking up
  // Light bounced off the ground onto faces looking down; none: the same as ambient.
  std::optional<glm::vec3> groundAmbient;
  // Haze towards each camera's sky colour: the fraction of a surface's colour left at
  // distance d is exp(-(fogDensity * max(d - fogStart, 0))^2). 0 turns it off.
  float fogDensity = 0.0f;
  float fogStart = 0.0f;
  std::vector<DirectionalLight> directional;  // at most kMaxDirectionalLights are used
  std::vector<PointLight> points;             // at most kMaxPointLights are used
};
constexpr int kMaxDirectionalLights = 4;
constexpr int kMaxPointLights = 16;

// How much of an overlay rectangle shows, for progress bars and radial timers.
enum class FillMethod { None, Horizontal, Vertical, Radial };

struct OverlayFill {
  FillMethod method = FillMethod::None;
  float amount = 1.0f;  // 0..1
  // Horizontal fills from the left, vertical from the bottom, radial clockwise from the top;
  // reversed: from the right, from the top, anticlockwise.
  bool reversed = false;
};

// A filled rectangle, or an image when texture is set (tinted by colour).
struct OverlayRect {
  PixelRect rect;
  glm::vec4 colour{1.0f};
  TextureId texture = kNoTexture;
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u, v, width, height of the image shown
  OverlayFill fill;
  std::optional<PixelRect> clip;
  float rotation = 0.0f;  // degrees clockwise on screen, about the rectangle's centre
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct OverlayText {
  std::string text;  // UTF-8; '\n' breaks lines
  PixelRect rect;
  float fontSize = 24.0f;  // pixels
  bool bold = false;
  glm::vec4 colour{1.0f};
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = false;  // break lines at word boundaries to fit rect.w
  std::optional<PixelRect> clip;
};

using OverlayItem = std::variant<OverlayRect, OverlayText>;

struct RenderFrame {
  std::vector<RenderCamera> cameras;
  std::vector<MeshDraw> draws;
  std::vector<SkinnedDraw> skinned;
  std::vector<glm::mat4> boneMatrices;
  Lighting lighting;
  // Drawn after all cameras, in order, over the whole framebuffer, in framebuffer pixels.
  std::vector<OverlayItem> overlay;
  // Cleared to before the cameras, so areas no camera covers are not left undefined.
  glm::vec4 backgroundColour{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace kb
