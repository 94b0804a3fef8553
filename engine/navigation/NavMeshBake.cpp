/*
 * Writes a baked navigation mesh to one binary file, reads it back, and computes the keys that
 * tell whether its input has changed. The file runs from magic, version and key through bounds,
 * tile counts, layers, links key and tiles to a closing checksum; writer and reader must keep the
 * same field order. Values are stored as raw memory, so the byte order is the machine's own. A
 * read checks the checksum first and hands over its result after the last field fits.
 */
#include "engine/navigation/NavMeshBake.h"

#include <DetourNavMesh.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/navigation/TileCacheSupport.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'V', 'N', 'A', 'V', 'B', 'A', 'K', 'E'};
// 2: the tiles made from the layers, and a checksum read a word at a time.
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kMaxLayers = 1u << 20;

// FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
struct Fnv {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
  }
  // Widened to 64 bits, so the hash does not depend on the width of the caller's type.
  void Int(std::int64_t v) { Bytes(&v, sizeof v); }
  // Rounding hides float noise: 1.2344 and 1.2341 both hash as 1234. Non-finite values count as 0,
  // because llround has no defined result for them.
  void Millimetres(float v) { Int(std::isfinite(v) ? std::llround(double(v) * 1000.0) : 0); }
  void Point(const Vec3& p) {
    Millimetres(p.x);
    Millimetres(p.y);
    Millimetres(p.z);
  }
};

// FNV-1a's step over 64-bit words: the byte-at-a-time form cost a load of the
// neighbourhood more than a millisecond on a file of a megabyte.
std::uint64_t Checksum(const unsigned char* p, std::size_t n) {
  // Mixing in the length separates inputs that differ just in size.
  std::uint64_t h = 0xcbf29ce484222325ull ^ n;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
    // Multiplying carries changes upwards only; the shift brings the high bits back down.
    h ^= h >> 29;
  }
  // Takes the last 0 to 7 bytes: 19 bytes are two words and three single steps.
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

class Writer {
 public:
  std::vector<unsigned char> bytes;
  // Copies the value's bytes as they lie in memory. Callers cast counts and coordinates to
  // fixed-width types, so their size in the file is settled.
  template <typename T>
  void Put(const T& v) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    bytes.insert(bytes.end(), b, b + sizeof v);
  }
};

class Reader {
 public:
  // Keeps a reference to the bytes, which must outlive the reader. `end` lets the caller leave the
  // trailing checksum out.
  Reader(const std::vector<unsigned char>& b, std::size_t end) : bytes_(b), end_(end) {}
  template <typename T>
  bool Get(T& v) {
    if (end_ - pos_ < sizeof v) return false;
    std::memcpy(&v, bytes_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    return true;
  }
  bool Take(std::size_t n, std::vector<unsigned char>& out) {
    // pos_ does not pass end_, so this subtraction cannot wrap, whereas pos_ + n could with a
    // large n. It also refuses an oversized length before memory is allocated.
    if (end_ - pos_ < n) return false;
    out.assign(bytes_.begin() + std::ptrdiff_t(pos_), bytes_.begin() + std::ptrdiff_t(pos_ + n));
    pos_ += n;
    return true;
  }
  bool done() const { return pos_ == end_; }

 private:
  const std::vector<unsigned char>& bytes_;
  std::size_t end_;
  std::size_t pos_ = 0;
};

// Detour's own header says which tile it is; one that disagrees with its
// entry is damage.
bool TileNamesItself(const NavBakedTile& t) {
  dtMeshHeader h;
  if (t.data.size() < sizeof h) return false;
  std::memcpy(&h, t.data.data(), sizeof h);
  // Detour's second tile axis is called y; it is z here.
  return h.magic == DT_NAVMESH_MAGIC && h.x == t.x && h.y == t.z && h.layer == t.layer;
}

}  // namespace

// Covers settings, triangles and solids in the order they were added, so the same geometry in
// another order gives another key. Links are left out and have NavLinksKey.
std::uint64_t NavBakeKey(const NavMeshSettings& s, const NavInputGeometry& g) {
  Fnv f;
  for (float v : {s.agentRadius, s.agentHeight, s.standingHeight, s.agentClimb, s.maxSlope, s.cellSize, s.cellHeight,
                  s.maxSimplificationError})
    f.Millimetres(v);
  f.Int(s.tileSize);
  f.Int(s.maxLayersPerTile);
  const std::vector<float>& v = g.vertices();
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) f.Point({v[i], v[i + 1], v[i + 2]});
  for (int t : g.triangles()) f.Int(t);
  for (const NavInputGeometry::Solid& solid : g.solids()) {
    f.Point(solid.center);
    f.Point(solid.halfExtents);
    for (int c = 0; c < 4; ++c) f.Point(Vec3(solid.toLocal[c]));
  }
  return f.h;
}

// With bounds, just the links starting inside them count, so a change to a link elsewhere leaves
// this key alone. Without bounds all links are hashed.
std::uint64_t NavLinksKey(const std::vector<NavLinkDesc>& links, const float* bmin, const float* bmax) {
  Fnv f;
  for (const NavLinkDesc& l : links) {
    if (bmin && bmax && !NavLinkStartsIn(l, bmin, bmax)) continue;
    // Hashed bit for bit, unlike the rounded geometry: the smallest move of a link changes the
    // key.
    for (float v : {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z, l.radius}) f.Bytes(&v, sizeof v);
    f.Int(l.bidirectional);
    f.Int(int(l.kind));
    f.Int(l.enabled);
    f.Int(l.id);
  }
  return f.h;
}

bool WriteNavMeshBake(const std::string& path, const NavMeshBake& bake, std::string& error) {
  Writer w;
  w.Put(kMagic);
  w.Put(kVersion);
  w.Put(bake.key);
  for (float c :
       {bake.boundsMin.x, bake.boundsMin.y, bake.boundsMin.z, bake.boundsMax.x, bake.boundsMax.y, bake.boundsMax.z})
    w.Put(c);
  w.Put(std::int32_t(bake.tilesX));
  w.Put(std::int32_t(bake.tilesZ));
  w.Put(std::uint32_t(bake.layers.size()));
  for (const auto& layer : bake.layers) {
    w.Put(std::uint32_t(layer.size()));
    w.bytes.insert(w.bytes.end(), layer.begin(), layer.end());
  }
  w.Put(bake.linksKey);
  w.Put(std::uint32_t(bake.tiles.size()));
  for (const NavBakedTile& t : bake.tiles) {
    w.Put(std::int32_t(t.x));
    w.Put(std::int32_t(t.z));
    w.Put(std::int32_t(t.layer));
    w.Put(t.links);
    w.Put(std::uint32_t(t.data.size()));
    w.bytes.insert(w.bytes.end(), t.data.begin(), t.data.end());
  }
  w.Put(Checksum(w.bytes.data(), w.bytes.size()));

  std::error_code ec;
  const std::filesystem::path target(path);
  // An error here is not reported at once; it surfaces when the temporary file cannot be written.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Written beside and renamed over, so a reader never sees half a file.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(w.bytes.data()), std::streamsize(w.bytes.size()));
    // Flushing brings out a write error, such as a full disk, before the old file is replaced. The
    // enclosing block then closes the stream, since Windows will not rename an open file.
    if (!out.flush()) {
      error = "cannot write " + temp;
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    error = "cannot rename " + temp + ": " + ec.message();
    return false;
  }
  return true;
}

bool ReadNavMeshBake(const std::string& path, NavMeshBake& bake, std::string& error) {
  // Emptied first and filled on the last step, so a failed read leaves an empty bake.
  bake = {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "there is no baked mesh";
    return false;
  }
  // Read whole in one go: a character at a time costs a load more than the checksum.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0);
  std::vector<unsigned char> bytes(size > 0 ? std::size_t(size) : 0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) bytes.clear();
  std::uint64_t stored = 0;
  // The length test comes first: it keeps memcmp within the data and the subtraction below from
  // wrapping.
  if (bytes.size() < sizeof kMagic + sizeof stored || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "it is not a baked navigation mesh";
    return false;
  }
  const std::size_t body = bytes.size() - sizeof stored;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  if (Checksum(bytes.data(), body) != stored) {
    error = "it is damaged (its checksum does not match)";
    return false;
  }
  Reader r(bytes, body);
  char magic[sizeof kMagic];
  std::uint32_t version = 0, count = 0;
  std::int32_t tilesX = 0, tilesZ = 0;
  float b[6];
  NavMeshBake out;
  bool ok = r.Get(magic) && r.Get(version);
  // Tested before the remaining fields, whose layout depends on the version.
  if (ok && version != kVersion) {
    error = Str("it is of version ", version, ", not ", kVersion);
    return false;
  }
  ok = ok && r.Get(out.key);
  // Once ok is false, && skips the remaining reads, so the first failure carries through to the
  // check at the end.
  for (float& c : b) ok = ok && r.Get(c);
  ok = ok && r.Get(tilesX) && r.Get(tilesZ) && r.Get(count) && tilesX > 0 && tilesZ > 0 && count <= kMaxLayers;
  for (std::uint32_t i = 0; ok && i < count; ++i) {
    std::uint32_t size = 0;
    std::vector<unsigned char> layer;
    // A layer shorter than its own header could not be interpreted, so it counts as damage.
    ok = r.Get(size) && size >= sizeof(dtTileCacheLayerHeader) && r.Take(size, layer);
    if (ok) out.layers.push_back(std::move(layer));
  }
  std::uint32_t tileCount = 0;
  ok = ok && r.Get(out.linksKey) && r.Get(tileCount) && tileCount <= kMaxLayers;
  for (std::uint32_t i = 0; ok && i < tileCount; ++i) {
    NavBakedTile t;
    std::int32_t x = 0, z = 0, layer = 0;
    std::uint32_t size = 0;
    ok = r.Get(x) && r.Get(z) && r.Get(layer) && r.Get(t.links) && r.Get(size) && r.Take(size, t.data);
    t.x = x;
    t.z = z;
    t.layer = layer;
    // An entry without data is allowed; one with data must match its header.
    ok = ok && (t.data.empty() || TileNamesItself(t));
    if (ok) out.tiles.push_back(std::move(t));
  }
  // Bytes left over are damage as well, not just bytes lacking.
  if (!ok || !r.done()) {
    error = "it is damaged (its contents do not add up)";
    return false;
  }
  out.boundsMin = {b[0], b[1], b[2]};
  out.boundsMax = {b[3], b[4], b[5]};
  out.tilesX = tilesX;
  out.tilesZ = tilesZ;
  bake = std::move(out);
  return true;
}

}  // namespace engine
