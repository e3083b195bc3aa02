// Navigation meshes baked ahead of time: a file per mesh, named for the fingerprint of the
// geometry and settings it was built from, holding Detour's packed tile and the scene files it
// came from with a hash of each, so a check can tell a bake that no longer matches its scenes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kb {

struct NavGeometry;
struct NavBuildSettings;

struct BakedNavMesh {
  std::uint64_t fingerprint = 0;
  // Scene files (relative to the scene directory) and the hash of each when it was baked.
  std::vector<std::pair<std::string, std::uint64_t>> sources;
  std::vector<unsigned char> tile;  // Detour's packed tile data
};

// Changes whenever a triangle, a vertex or a build setting does.
std::uint64_t navFingerprint(const NavGeometry& geometry, const NavBuildSettings& settings);
// FNV-1a of a file's bytes; nullopt when it cannot be read.
std::optional<std::uint64_t> fileHash(const std::filesystem::path& file);
// "0123456789abcdef.nav"
std::string bakedNavFileName(std::uint64_t fingerprint);

bool writeBakedNavMesh(const std::filesystem::path& file, const BakedNavMesh& mesh,
                       std::string& error);
// Nullopt, with the reason in `error`, for a file that is missing, cut short or not a bake.
std::optional<BakedNavMesh> readBakedNavMesh(const std::filesystem::path& file, std::string& error);

struct BakeCheck {
  std::string error;    // the file cannot be used at all
  std::string warning;  // it can, but its scenes changed since (the mesh is built at load)
};
// Checks a baked file: readable, a Detour tile Detour accepts, and made from the scene files
// (under `sceneDir`) as they are now.
BakeCheck checkBakedNavMesh(const std::filesystem::path& file,
                            const std::filesystem::path& sceneDir);

}  // namespace kb
