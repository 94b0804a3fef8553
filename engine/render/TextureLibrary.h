#pragma once
// The textures materials name by file: PNGs under the assets folder (paths
// relative to it, never leaving it), read once each and kept while the
// renderer lives. A file that cannot be read is reported once, naming it,
// and the surface is drawn in its plain colour.

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Image.h"

namespace engine {

class TextureLibrary {
 public:
  // Texture paths are relative to this folder.
  std::string assetsDir;

  // The picture of `path`; null when it cannot be read.
  std::shared_ptr<const Image> Get(const std::string& path);
  void Clear();

 private:
  std::unordered_map<std::string, std::shared_ptr<const Image>> loaded_;
  std::set<std::string> failed_;
};

}  // namespace engine
