#pragma once
// Line lists of the navigation mesh, its off-mesh links and an agent's
// path, for the renderer's debug overlay. Colours: walkable polygons blue,
// crawl passages orange (edges brighter), ladders yellow, jumps magenta,
// switched-off links grey, the path green with the steering target white.

#include <vector>

#include "engine/navigation/NavTypes.h"

namespace engine {

class NavMesh;
class NavAgent;

void AppendNavMeshLines(const NavMesh& mesh, std::vector<NavDebugLine>& out);
void AppendNavLinkLines(const NavMesh& mesh, std::vector<NavDebugLine>& out);
void AppendNavPathLines(const NavAgent& agent, std::vector<NavDebugLine>& out);

}  // namespace engine
