/*
 * Stores a built navigation tile in a binary file and reads it back with every length checked
 * before use. The fingerprint of geometry and settings is both written in the header and turned
 * into the file name, while each source scene is recorded with its own hash. The check reads the
 * file, compares its name with the fingerprint inside, loads the tile into a temporary mesh and
 * only then compares the scene hashes. The first three can give an error, the last only a warning.
 */
#include "platform/nav/nav_bake.h"

#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"

namespace kb {

namespace {

// File layout, host byte order (little-endian on every machine we ship to):
//   "KBNAVMSH", u32 version, u64 fingerprint, u32 source count,
//   per source: u32 name length, name bytes, u64 hash; then u32 tile size, tile bytes.
constexpr char kMagic[8] = {'K', 'B', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kVersion = 1;
// These limits bound what the reader accepts from a length field: a tile of 64 MiB, 64 sources and
// names of 1024 bytes.
constexpr std::uint32_t kMaxTile = 64u << 20;
constexpr std::uint32_t kMaxSources = 64;
constexpr std::uint32_t kMaxName = 1024;

struct Fnv {
  // Both constants feed every file name and stored hash, so changing either makes existing bakes
  // stop matching.
  std::uint64_t h = 1469598103934665603ull;
  void add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
};

template <class T>
void put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads from a byte buffer, refusing to run past its end.
struct Reader {
  const std::string& bytes;
  std::size_t at = 0;
  bool take(void* out, std::size_t n) {
    // Since `at` never passes the size, the subtraction cannot wrap, while `at + n` could for a
    // huge n. With 10 bytes and at = 8, a request for 4 is refused because only 2 are left, and
    // `at` stays put.
    if (n > bytes.size() - at) return false;
    std::memcpy(out, bytes.data() + at, n);
    at += n;
    return true;
  }
  template <class T>
  bool get(T& v) {
    return take(&v, sizeof v);
  }
};

}  // namespace

// Hashes the raw bytes in array order, so the same triangles gathered in another order give
// another fingerprint.
std::uint64_t navFingerprint(const NavGeometry& geometry, const NavBuildSettings& settings) {
  Fnv f;
  f.add(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
  f.add(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
  // A new build setting has to be added to this list, or meshes built with different values of it
  // would share a fingerprint.
  const float s[] = {settings.cellSize,      settings.cellHeight,    settings.agentHeight,
                     settings.agentRadius,   settings.agentMaxClimb, settings.agentMaxSlope,
                     settings.maxEdgeLength, settings.regionMinSize, settings.regionMergeSize};
  f.add(s, sizeof s);
  return f.h;
}

std::optional<std::uint64_t> fileHash(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Fnv f;
  char buf[8192];
  // The last, shorter read fails but still reports its bytes through gcount, so it is hashed too.
  // A file of 10000 bytes gives 8192, then 1808, then 0, which ends the loop.
  while (in.read(buf, sizeof buf) || in.gcount() > 0)
    f.add(buf, static_cast<std::size_t>(in.gcount()));
  return f.h;
}

std::string bakedNavFileName(std::uint64_t fingerprint) {
  char name[32];
  // Padding to 16 digits keeps all names the same length: fingerprint 255 becomes
  // 00000000000000ff.nav.
  std::snprintf(name, sizeof name, "%016llx.nav", static_cast<unsigned long long>(fingerprint));
  return name;
}

bool writeBakedNavMesh(const std::filesystem::path& file, const BakedNavMesh& mesh,
                       std::string& error) {
  std::string out(kMagic, sizeof kMagic);
  put(out, kVersion);
  put(out, mesh.fingerprint);
  put(out, static_cast<std::uint32_t>(mesh.sources.size()));
  for (const auto& [name, hash] : mesh.sources) {
    put(out, static_cast<std::uint32_t>(name.size()));
    out += name;
    put(out, hash);
  }
  put(out, static_cast<std::uint32_t>(mesh.tile.size()));
  out.append(reinterpret_cast<const char*>(mesh.tile.data()), mesh.tile.size());
  std::error_code ec;
  // The error code is not looked at here; a directory that could not be made shows up as a failed
  // open below.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f || !f.write(out.data(), static_cast<std::streamsize>(out.size()))) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

std::optional<BakedNavMesh> readBakedNavMesh(const std::filesystem::path& file,
                                             std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader r{bytes};
  char magic[sizeof kMagic];
  std::uint32_t version = 0, sources = 0, tile = 0;
  BakedNavMesh m;
  if (!r.take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
    error = "is not a baked navigation mesh";
    return std::nullopt;
  }
  // A version that was read but differs gets its own message. If the read fails, version stays 0
  // and the next test reports a damaged header.
  if (r.get(version) && version != kVersion) {
    error = "is a baked navigation mesh of another version";
    return std::nullopt;
  }
  if (version != kVersion || !r.get(m.fingerprint) || !r.get(sources) || sources > kMaxSources) {
    error = "is cut short or damaged (its header)";
    return std::nullopt;
  }
  for (std::uint32_t i = 0; i < sources; ++i) {
    std::uint32_t n = 0;
    std::uint64_t hash = 0;
    std::string name;
    // The length is tested before the resize, so a damaged value cannot ask for gigabytes.
    if (!r.get(n) || n > kMaxName) break;
    name.resize(n);
    if (!r.take(name.data(), n) || !r.get(hash)) break;
    m.sources.emplace_back(std::move(name), hash);
  }
  // A break in the loop leaves fewer sources than announced, which is caught here. The tile must
  // fill the rest of the file exactly, so trailing bytes are refused as well as missing ones.
  if (m.sources.size() != sources || !r.get(tile) || tile > kMaxTile ||
      tile != bytes.size() - r.at || tile < sizeof(dtMeshHeader)) {
    error = "is cut short or damaged (its list of scenes or its tile)";
    return std::nullopt;
  }
  m.tile.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at), bytes.end());
  return m;
}

BakeCheck checkBakedNavMesh(const std::filesystem::path& file,
                            const std::filesystem::path& sceneDir) {
  BakeCheck c;
  const std::string where = file.string() + ": ";
  std::string why;
  const auto m = readBakedNavMesh(file, why);
  if (!m) {
    c.error = where + why;
    return c;
  }
  if (file.filename() != bakedNavFileName(m->fingerprint)) {
    c.error =
        where + "is named for another mesh (expected " + bakedNavFileName(m->fingerprint) + ")";
    return c;
  }
  NavMesh mesh;
  if (!mesh.load(m->tile, why)) {
    c.error = where + why;
    return c;
  }
  // Stops at the first source that is gone or changed, so one warning stands for the whole list.
  for (const auto& [name, hash] : m->sources) {
    const auto now = fileHash(sceneDir / name);
    if (!now) {
      c.warning = where + "was baked from " + name + ", which is gone";
      break;
    }
    if (*now != hash) {
      c.warning = where + "was baked from an older " + name +
                  " (if its colliders changed, the mesh is built at load until baked again)";
      break;
    }
  }
  return c;
}

}  // namespace kb
