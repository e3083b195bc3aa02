// GLSL sources of the scene pass: the lit/unlit mesh shader (built in variants, so a frame
// without point lights or shadows pays nothing for them), the depth-only shadow shader and
// the sky gradient.
#pragma once

#include <string>

namespace kb {

// Instance data in the instance buffer: texels (RGBA32F) per drawn instance.
constexpr int kInstanceTexels = 7;
// Where a camera pass binds the Frame uniform block and the shadow map for every lit shader.
constexpr unsigned kFrameBlockBinding = 0;
constexpr int kShadowMapUnit = 1;
// Point lights a pixel sums at most (the nearest to the camera are kept).
constexpr int kShaderPointLights = 8;

// Feature bits of a scene shader variant.
enum SceneFeature : unsigned {
  kFeatureShadows = 1u,
  kFeaturePoints = 2u,
  kFeatureExtraSuns = 4u,
  kFeatureSoftShadows = 8u,
  kFeatureMerged = 16u,  // still geometry from the merged buffers, not the instance buffer
};
constexpr unsigned kSceneVariants = 32;

std::string sceneVertexSource(unsigned features);
std::string sceneFragmentSource(unsigned features);
// Another lit shader stage on the scene's Frame block: `body` after the block and, with
// `lighting`, after the scene's lighting functions (sceneLight(n) and hazed(colour), which read
// `in vec3 vWorld` and the shadow map `uShadowMap`).
std::string litShaderSource(unsigned features, const char* body, bool lighting);
// A plain lit shader with no buffers or shadows, used when a variant fails to build.
const char* fallbackVertexSource();
const char* fallbackFragmentSource();
std::string shadowVertexSource();
// The same for merged still geometry, already in world space.
const char* shadowMergedVertexSource();
const char* shadowFragmentSource();
const char* skyVertexSource();
const char* skyFragmentSource();

}  // namespace kb
