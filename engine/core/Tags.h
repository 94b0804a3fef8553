#pragma once
// The object tags in use. "Untagged" and the engine's built-in tags always
// exist; the game's own tags are added once at start, from data (the project
// file), and scene files may only use defined tags.

#include <string>
#include <vector>

namespace engine {

class Tags {
 public:
  static bool IsDefined(const std::string& tag);
  // Defines a tag. False for an empty name or one with control characters.
  static bool Add(const std::string& tag);
  // Every defined tag, built-in ones first.
  static std::vector<std::string> All();
  // Back to the built-in tags only.
  static void Reset();
};

}  // namespace engine
