// The game's five car models as shapes: body sections (bonnet, cabin, boot or load bed), glass,
// lamps and wheels, measured from the ground with +Z forward. The showroom and the levels build
// every car from these.
#pragma once
#include <cstdint>

namespace kb {

struct CarShape {
  const char* name;
  float length, width;  // of the painted body
  float wheelRadius;
  float mass;
  float sill;                         // body bottom above the ground
  float bonnetTop, beltTop, bootTop;  // tops of the front, middle and rear sections
  float cabinRear, cabinFront;        // z of the cabin's ends; 0 is the middle of the car
  float roofTop;
  float screenRake, rearRake;  // how far the front and rear glass lean in at the roof
  bool openBed;                // the rear section is an open load bed (pick-up)
  bool panelSides;             // glass only beside the front seats (van)
  bool spoiler;                // a wing over the boot lid
  std::uint32_t paint, trim;   // 0xRRGGBB
};

int carShapeCount();
// The shape of a model index in 0 .. carShapeCount() - 1; index 0 for any other.
const CarShape& carShape(int index);

// Physics that goes with a shape: the chassis box is a little wider than the body so the
// wheels sit under its edges, and its height is fixed so the suspension works the same.
constexpr float kChassisHeight = 1.2f;
constexpr float kChassisExtraWidth = 0.25f;
constexpr float kWheelWidth = 0.25f;
// Where the ground lies below a resting chassis' centre, for a wheel radius (the suspension's
// mount, rest length and sag under its own weight).
float groundBelowChassis(float wheelRadius);

}  // namespace kb
