/*
 * Loads textures by asset path and shares each decoded image among its users. Get tries the loaded
 * images, then the known failures, and only then the disk; either outcome is remembered under the
 * path until Clear.
 */
#include "engine/render/TextureLibrary.h"

#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/AssetPaths.h"

namespace engine {

std::shared_ptr<const Image> TextureLibrary::Get(const std::string& path) {
  if (path.empty()) return nullptr;
  if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
  // A failed path is neither read nor logged again, however often it is asked for.
  if (failed_.count(path)) return nullptr;
  std::string why;
  if (!IsSafeAssetPath(path, why)) {
    Log::Error("Render", "texture '" + path + "': " + why + "; drawn in the material's colour");
    failed_.insert(path);
    return nullptr;
  }
  std::filesystem::path file(JoinAssetPath(assetsDir, path));
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb deliver RGBA whatever the file holds, which the copy size below depends
  // on.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    std::string reason = !std::filesystem::exists(file) ? "no such file" : why ? why : "cannot be read";
    Log::Error("Render", "texture " + file.string() + ": " + reason + "; drawn in the material's colour");
    failed_.insert(path);
    return nullptr;
  }
  auto img = std::make_shared<Image>(w, h);
  std::memcpy(img->pixels.data(), data, std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(data);
  img->name = file.string();
  loaded_[path] = img;
  return img;
}

// Images still held by callers live on; failed paths get another try.
void TextureLibrary::Clear() {
  loaded_.clear();
  failed_.clear();
}

}  // namespace engine
