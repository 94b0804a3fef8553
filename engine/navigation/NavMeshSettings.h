#pragma once
// How a navigation mesh is voxelised. The agent sizes are the antagonist's
// capsule: the mesh keeps every passage he fits through crouched (0.4 m), and
// marks cells with less room than his standing height (1.55 m) as the crouch
// area, so the crawl passages stay walkable and are known as such.

#include <string>

namespace engine {

struct NavMeshSettings {
  float agentRadius = 0.3f;
  float agentHeight = 0.4f;      // the crouching height: the lowest passage kept
  float standingHeight = 1.55f;  // less clearance than this is the crouch area
  float agentClimb = 0.35f;      // step height
  float maxSlope = 45.0f;        // degrees

  float cellSize = 0.15f;
  float cellHeight = 0.1f;
  int tileSize = 48;  // cells along a tile's side
  float maxSimplificationError = 1.3f;
  int maxObstacles = 256;    // cuts enabled at once
  int maxLayersPerTile = 8;  // storeys stacked over one tile

  // Empty when usable, else what is wrong.
  std::string Validate() const;
};

}  // namespace engine
