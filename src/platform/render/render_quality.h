// How much the renderer spends on a frame: shadow-map size and softness, anti-aliasing, how
// far it draws, the 3D view's resolution, how often the minimap and the shadow map are redrawn.
// Low, medium and high presets. The window loop chooses the render scale from the frame rate
// unless the player fixed one; a preset's scale is what a run without that loop draws at.
// A default-made one draws everything at full size every frame.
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
  int msaaSamples = 0;             // multisampling of the window on a GPU, 0 = none
  // A cheap edge filter in the copy of the 3D view to the window, where the window is not
  // multisampled (a software rasteriser never gets a multisampled window: it costs it more
  // than the rest of the frame).
  bool edgeFilter = false;
  int anisotropy = 1;         // texture filtering, 1 = plain trilinear
  int minimapInterval = 1;    // an orthographic corner camera redraws every n-th frame
  float minimapScale = 1.0f;  // ... at this fraction of its pixels, scaled up when copied
  int shadowInterval = 1;     // the shadow map is redrawn every n-th frame
  // The 3D view is drawn at this fraction of the window's pixels and scaled up; the
  // interface is always drawn at full size, so it stays crisp.
  float renderScale = 1.0f;

  // `software`: the preset for a software rasteriser, which pays for every texel it filters
  // and every shadow-map texel it draws: no multisampling (the edge filter instead), plain
  // texture filtering, high's shadow map at medium's size with the soft filter kept, a
  // shorter far view, and the shadow map and minimap redrawn every other frame.
  static RenderQuality preset(QualityLevel level, bool software = false);
};

// "low", "medium", "high" (any case); empty for anything else.
std::optional<QualityLevel> parseQuality(const std::string& name);
const char* qualityName(QualityLevel level);

}  // namespace kb
