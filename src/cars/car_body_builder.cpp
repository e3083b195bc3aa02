/*
 * Puts a car together as child objects of the given car object and hands back references to the
 * lamps that can be switched later. buildCarBody tries the car's model first and falls back to
 * boxes and cylinders sized from the shape. In that fallback, places are measured from the ground
 * with +Z forward, and the part maker shifts them by groundY into the car object's frame. The two
 * lighting functions then recolour whatever lamps the returned struct holds, for either kind of
 * car.
 */
#include "cars/car_body_builder.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "cars/car_model_builder.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

namespace kb {

namespace {

constexpr std::uint32_t kGlass = 0x9FD3F0;
constexpr std::uint32_t kTyre = 0x1E1E1E;
constexpr std::uint32_t kHub = 0xB8BEC6;
constexpr std::uint32_t kHeadLamp = 0xFFF4CC;
constexpr std::uint32_t kBrakeOff = 0x6E1A16, kBrakeOn = 0xFF2A1A;
constexpr std::uint32_t kReverseOff = 0x6A6F76, kReverseOn = 0xFFFFFF;

class PartMaker {
 public:
  PartMaker(Engine& engine, GameObject& car, float groundY)
      : engine_(engine), car_(car), groundY_(groundY) {}

  // A box between two corners given in the ground frame of the car.
  MeshRenderer& box(const char* name, GameObject& parent, glm::vec3 centre, glm::vec3 size,
                    std::uint32_t colour, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    GameObject& o = engine_.createObject(name, &parent);
    // groundY goes only to direct children of the car. A part inside another object, such as a
    // wheel's spoke, inherits the shift from its parent and would otherwise get it twice. With
    // groundY at -0.8, a box centred 0.56 above the ground sits at -0.24.
    o.transform().setLocalPosition(centre + glm::vec3(0, &parent == &car_ ? groundY_ : 0.0f, 0));
    o.transform().setLocalRotation(rotation);
    o.transform().setLocalScale(size);
    MeshRenderer& m = o.addComponent<MeshRenderer>();
    m.mesh = PrimitiveMesh::Box;
    m.color = Color::hex(colour);
    return m;
  }
  MeshRenderer& box(const char* name, glm::vec3 centre, glm::vec3 size, std::uint32_t colour,
                    glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    return box(name, car_, centre, size, colour, rotation);
  }
  // A section spanning z0..z1 (rear to front) and y0..y1 above the ground.
  MeshRenderer& slab(const char* name, float z0, float z1, float y0, float y1, float width,
                     std::uint32_t colour) {
    return box(name, {0, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {width, y1 - y0, z1 - z0}, colour);
  }
  // A panel leaning from (zLow, yLow) to (zHigh, yHigh), like a windscreen.
  MeshRenderer& leaning(const char* name, float zLow, float yLow, float zHigh, float yHigh,
                        float width, std::uint32_t colour) {
    // For the hatchback's windscreen dz is -0.55 and dy is 0.56, so the panel is about 0.78 long
    // and tilts about -44.5 degrees: its top leans to the rear.
    const float dz = zHigh - zLow, dy = yHigh - yLow;
    const float len = std::sqrt(dz * dz + dy * dy);
    // Turn the panel's up (+Y) onto the lean: about X, positive towards +Z at the top.
    const float angle = std::atan2(dz, dy);
    return box(name, {0, (yLow + yHigh) * 0.5f, (zLow + zHigh) * 0.5f}, {width, len, 0.06f}, colour,
               glm::angleAxis(angle, glm::vec3(1, 0, 0)));
  }
  GameObject& empty(const char* name, glm::vec3 pos) {
    GameObject& o = engine_.createObject(name, &car_);
    o.transform().setLocalPosition(pos + glm::vec3(0, groundY_, 0));
    return o;
  }

 private:
  Engine& engine_;
  GameObject& car_;
  float groundY_;
};

// The wheel object itself gets no rotation or scale. Those go on the tyre and hub, whose cylinder
// axis is turned from Y to X, the axle, so the car physics can spin the wheel without stretching
// its parts.
void buildWheel(Engine& engine, PartMaker& make, const char* name, glm::vec3 pos, float r) {
  GameObject& w = make.empty(name, pos);
  const glm::quat sideways = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  for (auto [part, scale, colour] :
       {std::tuple{"Tyre", glm::vec3(2 * r, kWheelWidth * 0.5f, 2 * r), kTyre},
        std::tuple{"Hub", glm::vec3(1.1f * r, kWheelWidth * 0.5f + 0.02f, 1.1f * r), kHub}}) {
    GameObject& o = engine.createObject(part, &w);
    o.transform().setLocalRotation(sideways);
    o.transform().setLocalScale(scale);
    MeshRenderer& m = o.addComponent<MeshRenderer>();
    m.mesh = PrimitiveMesh::Cylinder;
    m.color = Color::hex(colour);
  }
  // A spoke across the hub, so the spin shows.
  make.box("Spoke", w, {0, 0, 0}, {kWheelWidth + 0.06f, 1.0f * r, 0.18f * r}, 0x4A4F57);
}

}  // namespace

// The driven flag matters only to the model: its lamps are separate meshes only when driven, so
// another model car returns empty lamps. The primitive build takes no such flag and returns
// switchable lamps for any car.
CarLamps buildCarBody(Engine& engine, GameObject& car, const CarShape& s, float groundY,
                      bool driven) {
  if (std::optional<CarLamps> lamps = buildCarFromModel(engine, car, s, groundY, driven))
    return *lamps;
  return buildCarFromPrimitives(engine, car, s, groundY);
}

CarLamps buildCarFromPrimitives(Engine& engine, GameObject& car, const CarShape& s, float groundY) {
  PartMaker make(engine, car, groundY);
  const float front = s.length * 0.5f, rear = -front, w = s.width;
  const std::uint32_t paint = s.paint;

  // Body sections: bonnet, the middle under the cabin, and the boot or the load bed.
  make.slab("Bonnet", s.cabinFront, front, s.sill, s.bonnetTop, w, paint);
  make.slab("Sides", s.cabinRear, s.cabinFront, s.sill, s.beltTop, w, paint);
  if (s.openBed) {
    // For the pick-up the floor's top is 0.45 + 0.22 = 0.67, and the side walls and tailgate rise
    // from there to 1.15, leaving the bed open above.
    const float floor = s.sill + 0.22f, wall = 0.08f;
    make.slab("Bed", rear, s.cabinRear, s.sill, floor, w, s.trim);
    make.box("Bed Left",
             {-(w - wall) * 0.5f, (floor + s.bootTop) * 0.5f, (rear + s.cabinRear) * 0.5f},
             {wall, s.bootTop - floor, s.cabinRear - rear}, paint);
    make.box("Bed Right",
             {(w - wall) * 0.5f, (floor + s.bootTop) * 0.5f, (rear + s.cabinRear) * 0.5f},
             {wall, s.bootTop - floor, s.cabinRear - rear}, paint);
    make.slab("Tailgate", rear, rear + wall, floor, s.bootTop, w, paint);
  } else if (s.cabinRear - rear > 0.05f) {
    make.slab("Boot", rear, s.cabinRear, s.sill, s.bootTop, w, paint);
  }

  // The cabin: windscreen, rear glass, side windows and the roof.
  const float cw = w * 0.88f;
  // The z where the front and rear glass meet the roof. For the hatchback these are -1.80 + 0.15 =
  // -1.65 and 0.55 - 0.55 = 0.
  const float glassRear = s.cabinRear + s.rearRake, glassFront = s.cabinFront - s.screenRake;
  make.leaning("Windscreen", s.cabinFront, s.beltTop, glassFront, s.roofTop, cw, kGlass);
  if (s.panelSides) {
    // The van's windscreen reaches the roof at z 0.55, so its side windows run back to -0.35 and
    // the painted load box fills the rest, to -2.33.
    const float windowRear = glassFront - 0.9f;
    make.slab("Windows", windowRear, glassFront, s.beltTop, s.roofTop, cw, kGlass);
    make.slab("Load Box", glassRear, windowRear, s.beltTop, s.roofTop, cw + 0.02f, paint);
  } else {
    make.leaning("Rear Window", s.cabinRear, s.beltTop, glassRear, s.roofTop, cw, kGlass);
    make.slab("Windows", glassRear, glassFront, s.beltTop, s.roofTop, cw, kGlass);
    // Pillars between the side windows.
    make.slab("Pillar", (glassRear + glassFront) * 0.5f - 0.06f,
              (glassRear + glassFront) * 0.5f + 0.06f, s.beltTop, s.roofTop, cw + 0.02f, paint);
  }
  make.slab("Roof", glassRear - 0.04f, glassFront + 0.04f, s.roofTop - 0.02f, s.roofTop + 0.07f,
            cw + 0.04f, paint);

  if (s.spoiler) {
    const float z = rear + 0.18f;
    make.box("Spoiler Post L", {-w * 0.32f, s.bootTop + 0.1f, z}, {0.06f, 0.2f, 0.08f}, s.trim);
    make.box("Spoiler Post R", {w * 0.32f, s.bootTop + 0.1f, z}, {0.06f, 0.2f, 0.08f}, s.trim);
    make.box("Spoiler", {0, s.bootTop + 0.22f, z - 0.04f}, {w * 0.92f, 0.05f, 0.32f}, s.trim);
  }

  // Bumpers and grille.
  make.box("Front Bumper", {0, s.sill + 0.12f, front + 0.05f}, {w + 0.04f, 0.22f, 0.14f}, s.trim);
  make.box("Rear Bumper", {0, s.sill + 0.12f, rear - 0.05f}, {w + 0.04f, 0.22f, 0.14f}, s.trim);
  make.box("Grille", {0, s.bonnetTop - 0.2f, front + 0.01f}, {w * 0.4f, 0.16f, 0.04f}, s.trim);

  // Lamps: head lamps lit, brake and reverse lamps switched by the car's state.
  CarLamps lamps;
  const float headY = s.bonnetTop - 0.14f, tailY = s.bootTop - 0.16f;
  for (int side = 0; side < 2; ++side) {
    const float x = (side == 0 ? -1.0f : 1.0f);
    MeshRenderer& head =
        make.box(side == 0 ? "Head Lamp L" : "Head Lamp R",
                 {x * (w * 0.5f - 0.22f), headY, front + 0.02f}, {0.32f, 0.13f, 0.05f}, kHeadLamp);
    head.unlit = true;
    MeshRenderer& brake =
        make.box(side == 0 ? "Brake Lamp L" : "Brake Lamp R",
                 {x * (w * 0.5f - 0.18f), tailY, rear - 0.02f}, {0.26f, 0.14f, 0.05f}, kBrakeOff);
    // The reverse lamp's outer edge is at w/2 - 0.34 and the brake lamp's inner edge at w/2 -
    // 0.31, which leaves 3 cm between them.
    MeshRenderer& rev =
        make.box(side == 0 ? "Reverse Lamp L" : "Reverse Lamp R",
                 {x * (w * 0.5f - 0.42f), tailY, rear - 0.02f}, {0.16f, 0.1f, 0.05f}, kReverseOff);
    lamps.brake[side] = Ref<MeshRenderer>(&brake);
    lamps.reverse[side] = Ref<MeshRenderer>(&rev);
  }

  // Wheels where the car physics puts them at rest.
  const char* wheels[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
  // The place is in the ground frame, and the part maker adds groundY. The hatchback's front left
  // wheel is at x -(1.95 / 2 - 0.15) = -0.825, y 0.32 (its radius) and z 1.9 - 0.75 = 1.15.
  for (int i = 0; i < 4; ++i)
    buildWheel(engine, make, wheels[i], carWheelPlace(s, i), s.wheelRadius);
  lightBrakeLamps(lamps, false);
  lightReverseLamps(lamps, false);
  return lamps;
}

// Empty references are skipped, so this can be called for a car without switchable lamps, or for a
// driven model car, which fills only the first slot. A lit lamp is drawn unlit so that scene
// lighting does not dim it, and changed() follows once both fields are written.
void lightBrakeLamps(const CarLamps& lamps, bool on) {
  for (const auto& l : lamps.brake)
    if (MeshRenderer* m = l.get()) {
      m->color = Color::hex(on ? kBrakeOn : kBrakeOff);
      m->unlit = on;
      m->changed();
    }
}

void lightReverseLamps(const CarLamps& lamps, bool on) {
  for (const auto& l : lamps.reverse)
    if (MeshRenderer* m = l.get()) {
      m->color = Color::hex(on ? kReverseOn : kReverseOff);
      m->unlit = on;
      m->changed();
    }
}

}  // namespace kb
