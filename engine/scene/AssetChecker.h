#pragma once
// Checks every data file of an assets folder the way the game reads it: the
// project file first (its layers and tags are applied, since scene files use
// them), then every scene under scenes/ and every template under templates/,
// then the files the game requires by name, then the checks other modules add
// for their own data (the terms table, the sound bank).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Fault.h"
#include "engine/scene/SceneReader.h"

namespace engine {

struct AssetCheckReport {
  std::vector<Fault> faults;
  int filesChecked = 0;
  // The scene and template files read, relative to the assets folder.
  std::vector<std::string> dataFiles;
  // Every term key used by the scenes and templates, with the files using it.
  std::map<std::string, std::vector<std::string>> termKeys;
};

class AssetChecker {
 public:
  AssetChecker(const TypeRegistry& types, std::string assetsDir);

  // A file the game loads by name; missing, it is a fault.
  void Require(std::string relativePath, DocumentKind kind);
  // A module's check of its own data. It gets the assets folder and the term
  // keys found so far, and adds its faults.
  using Check =
      std::function<void(const std::string& assetsDir, const AssetCheckReport& sofar, std::vector<Fault>& faults)>;
  void AddCheck(std::string name, Check check);

  AssetCheckReport Run() const;

 private:
  const TypeRegistry& types_;
  std::string assetsDir_;
  std::vector<std::pair<std::string, DocumentKind>> required_;
  std::vector<std::pair<std::string, Check>> checks_;
};

}  // namespace engine
