/*
 * Builds the renderer's settings for a quality level and converts levels to and from their names.
 * preset() works in layers: the struct's defaults, then the level's changes, then limits for a
 * software rasteriser.
 */
#include "platform/render/render_quality.h"

#include <algorithm>
#include <cctype>

namespace kb {

RenderQuality RenderQuality::preset(QualityLevel level, bool software) {
  RenderQuality q;
  q.level = level;
  // Medium is close to the defaults, so a field a case does not set keeps its default from the
  // header. Changing a default therefore changes those levels too.
  switch (level) {
    case QualityLevel::Low:
      q.shadowMapSize = 512;
      q.shadowTaps = 1;
      q.shadowDistance = 35;
      q.drawDistance = 110;
      q.smallObjectDistance = 45;
      q.anisotropy = 1;
      q.minimapInterval = 3;
      q.minimapScale = 0.5f;
      q.shadowInterval = 2;
      q.renderScale = 0.5f;
      break;
    case QualityLevel::Medium:
      q.minimapInterval = 2;
      q.minimapScale = 0.75f;
      q.renderScale = 0.75f;
      break;
    case QualityLevel::High:
      q.shadowMapSize = 2048;
      q.shadowDistance = 60;
      q.drawDistance = 260;
      q.smallObjectDistance = 120;
      q.msaaSamples = 4;
      q.edgeFilter = true;
      q.anisotropy = 4;
      q.shadowTaps = 4;
      q.minimapInterval = 1;
      q.renderScale = 1.0f;
      break;
  }
  // These are limits, not fixed values: high's shadow map drops from 2048 to 1024 while low's 512
  // stays.
  if (software) {
    q.msaaSamples = 0;
    q.anisotropy = 1;
    q.shadowMapSize = std::min(q.shadowMapSize, 1024);
    // High keeps its soft shadows, far view and edge filter, redrawn at medium's pace.
    q.drawDistance = std::min(q.drawDistance, 200.0f);
    // A larger interval means fewer redraws, hence max: low's minimap interval stays 3 and high's
    // rises from 1 to 2.
    q.shadowInterval = std::max(q.shadowInterval, 2);
    q.minimapInterval = std::max(q.minimapInterval, 2);
  }
  return q;
}

std::optional<QualityLevel> parseQuality(const std::string& name) {
  std::string lower(name);
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "low") return QualityLevel::Low;
  if (lower == "medium") return QualityLevel::Medium;
  if (lower == "high") return QualityLevel::High;
  return std::nullopt;
}

const char* qualityName(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "low";
    case QualityLevel::High:
      return "high";
    case QualityLevel::Medium:
      break;
  }
  return "medium";
}

}  // namespace kb
