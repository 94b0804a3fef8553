#include "engine/navigation/TileCacheSupport.h"

#include <cstring>
#include <string>

#include <DetourAlloc.h>

#include "engine/core/Log.h"

namespace engine {

dtStatus PassThroughCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                         const int maxCompressedSize, int* compressedSize) {
  if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, std::size_t(bufferSize));
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus PassThroughCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                           unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
  if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, std::size_t(compressedSize));
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

bool NavLinkStartsIn(const NavLinkDesc& l, const float* bmin, const float* bmax) {
  return !(l.start.x < bmin[0] || l.start.x > bmax[0] || l.start.z < bmin[2] || l.start.z > bmax[2]);
}

std::uint8_t NavTileProcess::AreaOf(NavLinkKind kind) {
  return kind == NavLinkKind::Jump ? kNavAreaJump : kNavAreaLadder;
}

std::uint16_t NavTileProcess::FlagsOf(const NavLinkDesc& link) {
  return std::uint16_t(kNavFlagLink | (link.enabled ? 0 : kNavFlagDisabled));
}

void NavTileProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    if (polyAreas[i] == kNavAreaCrouch)
      polyFlags[i] = kNavFlagCrouch;
    else if (polyAreas[i] != kNavAreaNone)
      polyFlags[i] = kNavFlagWalk;
  }

  verts_.clear();
  rads_.clear();
  dirs_.clear();
  areas_.clear();
  flags_.clear();
  ids_.clear();
  for (const NavLinkDesc& l : links) {
    if (!NavLinkStartsIn(l, params->bmin, params->bmax)) continue;
    verts_.insert(verts_.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
    rads_.push_back(l.radius);
    dirs_.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
    areas_.push_back(AreaOf(l.kind));
    flags_.push_back(FlagsOf(l));
    ids_.push_back(l.id);
  }
  params->offMeshConCount = int(rads_.size());
  params->offMeshConVerts = verts_.data();
  params->offMeshConRad = rads_.data();
  params->offMeshConDir = dirs_.data();
  params->offMeshConAreas = areas_.data();
  params->offMeshConFlags = flags_.data();
  params->offMeshConUserID = ids_.data();
  if (record) {
    unsigned char* data = nullptr;
    int size = 0;
    if (dtCreateNavMeshData(params, &data, &size) && data) {
      record->push_back({params->tileX, params->tileY, params->tileLayer,
                         NavLinksKey(links, params->bmin, params->bmax),
                         std::vector<unsigned char>(data, data + size)});
      dtFree(data);
    }
  }
}

void RecastLogContext::doLog(const rcLogCategory category, const char* msg, const int len) {
  std::string text(msg, std::size_t(len > 0 ? len : 0));
  if (category == RC_LOG_ERROR)
    Log::Error("Navigation", text);
  else if (category == RC_LOG_WARNING)
    Log::Warning("Navigation", text);
  else
    Log::Debug("Navigation", text);
}

}  // namespace engine
