/*
 * Merges faults from the type registry, the data file checker and the navigation mesh check into
 * one count that decides the exit code. Registry problems are counted apart because they never
 * enter the report's fault list.
 */
#include "app/AssetCheck.h"

#include "app/NavMeshBaking.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/AssetChecker.h"
#include "game/GameAssets.h"

namespace velorin::app {

int RunAssetCheck(const std::string& assetsDir, std::ostream& out, std::ostream& summary) {
  engine::TypeRegistry types;
  RegisterGameTypes(types);
  int registryFaults = 0;
  for (const std::string& problem : types.Problems()) {
    out << "(type registry): " << problem << '\n';
    ++registryFaults;
  }
  engine::AssetChecker checker(types, assetsDir);
  AddGameAssetChecks(checker);
  engine::AssetCheckReport report = checker.Run();
  // Receives the report's own list, so it has to run before the loop that prints it and the total
  // that counts it.
  CheckNavMeshBakes(assetsDir, report.faults);
  for (const engine::Fault& f : report.faults) out << f.ToString() << '\n';
  const std::size_t faults = report.faults.size() + std::size_t(registryFaults);
  summary << "check-assets: " << report.filesChecked << " files in " << assetsDir << ", " << faults
          << (faults == 1 ? " fault" : " faults") << ", " << report.termKeys.size() << " term keys used\n";
  return faults ? 1 : 0;
}

}  // namespace velorin::app
