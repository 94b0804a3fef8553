#pragma once
// Values shared by the navigation module: area ids and polygon flags written
// into the mesh, the kinds of off-mesh links, a computed path and the debug
// line type the renderer draws.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// Area ids of mesh polygons (Detour keeps six bits). Walk is the tile
// cache's own walkable id, so untouched cells keep it.
enum NavArea : std::uint8_t {
  kNavAreaNone = 0,
  kNavAreaCrouch = 1,  // clearance below the standing height: crawl through
  kNavAreaLadder = 2,
  kNavAreaJump = 3,
  kNavAreaWalk = 63,
};

// Polygon flags the query filters test.
enum NavPolyFlag : std::uint16_t {
  kNavFlagWalk = 1 << 0,
  kNavFlagCrouch = 1 << 1,
  kNavFlagLink = 1 << 2,
  kNavFlagDisabled = 1 << 15,  // a switched-off link
};

enum class NavLinkKind { Ladder, Jump };

const char* NavLinkKindName(NavLinkKind kind);
// "ladder" or "jump" (any case); false for anything else.
bool ParseNavLinkKind(std::string_view text, NavLinkKind& out);

// An off-mesh link as the mesh stores it. id is 1-based and stable for one build.
struct NavLinkDesc {
  Vec3 start{0};
  Vec3 end{0};
  float radius = 0.5f;  // how far from the mesh each end may lie
  bool bidirectional = true;
  NavLinkKind kind = NavLinkKind::Ladder;
  bool enabled = true;
  unsigned id = 0;
};

// A planned path. `found`: there is something to follow (always complete
// unless partial paths were allowed); `partial`: it stops at the reachable
// point nearest the destination.
struct NavPath {
  bool found = false;
  bool partial = false;
  Vec3 requested{0};          // the destination as asked
  Vec3 start{0};              // the start on the mesh
  Vec3 end{0};                // the destination resolved onto the mesh
  std::vector<Vec3> corners;  // straight path from start to end
  std::vector<dtPolyRef> polys;
  int linkCount = 0;  // off-mesh links along the way
  std::string error;  // why there is no path

  float Length() const;
};

struct NavDebugLine {
  Vec3 a{0};
  Vec3 b{0};
  Color c;
};

}  // namespace engine
