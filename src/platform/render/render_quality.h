// How much the renderer spends on a frame: shadow-map size and softness, anti-aliasing, how
// far it draws, the 3D view's resolution, how often the minimap and the shadow map are redrawn.
// Low, medium and high presets; low (the default on a software rasteriser) holds 60 fps there
// at 1280x720. A default-made one draws everything at full size every frame.
#pragma once

#include <optional>
#include <string>

namespace kb {

enum class QualityLevel { Low, Medium, High };

struct RenderQuality {
  QualityLevel level = QualityLevel::Medium;
  int shadowMapSize = 1024;        // texels per side; 0 turns shadows off
  int shadowTaps = 1;              // filtered samples per pixel (1 or 4)
  float shadowDistance = 45;       // metres of view the shadow map covers
  float drawDistance = 160;        // nothing further is drawn
  float smallObjectDistance = 70;  // objects under a metre across are dropped beyond this
  int msaaSamples = 0;             // multisampling of the window, 0 = none
  int anisotropy = 1;              // texture filtering, 1 = plain trilinear
  int minimapInterval = 1;         // an orthographic corner camera redraws every n-th frame
  float minimapScale = 1.0f;       // ... at this fraction of its pixels, scaled up when copied
  int shadowInterval = 1;          // the shadow map is redrawn every n-th frame
  // The 3D view is drawn at this fraction of the window's pixels and scaled up; the
  // interface is always drawn at full size, so it stays crisp.
  float renderScale = 1.0f;

  static RenderQuality preset(QualityLevel level);
};

// "low", "medium", "high" (any case); empty for anything else.
std::optional<QualityLevel> parseQuality(const std::string& name);
const char* qualityName(QualityLevel level);

}  // namespace kb
