// Builds a car shape as child objects of primitive meshes under a car object: body sections,
// glass, roof, bumpers, lamps and the four wheels ("Wheel FL", "Wheel FR", "Wheel RL",
// "Wheel RR", which the car physics places and spins).
#pragma once
#include "cars/car_shape.h"
#include "platform/core/ref.h"

namespace kb {

class Engine;
class GameObject;
class MeshRenderer;

struct CarLamps {
  Ref<MeshRenderer> brake[2];
  Ref<MeshRenderer> reverse[2];
};

// groundY: where the ground lies in the car object's frame (0 stands the car on its origin).
// The car's model (car_model_builder.h) where it loads, else the shape in primitives. Only a
// driven car has lamps to switch: a model's other cars have theirs in the body's one mesh.
CarLamps buildCarBody(Engine& engine, GameObject& car, const CarShape& shape, float groundY,
                      bool driven);
CarLamps buildCarFromPrimitives(Engine& engine, GameObject& car, const CarShape& shape,
                                float groundY);

// How the lamps look lit and unlit.
void lightBrakeLamps(const CarLamps& lamps, bool on);
void lightReverseLamps(const CarLamps& lamps, bool on);

}  // namespace kb
