// Builds a car from its model in assets/models/cars (written by tools/art/cars.py): one child
// object per material of the body (the brake and reverse lamps apart, for the game to switch),
// and the four wheels where the car physics puts them, sharing one set of meshes. Paint and trim
// take the car's colours; the rest keeps the model's.
#pragma once
#include <glm/vec3.hpp>
#include <optional>

#include "cars/car_body_builder.h"

namespace kb {

// The model's file under assets/models for a shape, e.g. "cars/hatchback.glb".
const char* carModelFile(const CarShape& shape);

// Nothing is built, and nothing returned, when the shape's model is missing or broken (the
// model cache has said why, once); the caller then builds the car from primitives.
std::optional<CarLamps> buildCarFromModel(Engine& engine, GameObject& car, const CarShape& shape,
                                          float groundY);

// Where the car physics puts a wheel's centre at rest, on the ground frame of the car.
glm::vec3 carWheelPlace(const CarShape& shape, int wheel);  // FL, FR, RL, RR

}  // namespace kb
