// How much the renderer spends on a frame: shadow-map size and softness, anti-aliasing and how
// far it draws. Low, medium and high presets; medium holds 60 fps on a software rasteriser.
#pragma once

#include <optional>
#include <string>

namespace kb {

enum class QualityLevel { Low, Medium, High };

struct RenderQuality {
  QualityLevel level = QualityLevel::Medium;
  int shadowMapSize = 1024;    // texels per side; 0 turns shadows off
  int shadowTaps = 4;          // filtered samples per pixel (1 or 4)
  float shadowDistance = 45;   // metres of view the shadow map covers
  float drawDistance = 160;    // nothing further is drawn
  float smallObjectDistance = 70;  // objects under a metre across are dropped beyond this
  int msaaSamples = 0;         // multisampling of the window, 0 = none
  int anisotropy = 4;          // texture filtering, 1 = plain trilinear
  int minimapInterval = 2;     // an orthographic corner camera redraws every n-th frame

  static RenderQuality preset(QualityLevel level);
};

// "low", "medium", "high" (any case); empty for anything else.
std::optional<QualityLevel> parseQuality(const std::string& name);
const char* qualityName(QualityLevel level);

}  // namespace kb
