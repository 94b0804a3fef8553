#pragma once
// velorin --check-assets: checks every data file the game loads.

#include <ostream>
#include <string>

namespace velorin::app {

// Prints each fault to `out` as "FILE: OBJECT PATH: what is wrong" and a
// summary to `summary`. Returns the exit code: 1 when there is any fault, else 0.
int RunAssetCheck(const std::string& assetsDir, std::ostream& out, std::ostream& summary);

}  // namespace velorin::app
