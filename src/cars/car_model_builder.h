// Builds a car from its model in assets/models/cars (written by tools/art/cars.py): the body as
// one mesh (child "Body") and the four wheels where the car physics puts them, each one mesh
// ("Wheel") shared by all four. Every part takes its colour from a small palette texture (the
// trim in the shape's colour, the rest in the model's), and the paint is the draw's colour, so
// the cars of one model draw in one batch whatever their paint. A driven car has its brake and
// reverse lamps apart ("Brake Lamps", "Reverse Lamps"), for the game to switch.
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
                                          float groundY, bool switchedLampsApart);

// Where the car physics puts a wheel's centre at rest, on the ground frame of the car.
glm::vec3 carWheelPlace(const CarShape& shape, int wheel);  // FL, FR, RL, RR

}  // namespace kb
