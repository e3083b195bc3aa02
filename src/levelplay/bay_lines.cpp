/*
 * Colours and widens a parking bay's lines to show where the car sticks out. Enabling sorts the
 * line objects by side and records their normal scale; each update then finds the car, asks the
 * bay for its fit when the car is in range, and hands the result to paintAll, which also keeps it
 * in near_ and shown_. hintFor puts a fit into words and uses none of that state.
 */
#include "levelplay/bay_lines.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/car_controller.h"

namespace kb {

namespace {
constexpr float kStraight = 4.0f;  // degrees off the bay's line that still read as straight
}

void BayLines::onEnable() {
  lines_.clear();
  for (const Ref<GameObject>& ref : lines) {
    GameObject* o = ref.get();
    if (!o) continue;
    const glm::vec3 p = o->transform().localPosition();
    // The larger of |x| and |z| picks the axis and its sign the end: (-1.2, 0.3) is Left, (0.1,
    // 2.5) is Front. A tie goes to z.
    Side side = std::abs(p.x) > std::abs(p.z) ? (p.x > 0 ? Side::Right : Side::Left)
                                              : (p.z > 0 ? Side::Front : Side::Back);
    // This scale is the base for widening; starting from the current scale instead would make a
    // line grow every frame.
    lines_.push_back({ref, side, o->transform().localScale()});
  }
  near_ = false;
}

// Puts back the plain colour and normal scale, so the next onEnable does not record a widened line
// as normal.
void BayLines::onDisable() {
  paintAll(false, {});
}

void BayLines::update() {
  const ParkingBay* bay = gameObject().getComponent<ParkingBay>();
  const CarController* car = nullptr;
  // With several active cars the last one visited counts; with none the lines stay plain.
  engine().forEachActive<CarController>([&](CarController* c) { car = c; });
  bool near = false;
  ParkingBay::Fit fit;
  if (bay && car) {
    const Transform& t = car->transform();
    const glm::vec3 d = t.position() - transform().position();
    // Measured on the ground plane, so a height difference does not matter.
    near = glm::length(glm::vec2(d.x, d.z)) < range;
    if (near) fit = bay->fit(t.position(), t.forward(), {car->size.x, car->size.z});
  }
  paintAll(near, fit);
}

void BayLines::paintAll(bool near, const ParkingBay::Fit& fit) {
  near_ = near;
  shown_ = near ? fit : ParkingBay::Fit{};
  // Bright for the first half of each cycle: at 2 Hz, 0.6 s gives 1.2, fraction 0.2, bright; 0.8 s
  // gives 1.6, fraction 0.6, dim. Computed once, so the lines blink together.
  const bool blinkOn = std::fmod(static_cast<float>(time().realTime) * blinkHz, 1.0f) < 0.5f;
  for (const Line& line : lines_) {
    GameObject* o = line.object.get();
    auto* mesh = o ? o->getComponent<MeshRenderer>() : nullptr;
    if (!mesh) continue;
    bool out = false;
    switch (line.side) {
      case Side::Left:
        out = fit.left;
        break;
      case Side::Right:
        out = fit.right;
        break;
      case Side::Front:
        out = fit.front;
        break;
      case Side::Back:
        out = fit.back;
        break;
    }
    out = out && near;
    const Color c = !near ? paint : out ? (blinkOn ? outside : outsideDim) : inside;
    if (!(mesh->color == c)) mesh->setColor(c);
    glm::vec3 scale = line.scale;
    const bool across = line.side == Side::Left || line.side == Side::Right;
    // Side lines widen along x, front and back lines along z.
    if (out) (across ? scale.x : scale.z) *= outsideWidth;
    if (o->transform().localScale() != scale) o->transform().setLocalScale(scale);
  }
}

// The angle is checked before the ends, so a crooked car is told to straighten first. Both ends
// out, or just a side, also gives "Straighten up".
std::string BayLines::hintFor(const ParkingBay& bay, const ParkingBay::Fit& fit,
                              glm::vec3 carPosition, glm::vec3 carForward) {
  if (fit.inside()) return {};
  if (fit.angleDegrees > kStraight) return "Straighten up";
  if (fit.front != fit.back) {
    // The end of the car that sticks out: move the other way along the bay.
    const glm::vec3 bf = bay.transform().forward();
    // Just the sign is used. Front out with facing 0.9 gives "Move back"; front out with -0.9, a
    // car that backed in, gives "Move forward".
    const float facing = bf.x * carForward.x + bf.z * carForward.z;  // + facing the bay's front
    const bool frontOut = fit.front;
    return (frontOut == (facing > 0.0f)) ? "Move back" : "Move forward";
  }
  (void)carPosition;
  return "Straighten up";
}

KB_COMPONENT(BayLines) {
  t.field("lines", &BayLines::lines)
      .field("range", &BayLines::range)
      .field("paint", &BayLines::paint)
      .field("inside", &BayLines::inside)
      .field("outside", &BayLines::outside)
      .field("outsideDim", &BayLines::outsideDim)
      .field("outsideWidth", &BayLines::outsideWidth)
      .field("blinkHz", &BayLines::blinkHz);
}

}  // namespace kb
