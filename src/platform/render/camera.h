// A camera's settings as the scene gives them. Data only: the renderer reads them when it draws.
#pragma once
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/record.h"

namespace kb {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// The part of the screen drawn into, normalised to [0, 1], origin bottom-left.
struct ViewportRect : Record {
  float x = 0.0f;
  float y = 0.0f;
  float w = 1.0f;
  float h = 1.0f;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0.0f;  // cameras draw in increasing depth
  ViewportRect rect;
  int cullingMask = -1;  // layers drawn, one bit each; all by default
};

}  // namespace kb
