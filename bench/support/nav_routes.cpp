/*
 * Finds routes by drawing random pairs of points and rejecting the unsuitable ones, with the cheap
 * distance tests ahead of the path search. A pair that survives has its corridor recorded and its
 * walk measured, and the summary figures are worked out at the end. The random generator is shared
 * by the whole file and reseeded on each call, so calls must not overlap.
 */
#include "support/nav_routes.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <random>
#include <set>

#include "platform/nav/nav_mesh.h"

namespace kb::bench {
namespace {

std::mt19937 gRandom;  // Detour asks for a plain function
float nextRandom() {
  // Detour expects values from 0 up to but not including 1, and the 0.999 bound keeps rounding
  // away from 1.
  return std::uniform_real_distribution<float>(0.0f, 0.999f)(gRandom);
}

constexpr int kMaxPolygons = 256;

}  // namespace

Routes distinctRoutes(const NavMesh& mesh, int count, float minLength, float spacing,
                      std::uint32_t seed) {
  Routes out;
  dtNavMeshQuery* query = mesh.query();
  if (!mesh.ready() || !query) return out;
  gRandom.seed(seed);
  const dtQueryFilter filter;
  std::set<std::vector<dtPolyRef>> corridors;
  dtPolyRef path[kMaxPolygons];
  float straight[kMaxPolygons * 3];
  // The cap of 200 draws per wanted route ends the search on a crowded mesh: 50 routes give up
  // after 10000 attempts.
  for (int attempt = 0; attempt < count * 200 && static_cast<int>(out.routes.size()) < count;
       ++attempt) {
    dtPolyRef fromRef = 0, toRef = 0;
    glm::vec3 from, to;
    if (dtStatusFailed(query->findRandomPoint(&filter, nextRandom, &fromRef, &from.x)) ||
        dtStatusFailed(query->findRandomPoint(&filter, nextRandom, &toRef, &to.x)))
      continue;
    // The straight line is a lower bound on the walk, so a winding route between close ends is
    // dropped too.
    if (glm::distance(from, to) < minLength) continue;
    // Starts are compared with starts and ends with ends; a start may lie beside another route's
    // end.
    const bool crowded = std::any_of(out.routes.begin(), out.routes.end(), [&](const Route& r) {
      return glm::distance(r.from, from) < spacing || glm::distance(r.to, to) < spacing;
    });
    if (crowded) continue;
    int polygons = 0;
    const dtStatus found =
        query->findPath(fromRef, toRef, &from.x, &to.x, &filter, path, &polygons, kMaxPolygons);
    // Only whole paths: a partial one ends short of `to`, on another island of the mesh.
    if (dtStatusFailed(found) || (found & DT_PARTIAL_RESULT) || polygons == 0 ||
        path[polygons - 1] != toRef)
      continue;
    // The whole polygon sequence is compared, so routes may still share some polygons.
    if (!corridors.insert(std::vector<dtPolyRef>(path, path + polygons)).second) continue;
    int points = 0;
    query->findStraightPath(&from.x, &to.x, path, polygons, straight, nullptr, nullptr, &points,
                            kMaxPolygons);
    float length = 0;
    for (int i = 1; i < points; ++i)
      length +=
          glm::distance(glm::vec3(straight[3 * i - 3], straight[3 * i - 2], straight[3 * i - 1]),
                        glm::vec3(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]));
    out.routes.push_back({from, to, length, polygons});
  }
  out.distinctCorridors = static_cast<int>(corridors.size());
  if (!out.routes.empty()) {
    out.shortest = out.longest = out.routes[0].length;
    for (const Route& r : out.routes) {
      out.shortest = std::min(out.shortest, r.length);
      out.longest = std::max(out.longest, r.length);
      out.mean += r.length / static_cast<float>(out.routes.size());
    }
  }
  return out;
}

}  // namespace kb::bench
