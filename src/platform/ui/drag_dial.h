// A dial turned by dragging around its centre, as a steering wheel: it turns with the pointer up
// to maxAngle either way and springs back to the middle when let go. Crossing `threshold`
// degrees raises onTurnLeft / onTurnRight, coming back inside it onCentre, so a scene binds it
// to named buttons or axes the way it binds a pad's press and release.
//
// Drawing: with `framePrefix` and `frameCount` set, the Image on the dial's object shows the
// picture framePrefix + index, index 0 at -maxAngle and frameCount - 1 at +maxAngle.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class DragDial : public Component {
 public:
  float maxAngle = 90.0f;      // degrees each way
  float threshold = 12.0f;     // degrees before it counts as a turn
  float returnSpeed = 300.0f;  // degrees a second back to the middle once let go
  bool interactable = true;
  std::string framePrefix;
  int frameCount = 0;
  Signal onTurnLeft;
  Signal onTurnRight;
  Signal onCentre;

  float angle() const { return angle_; }  // degrees, clockwise on screen (a right turn) positive
  bool held() const { return held_; }
  // -1, 0 or +1: which side of the threshold the dial is on.
  int side() const { return side_; }

  // The interface calls these with framebuffer pixels (y down) and the dial's centre.
  void grab(glm::vec2 centre, glm::vec2 pointer);
  void dragTo(glm::vec2 centre, glm::vec2 pointer);
  void letGo();
  // Springs back by dt seconds' worth (the per-frame update does it in unscaled time).
  void springBack(float dt);

  void onStart() override;
  void update() override;

 private:
  void setAngle(float degrees);
  void showFrame();

  float angle_ = 0.0f;
  float lastPointerAngle_ = 0.0f;
  bool held_ = false;
  int side_ = 0;
  int shownFrame_ = -1;
  std::vector<std::string> frames_;  // picture names, made once
};

}  // namespace kb
