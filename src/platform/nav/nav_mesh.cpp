/*
 * Turns triangles into a single Detour tile and answers nearest-point queries on it. build runs
 * Recast's stages in order, each fed by the one before: height field, compact field with regions,
 * contours, polygons and detail mesh, which are then packed into one block of bytes. load starts
 * from such a block instead. Both first drop the old mesh and end in adopt, which creates the mesh
 * and its query together, so the object holds both or neither.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/nav/nav_geometry.h"

namespace kb {

namespace {

// Recast's intermediate products, freed however the build ends.
struct RecastParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  // Recast's free functions accept null, so an early return from any stage of build frees just
  // what was allocated by then.
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

constexpr unsigned short kWalkFlag = 1;

}  // namespace

// Detour objects come from Detour's own allocator and have to go back through its free functions,
// not through delete.
void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
  dtFreeNavMesh(m);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
  dtFreeNavMeshQuery(q);
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& s, std::string& error) {
  // The query goes first because it points into the mesh.
  query_.reset();
  mesh_.reset();
  tile_.clear();
  if (geometry.empty()) {
    error = "no static colliders to walk on";
    return false;
  }
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes are rounded against the agent: height and radius up, climb down, so the grid never lets
  // it through a gap too small or up a step too high. A climb of 0.45 with cells of 0.1 gives 4
  // cells, or 0.4.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // The region settings are side lengths in cells, squared into areas: 8 becomes 64 cells and 20
  // becomes 400.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  // Detour stores no more than six vertices per polygon and refuses a larger count when packing.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  const glm::vec3 lo = geometry.boundsMin, hi = geometry.boundsMax;
  cfg.bmin[0] = lo.x, cfg.bmin[1] = lo.y, cfg.bmin[2] = lo.z;
  cfg.bmax[0] = hi.x, cfg.bmax[1] = hi.y, cfg.bmax[2] = hi.z;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The cap limits the memory for one tile. With cells of 0.3, 4000 by 4000 cells, about 1200 by
  // 1200 units, still passes.
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long>(cfg.width) * cfg.height > 16'000'000L) {
    error = "the walkable area is empty or too large for one tile";
    return false;
  }

  rcContext ctx(false);
  RecastParts p;
  p.solid = rcAllocHeightfield();
  if (!p.solid || !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return false;
  }
  const int nt = geometry.triangleCount();
  // Zero means not walkable, and the marking step only sets triangles that are flat enough. Steep
  // ones keep 0 but are still rasterised, so they stand as obstacles.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(),
                          geometry.vertexCount(), geometry.triangles.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), geometry.vertexCount(),
                            geometry.triangles.data(), areas.data(), nt, *p.solid,
                            cfg.walkableClimb)) {
    error = "the colliders could not be rasterised";
    return false;
  }
  // The first filter makes low steps walkable, and the next two take away ledges and spots without
  // headroom. All three must run before the compact field is built, since it keeps only walkable
  // spans.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

  p.chf = rcAllocCompactHeightfield();
  // The order matters: erosion pulls the area back from walls by the agent's radius, and the
  // regions are grown from the distance field. The 0 is the border size, as no neighbouring tile
  // has to be matched.
  if (!p.chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf) ||
      !rcBuildDistanceField(&ctx, *p.chf) ||
      !rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "the walkable regions could not be built";
    return false;
  }
  p.contours = rcAllocContourSet();
  if (!p.contours ||
      !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours)) {
    error = "the region outlines could not be built";
    return false;
  }
  p.pmesh = rcAllocPolyMesh();
  if (!p.pmesh || !rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.pmesh)) {
    error = "the polygons could not be built";
    return false;
  }
  p.dmesh = rcAllocPolyMeshDetail();
  // Heights are sampled from the compact field again, so it has to live until this step.
  if (!p.dmesh || !rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *p.dmesh)) {
    error = "the detail mesh could not be built";
    return false;
  }
  // Tested here to give a clear reason; packing would also refuse a mesh without polygons, but
  // with a misleading message.
  if (p.pmesh->npolys == 0) {
    error = "nothing is walkable";
    return false;
  }
  // Detour's default filter passes only polygons with at least one flag bit set, so without this
  // step no query would find anything.
  for (int i = 0; i < p.pmesh->npolys; ++i)
    p.pmesh->flags[i] = p.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = p.pmesh->verts;
  params.vertCount = p.pmesh->nverts;
  params.polys = p.pmesh->polys;
  params.polyAreas = p.pmesh->areas;
  params.polyFlags = p.pmesh->flags;
  params.polyCount = p.pmesh->npolys;
  params.nvp = p.pmesh->nvp;
  params.detailMeshes = p.dmesh->meshes;
  params.detailVerts = p.dmesh->verts;
  params.detailVertsCount = p.dmesh->nverts;
  params.detailTris = p.dmesh->tris;
  params.detailTriCount = p.dmesh->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  // Polygon vertices are stored as cell offsets from the polygon mesh's own minimum, so its bounds
  // are used rather than those of the input.
  std::memcpy(params.bmin, p.pmesh->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, p.pmesh->bmax, sizeof(params.bmax));
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "the navigation data could not be packed (too many vertices for one tile?)";
    return false;
  }
  return adopt(data, size, error);
}

bool NavMesh::load(const std::vector<unsigned char>& tile, std::string& error) {
  query_.reset();
  mesh_.reset();
  tile_.clear();
  const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data());
  // The size is tested first, so the header is read only when all of it is there.
  if (tile.size() < sizeof(dtMeshHeader) || header->magic != DT_NAVMESH_MAGIC ||
      header->version != DT_NAVMESH_VERSION) {
    error = "holds no navigation tile of this version";
    return false;
  }
  // The mesh will free its tile with dtFree, so it needs a copy from Detour's allocator and cannot
  // use the caller's vector.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  if (!data) {
    error = "out of memory for the navigation tile";
    return false;
  }
  std::memcpy(data, tile.data(), tile.size());
  return adopt(data, static_cast<int>(tile.size()), error);
}

bool NavMesh::adopt(unsigned char* data, int size, std::string& error) {
  // Copied before init, which writes polygon links into the data; the kept bytes stay as they were
  // packed.
  tile_.assign(data, data + size);
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    // init takes over the data only when it succeeds, so a failure leaves it to be freed here. In
    // the query failure below the mesh already owns it and frees it on destruction.
    dtFree(data);
    tile_.clear();
    error = "the navigation mesh could not be set up";
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  // 2048 is the size of the node pool, which limits how far one path search can spread.
  if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) {
    tile_.clear();
    error = "the navigation query could not be set up";
    return false;
  }
  mesh_ = std::move(mesh);
  query_ = std::move(query);
  return true;
}

int NavMesh::polygonCount() const {
  if (!mesh_) return 0;
  const dtNavMesh& m = *mesh_;
  int n = 0;
  // Tile slots can be empty, which shows as a null header.
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

std::optional<glm::vec3> NavMesh::nearestPoint(glm::vec3 p, glm::vec3 reach) const {
  if (!query_) return std::nullopt;
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float out[3];
  // A search that finds nothing still succeeds but leaves ref at 0, so both have to be tested.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, &reach.x, &filter, &ref, out)) || ref == 0)
    return std::nullopt;
  return glm::vec3(out[0], out[1], out[2]);
}

}  // namespace kb
