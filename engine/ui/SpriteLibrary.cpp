/*
 * Loads sprites by relative path on first request and answers later requests from a cache,
 * failures included. Load checks the path, reads the picture and then looks up its borders in a
 * table per folder, which ReadBorders fills from that folder's sprites.json. Both maps depend on
 * the root, so SetRoot empties them together.
 */
#include "engine/ui/SpriteLibrary.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageFile.h"

namespace engine::ui {

namespace {
constexpr const char* kCategory = "Sprites";
}

SpriteLibrary& SpriteLibrary::Get(Engine& engine) {
  if (auto* s = engine.GetSystem<SpriteLibrary>()) return *s;
  return *engine.AddSystem(std::make_unique<SpriteLibrary>());
}

void SpriteLibrary::SetRoot(std::string folder) {
  root_ = std::move(folder);
  cache_.clear();
  borders_.clear();
}

void SpriteLibrary::ReadBorders(const std::string& folder) {
  // Creates the folder's entry before anything can fail, so a folder with an absent or damaged
  // sprites.json counts as read and is not tried again.
  auto& table = borders_[folder];
  const std::string path = folder + "/sprites.json";
  std::ifstream in(path);
  if (!in) return;
  // With exceptions turned off, bad JSON comes back as a discarded value, tested below.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Warning(kCategory, path + ": not a JSON object; sprites there have no borders");
    return;
  }
  for (auto& [file, entry] : doc.items()) {
    const auto* border = entry.is_object() && entry.contains("border") ? &entry["border"] : nullptr;
    if (!border || !border->is_array() || border->size() != 4 || !(*border)[0].is_number() ||
        !(*border)[1].is_number() || !(*border)[2].is_number() || !(*border)[3].is_number()) {
      Log::Warning(kCategory, path + ": \"" + file + "\" needs \"border\": [left, top, right, bottom]");
      continue;
    }
    // The Rect2D only carries four numbers here: width holds the right border and height the
    // bottom one.
    table[file] = {(*border)[0].get<float>(), (*border)[1].get<float>(), (*border)[2].get<float>(),
                   (*border)[3].get<float>()};
  }
}

bool SpriteLibrary::IsSafeRelativePath(const std::string& relativePath) {
  std::filesystem::path p(relativePath);
  if (relativePath.empty() || p.is_absolute() || p.has_root_name()) return false;
  // Compares whole path parts, so "a..b.png" passes and "a/../b.png" does not.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::string SpriteLibrary::Resolve(const std::string& relativePath) const {
  if (!IsSafeRelativePath(relativePath)) return {};
  return (std::filesystem::path(root_) / relativePath).string();
}

SpritePtr SpriteLibrary::Load(const std::string& relativePath) {
  if (auto it = cache_.find(relativePath); it != cache_.end()) return it->second;
  if (!IsSafeRelativePath(relativePath)) {
    Log::Warning(kCategory, "\"" + relativePath + "\": sprites are read from inside the assets folder only");
    // The stored null makes later requests return early, so the warning is logged once until the
    // cache is emptied.
    cache_[relativePath] = nullptr;
    return nullptr;
  }
  std::filesystem::path full = std::filesystem::path(root_) / relativePath;
  std::string error;
  ImagePtr image = LoadImageFile(full.string(), error);
  if (!image) {
    Log::Warning(kCategory, error);
    cache_[relativePath] = nullptr;
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = image;
  sprite->name = relativePath;
  std::string folder = full.parent_path().string();
  // Tests for the entry, not for its contents: an empty table means the folder was read and gave
  // no borders. Clear keeps these tables; SetRoot drops them.
  if (!borders_.count(folder)) ReadBorders(folder);
  auto& table = borders_[folder];
  if (auto it = table.find(full.filename().string()); it != table.end()) {
    sprite->borderLeft = it->second.x;
    sprite->borderTop = it->second.y;
    sprite->borderRight = it->second.width;
    sprite->borderBottom = it->second.height;
  }
  cache_[relativePath] = sprite;
  return sprite;
}

}  // namespace engine::ui
