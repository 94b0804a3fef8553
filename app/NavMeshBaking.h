#pragma once
// velorin --bake-navmeshes, and the part of --check-assets that tells
// whether each location's baked navigation mesh still matches its scene.
// Both load every game scene (objects made, nothing started) and read the
// static geometry its navigation surface would build from.

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Fault.h"

namespace velorin::app {

// Rebakes every game scene's mesh into the assets folder; the exit code (1
// when any bake failed).
int RunNavMeshBake(const std::string& assetsDir, std::ostream& out, std::ostream& err);

// A fault for each scene whose baked mesh is missing, damaged or stale,
// naming the command that rebakes it.
void CheckNavMeshBakes(const std::string& assetsDir, std::vector<engine::Fault>& faults);

}  // namespace velorin::app
