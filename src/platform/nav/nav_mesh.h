// A navigation mesh built with Recast from triangles, held as a Detour mesh with a query object
// for nearest-point look-ups.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace kb {

struct NavGeometry;

struct NavBuildSettings {
  float cellSize = 0.3f;
  float cellHeight = 0.1f;
  float agentHeight = 1.8f;
  float agentRadius = 0.3f;
  float agentMaxClimb = 0.45f;
  float agentMaxSlope = 45.0f;
  float maxEdgeLength = 12.0f;
  float regionMinSize = 8.0f;
  float regionMergeSize = 20.0f;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the mesh; on failure keeps none and says why in `error`.
  bool build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);
  // Replaces the mesh with a packed tile kept from an earlier build; on failure keeps none.
  bool load(const std::vector<unsigned char>& tile, std::string& error);
  // The packed tile of the mesh held (empty without one), for baking it into a file.
  const std::vector<unsigned char>& tile() const { return tile_; }
  bool ready() const { return mesh_ != nullptr; }
  int polygonCount() const;

  dtNavMesh* detourMesh() const { return mesh_.get(); }
  dtNavMeshQuery* query() const { return query_.get(); }

  // The nearest point on the mesh within `reach` (half extents of the search box), if any.
  std::optional<glm::vec3> nearestPoint(glm::vec3 p, glm::vec3 reach = {2.0f, 4.0f, 2.0f}) const;

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  // Takes ownership of Detour-allocated tile data.
  bool adopt(unsigned char* data, int size, std::string& error);

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::vector<unsigned char> tile_;
};

}  // namespace kb
