#pragma once
// The pieces the tile cache asks its user for: a compressor for the stored
// layers (a plain copy: the layers are small and memory is not short), the
// step that gives each rebuilt tile its polygon flags and off-mesh links,
// and a Recast context whose messages reach our log.

#include <vector>

#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavTypes.h"

namespace engine {

class PassThroughCompressor final : public dtTileCacheCompressor {
 public:
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override;
};

// Whether a tile within these bounds holds the link: Detour keeps a link in
// the tile holding its start; others need not see it.
bool NavLinkStartsIn(const NavLinkDesc& link, const float* boundsMin, const float* boundsMax);

// Runs for every tile the cache (re)builds, so links and their switches
// survive the rebuilds a cut causes.
class NavTileProcess final : public dtTileCacheMeshProcess {
 public:
  std::vector<NavLinkDesc> links;
  // When set (baking), each tile made is also kept here, as Detour makes it
  // from these same parameters right after this step.
  std::vector<NavBakedTile>* record = nullptr;

  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;

  static std::uint8_t AreaOf(NavLinkKind kind);
  static std::uint16_t FlagsOf(const NavLinkDesc& link);

 private:
  // Arrays handed to Detour; they must live until the tile is made.
  std::vector<float> verts_;
  std::vector<float> rads_;
  std::vector<unsigned char> dirs_;
  std::vector<unsigned char> areas_;
  std::vector<unsigned short> flags_;
  std::vector<unsigned int> ids_;
};

class RecastLogContext final : public rcContext {
 public:
  RecastLogContext() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override;
};

}  // namespace engine
