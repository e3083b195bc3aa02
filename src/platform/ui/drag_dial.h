// A dial turned by dragging around its centre, as a steering wheel: it turns with the pointer up
// to maxAngle either way, smoothly, and springs back to the middle when let go. Every change of
// angle raises onTurn with the angle over maxAngle (-1..1), so a scene can steer part way;
// crossing `threshold` degrees raises onTurnLeft / onTurnRight, coming back inside it onCentre,
// for bindings to named buttons or axes the way a pad's press and release are bound.
//
// Drawing: the Image on the dial's object is turned with it (or with what showTurn shows).
#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace kb {

class DragDial : public Component {
 public:
  float maxAngle = 90.0f;      // degrees each way
  float threshold = 12.0f;     // degrees before it counts as a turn
  float returnSpeed = 300.0f;  // degrees a second back to the middle once let go
  bool interactable = true;
  Signal onTurn;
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
  // While nobody holds it and it has sprung back, shows a turn without raising anything: a
  // share of maxAngle (-1..1), e.g. how far the wheels are turned by keys or a pad.
  void showTurn(float share);
  // Springs back by dt seconds' worth (the per-frame update does it in unscaled time).
  void springBack(float dt);

  void update() override;

 private:
  void setAngle(float degrees);

  float angle_ = 0.0f;
  float lastPointerAngle_ = 0.0f;
  bool held_ = false;
  int side_ = 0;
};

}  // namespace kb
