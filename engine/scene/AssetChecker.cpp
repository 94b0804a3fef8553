/*
 * Walks an assets folder and gathers the faults into one report instead of stopping at the first.
 * Run loads the project file, then hands scenes and templates to a SceneLoader, first those found
 * on disk and then those registered with Require. The list of files visited feeds the sprite,
 * texture and video reference checks and prevents double reading. Checks registered with AddCheck
 * run last and see the report so far, so both kinds of registration must come before Run.
 */
#include "engine/scene/AssetChecker.h"

#include <algorithm>
#include <filesystem>

#include "engine/scene/AssetPaths.h"
#include "engine/scene/FileReferences.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Every .json file below folder, as paths relative to the assets folder, sorted.
std::vector<std::string> JsonFilesUnder(const std::string& assetsDir, const std::string& folder,
                                        std::vector<Fault>& faults) {
  std::vector<std::string> out;
  const fs::path root(assetsDir);
  const fs::path dir = root / folder;
  std::error_code ec;
  // A missing folder gives an empty list, not a fault.
  if (!fs::is_directory(dir, ec)) return out;
  fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      out.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  if (ec) faults.push_back({dir.string(), kFilePath, "cannot list the folder: " + ec.message()});
  // Directory order is unspecified; sorting keeps the report in the same order from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

AssetChecker::AssetChecker(const TypeRegistry& types, std::string assetsDir)
    : types_(types), assetsDir_(std::move(assetsDir)) {}

void AssetChecker::Require(std::string relativePath, DocumentKind kind) {
  required_.emplace_back(std::move(relativePath), kind);
}

void AssetChecker::AddCheck(std::string name, Check check) {
  checks_.emplace_back(std::move(name), std::move(check));
}

AssetCheckReport AssetChecker::Run() const {
  AssetCheckReport report;
  std::error_code ec;
  if (!fs::is_directory(assetsDir_, ec)) {
    report.faults.push_back({assetsDir_, kFilePath, "the assets folder does not exist"});
    return report;
  }
  ++report.filesChecked;
  if (auto settings = ProjectSettings::Load(JoinAssetPath(assetsDir_, kProjectFile), report.faults)) settings->Apply();

  SceneLoader loader(types_, assetsDir_);
  auto checkFile = [&](const std::string& relative, DocumentKind kind) {
    const std::string path = JoinAssetPath(assetsDir_, relative);
    std::string text, error;
    ++report.filesChecked;
    if (!ReadTextFile(path, text, error)) {
      report.faults.push_back({path, kFilePath, error});
      return;
    }
    CheckResult result = loader.Check(path, text, kind);
    for (auto& f : result.faults) report.faults.push_back(std::move(f));
    for (auto& key : result.termKeys) {
      auto& files = report.termKeys[key];
      // Files are checked one after another, so repeats of a key within one file come together and
      // comparing with the last entry is enough: three uses in one scene list it once.
      if (files.empty() || files.back() != relative) files.push_back(relative);
    }
  };
  std::vector<std::string> seen;
  for (auto [folder, kind] : {std::pair{"scenes", DocumentKind::Scene}, std::pair{"templates", DocumentKind::Template}})
    for (const std::string& relative : JsonFilesUnder(assetsDir_, folder, report.faults)) {
      checkFile(relative, kind);
      seen.push_back(relative);
    }
  for (auto& [relative, kind] : required_) {
    std::string why;
    // The path is tested before it is joined to the assets folder, so a refused one is never
    // opened.
    if (!IsSafeAssetPath(relative, why)) {
      // The fault carries the path as the game gave it, since no file was opened.
      report.faults.push_back({relative, kFilePath, "the game names this file, but the path is refused: " + why});
    } else if (std::find(seen.begin(), seen.end(), relative) == seen.end()) {
      if (!fs::is_regular_file(JoinAssetPath(assetsDir_, relative), ec))
        report.faults.push_back({JoinAssetPath(assetsDir_, relative), kFilePath,
                                 std::string("the game loads this ") + DocumentKindName(kind) + ", but it is missing"});
      else {
        checkFile(relative, kind);
        seen.push_back(relative);
      }
    }
  }
  report.dataFiles = seen;
  CheckSpriteReferences(assetsDir_, seen, report.faults);
  CheckTextureReferences(assetsDir_, seen, report.faults);
  CheckVideoReferences(assetsDir_, seen, report.faults);
  CheckSymbolicLinks(assetsDir_, report.faults);
  for (auto& [name, check] : checks_) {
    // The check receives the report as const, so its faults go to a list of their own and are
    // appended once it returns. A later check therefore sees the faults of earlier ones.
    std::vector<Fault> faults;
    check(assetsDir_, report, faults);
    for (auto& f : faults) report.faults.push_back(std::move(f));
  }
  return report;
}

}  // namespace engine
