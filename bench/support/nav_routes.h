// Walks for a crowd: each walker its own route through a level's navigation mesh, between two
// points drawn at random on it (seeded, so every run walks the same routes).
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace kb {

class NavMesh;

namespace bench {

struct Route {
  glm::vec3 from{0}, to{0};
  float length = 0;  // along the path the mesh gives, metres
  int polygons = 0;  // in its corridor
};

struct Routes {
  std::vector<Route> routes;
  int distinctCorridors = 0;  // routes whose polygon corridors differ from every other's
  float shortest = 0, longest = 0, mean = 0;
};

// `count` routes of at least `minLength` metres whose ends are connected on the mesh; no two
// walkers start within `spacing` metres of each other, and no two routes share their corridor.
// Fewer routes when the mesh has not room for them (the figure shows it).
Routes distinctRoutes(const NavMesh& mesh, int count, float minLength, float spacing,
                      std::uint32_t seed);

}  // namespace bench
}  // namespace kb
