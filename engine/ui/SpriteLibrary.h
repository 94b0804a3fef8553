#pragma once
// Sprites loaded from PNG files under the assets folder, once each. A
// `sprites.json` next to the pictures gives nine-slice borders:
//   { "panel_rounded.png": { "border": [24, 24, 24, 24] } }   (left, top, right, bottom)
// A missing or damaged picture logs a warning naming the file and reads as
// nullptr, so the image draws its plain colour instead.

#include <map>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class SpriteLibrary final : public EngineSystem {
 public:
  static SpriteLibrary& Get(Engine& engine);
  const char* systemName() const override { return "Sprites"; }

  // The assets folder UI files (sprites, videos) are read from.
  void SetRoot(std::string folder);
  const std::string& root() const { return root_; }
  // Authored paths stay inside the assets folder: relative, without "..".
  static bool IsSafeRelativePath(const std::string& relativePath);
  // The full path of a file in the assets folder, or "" when the path is not safe.
  std::string Resolve(const std::string& relativePath) const;

  // "ui/icon_hand.png" -> the sprite, or nullptr.
  SpritePtr Load(const std::string& relativePath);
  void Clear() { cache_.clear(); }

 private:
  void ReadBorders(const std::string& folder);

  std::string root_;
  std::map<std::string, SpritePtr> cache_;
  std::map<std::string, std::map<std::string, Rect2D>> borders_;  // folder -> file -> l, t, r, b
};

}  // namespace engine::ui
