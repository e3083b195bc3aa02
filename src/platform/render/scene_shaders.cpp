/*
 * Builds the GLSL text of the scene's programs by joining pieces in a fixed order: #define lines
 * chosen by feature bits, the Frame block, helper functions, then a body with main(). Later pieces
 * use names declared by earlier ones, so the order matters. The lit stages read per-camera values
 * from the Frame block, while the shadow, sky and fallback shaders take plain uniforms. The stages
 * of a program meet through their varyings, so a change to an `out` in a vertex body needs the
 * same change in the fragment text it feeds.
 */
#include "platform/render/scene_shaders.h"

#include "platform/render/instance_texture.h"

namespace kb {

namespace {

// Per camera: one buffer update instead of a uniform call per value.
const char* kFrameBlock = R"(
layout(std140) uniform Frame {
  mat4 uViewProjection;
  mat4 uShadowMatrix;
  vec4 uCamera;         // xyz position
  vec4 uSkyAmbient;
  vec4 uGroundAmbient;
  vec4 uFog;            // x density, y start
  vec4 uFogColour;
  vec4 uSunDirection[4];  // direction the light travels
  vec4 uSunColour[4];     // colour * intensity
  ivec4 uCounts;          // x suns, y point lights
  vec4 uPointPosition[8]; // xyz, w range
  vec4 uPointColour[8];
  vec4 uShadow;           // x texel size, y normal offset in metres
};
)";

// Without MERGED, each instance reads seven texels: four model matrix columns, colour, uv offset
// and scale, flags. gl_InstanceID restarts at 0 for each draw, so uBase says where the draw's
// instances begin: base 10, instance 2 starts at texel 84. Uv mode 1 projects the world position
// along the axis the normal mostly faces. Modes from 2 up scale the local position by the object's
// size, so an image repeats instead of stretching: a side running from -0.5 to 0.5 on an object 3
// high gets v from 0 to 3.
const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadowCoord;  // where the sun's shadow map sees the surface (see kLighting)
out vec2 vUv;
flat out vec4 vColour;
flat out vec2 vFlags;  // x unlit, y uv mode
#ifdef MERGED
// Still geometry baked in world space: the instance's values come with each vertex.
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec2 aFlags;
void main() {
  vColour = aColour;
  vFlags = aFlags;
  vNormal = aNormal;
  vWorld = aPosition;
  vShadowCoord = uShadowMatrix * vec4(aPosition + normalize(aNormal) * uShadow.y, 1.0);
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
#else
uniform int uBase;
void main() {
  int i = (uBase + gl_InstanceID) * 7;
  mat4 model = mat4(instanceTexel(i), instanceTexel(i + 1),
                    instanceTexel(i + 2), instanceTexel(i + 3));
  vColour = instanceTexel(i + 4);
  vec4 uvTransform = instanceTexel(i + 5);
  vFlags = instanceTexel(i + 6).xy;
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // Cofactors: the inverse transpose up to a scale, right for mirrored scales too.
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cof * aNormal * sign(dot(m[0], cof[0]));
  vWorld = world.xyz;
  vShadowCoord = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadow.y, 1.0);
  int mode = int(vFlags.y + 0.5);
  vec2 uv = aUv;
  if (mode == 1) {
    vec3 n = abs(normalize(vNormal));
    uv = n.y > 0.7 ? world.xz : (n.x > n.z ? world.zy : world.xy);
  } else if (mode >= 2) {
    vec3 size = vec3(length(m[0]), length(m[1]), length(m[2]));
    vec3 p = aPosition * size;
    if (abs(aNormal.y) > 0.7) {
      uv = p.xz;
    } else {
      vec3 right = cross(vec3(0.0, 1.0, 0.0), -aNormal);
      uv = vec2(dot(p, right), p.y + 0.5 * size.y);
    }
  }
  vUv = uv * uvTransform.zw + uvTransform.xy;
  gl_Position = uViewProjection * world;
}
#endif
)";

// The scene's lighting, shared by every lit shader (meshes and skinned characters): sky and
// ground ambient, the suns (the first one shadowed), the nearest point lights and the haze.
const char* kLighting = R"(
in vec3 vWorld;
// The sun's view is orthographic, so the shadow map's coordinates are made per vertex (moved
// along the normal, so a surface does not shadow itself) and interpolate exactly: a matrix
// less for every pixel.
in vec4 vShadowCoord;
uniform sampler2DShadow uShadowMap;

float sunVisibility() {
#ifdef SHADOWS
  vec3 p = vShadowCoord.xyz / vShadowCoord.w;
  // Beyond the map's depth range nothing was drawn to cast.
  if (p.z > 1.0) return 1.0;
#ifdef SOFT_SHADOWS
  float t = uShadow.x * 0.75;
  float lit = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
              texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));
  lit *= 0.25;
#else
  float lit = texture(uShadowMap, p);
#endif
  // Fade out towards the edge of the shadowed area, so its end is not a line.
  vec2 edge = abs(p.xy - 0.5) * 2.0;
  float fade = clamp((max(edge.x, edge.y) - 0.85) * 6.6, 0.0, 1.0);
  return mix(lit, 1.0, fade);
#else
  return 1.0;
#endif
}

// The light that reaches a surface with normal n (normalised) at vWorld.
vec3 sceneLight(vec3 n) {
  vec3 light = mix(uGroundAmbient.rgb, uSkyAmbient.rgb, n.y * 0.5 + 0.5);
  float sun = max(dot(n, -uSunDirection[0].xyz), 0.0) * sunVisibility();
  light += uSunColour[0].rgb * sun;
#ifdef EXTRA_SUNS
  for (int i = 1; i < uCounts.x; ++i) {
    light += uSunColour[i].rgb * max(dot(n, -uSunDirection[i].xyz), 0.0);
  }
#endif
#ifdef POINTS
  for (int i = 0; i < uCounts.y; ++i) {
    vec3 d = uPointPosition[i].xyz - vWorld;
    float r = uPointPosition[i].w;
    float dd = dot(d, d);
    float x = clamp(1.0 - dd / (r * r), 0.0, 1.0);
    light += uPointColour[i].rgb * (x * x) * max(dot(n, d * inversesqrt(max(dd, 1e-8))), 0.0);
  }
#endif
  return light;
}

// The distance haze towards the camera's clear colour.
vec3 hazed(vec3 colour) {
  float haze = max(distance(vWorld, uCamera.xyz) - uFog.y, 0.0) * uFog.x;
  return mix(uFogColour.rgb, colour, exp(-haze * haze));
}
)";

// Uv modes from 3 up are facades: v 0.5 on the ground floor samples 0.25, and v 2.25 samples 0.5 +
// 0.25 * 0.5 = 0.625. That remapped v jumps at each floor, and automatic derivatives would pick a
// far too small mip level along the seam, so the gradients come from the continuous vUv, halved
// because one floor spans half the image. Unlit surfaces swap the light for 1 but still get the
// haze.
const char* kFragmentBody = R"(
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColour;
flat in vec2 vFlags;
uniform sampler2D uTexture;
out vec4 fragColour;

// Written without branches on per-draw values: a software rasteriser runs both sides of a
// branch for every pixel block, so each side would cost every pixel.
void main() {
  // Floors: the ground floor shows the lower half of the image, the others the upper half.
  float facade = step(2.5, vFlags.y);
  float f = vUv.y;
  float floorV = f < 1.0 ? f * 0.5 : 0.5 + fract(f) * 0.5;
  vec2 gradScale = vec2(1.0, 1.0 - 0.5 * facade);
  vec4 tex = textureGrad(uTexture, vec2(vUv.x, mix(f, floorV, facade)), dFdx(vUv) * gradScale,
                         dFdy(vUv) * gradScale);
  // Opaque draws tint only where the image's alpha says (walls take the colour, windows
  // keep theirs); see-through draws multiply as usual.
  vec4 base = vColour.a < 1.0 ? vColour * tex
                              : vec4(tex.rgb * mix(vec3(1.0), vColour.rgb, tex.a), 1.0);
  vec3 n = normalize(vNormal);
  vec3 colour = base.rgb * mix(sceneLight(n), vec3(1.0), vFlags.x);
  fragColour = vec4(hazed(colour), base.a);
}
)";

// SOFT_SHADOWS is only tested inside SHADOWS, so the soft bit has no effect alone; 9 (1 + 8) turns
// on both.
std::string defines(unsigned features) {
  std::string out;
  if (features & kFeatureShadows) out += "#define SHADOWS\n";
  if (features & kFeatureSoftShadows) out += "#define SOFT_SHADOWS\n";
  if (features & kFeaturePoints) out += "#define POINTS\n";
  if (features & kFeatureExtraSuns) out += "#define EXTRA_SUNS\n";
  if (features & kFeatureMerged) out += "#define MERGED\n";
  return out;
}

}  // namespace

// The vertex text depends on the merged bit alone, so variants that differ only in their lighting
// bits get the same vertex source.
std::string sceneVertexSource(unsigned features) {
  return defines(features & kFeatureMerged) + kFrameBlock + instanceTexelSource() + kVertexBody;
}

// kLighting declares vWorld and vShadowCoord for this stage, which is why kFragmentBody does not
// declare them.
std::string sceneFragmentSource(unsigned features) {
  return defines(features) + kFrameBlock + kLighting + kFragmentBody;
}

// The merged bit is dropped, so features 17 gives the same text as 1. A vertex body paired with a
// lighting fragment stage must write vWorld and vShadowCoord itself, since the lighting functions
// read both.
std::string litShaderSource(unsigned features, const char* body, bool lighting) {
  return defines(features & ~kFeatureMerged) + kFrameBlock + (lighting ? kLighting : "") + body;
}

// The model matrix is a plain uniform, so it has to be set for each object drawn.
const char* fallbackVertexSource() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
  vNormal = mat3(uModel) * aNormal;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";
}

// Light runs from 0.55 on faces turned away from a fixed direction up to 1.0 on those facing it;
// the scene's suns play no part.
const char* fallbackFragmentSource() {
  return R"(
in vec3 vNormal;
uniform vec4 uColour;
out vec4 fragColour;
void main() {
  float light = 0.55 + 0.45 * max(dot(normalize(vNormal), normalize(vec3(-0.3, 1.0, -0.5))), 0.0);
  fragColour = vec4(uColour.rgb * light, uColour.a);
}
)";
}

const char* shadowMergedVertexSource() {
  return R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * vec4(aPosition, 1.0);
}
)";
}

// Must step through the instance buffer by the same seven texels as kVertexBody, although it reads
// only the four matrix columns.
std::string shadowVertexSource() {
  return std::string(instanceTexelSource()) + R"(
layout(location = 0) in vec3 aPosition;
uniform int uBase;
uniform mat4 uLightViewProjection;
void main() {
  int i = (uBase + gl_InstanceID) * 7;
  mat4 model = mat4(instanceTexel(i), instanceTexel(i + 1),
                    instanceTexel(i + 2), instanceTexel(i + 3));
  gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";
}

// Depth is written from the rasterised position without any shader output, so main() has nothing
// to do.
const char* shadowFragmentSource() {
  return R"(
void main() {}
)";
}

// Needs no vertex buffer: vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the whole viewport. With z equal to w the depth is exactly 1, so the depth test must
// accept equality to pass where the buffer is still cleared to 1.
const char* skyVertexSource() {
  return R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// Finds each pixel's direction by taking its far-plane point back to world space. The square root
// brings the zenith colour in quickly: an upward part of 0.25 is already an even mix. Straight
// down gives 0.75 of the horizon colour, and both formulas meet at the horizon.
const char* skyFragmentSource() {
  return R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColour;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, sqrt(up));
  // Below the horizon the haze thickens towards the ground colour.
  if (dir.y < 0.0) sky = uHorizon * (1.0 + dir.y * 0.25);
  fragColour = vec4(sky, 1.0);
}
)";
}

}  // namespace kb
