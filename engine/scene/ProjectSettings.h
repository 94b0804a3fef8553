#pragma once
// The project file (assets/project.json): the names of the game's layers and
// its tags. Applied once at start, before any scene is read, since scene
// files name layers and tags.
//
//   {"kind": "project", "version": 1,
//    "layers": {"Interactable": 8, "Player": 11},
//    "tags": ["Rod", "Door"]}

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Fault.h"

namespace engine {

struct ProjectSettings {
  std::vector<std::pair<std::string, int>> layers;  // name, index
  std::vector<std::string> tags;

  // nullopt when the text has any fault (all of them go to `faults`).
  static std::optional<ProjectSettings> Parse(const std::string& text, FaultList& faults);
  // Reads and parses a file; faults name it.
  static std::optional<ProjectSettings> Load(const std::string& path, std::vector<Fault>& faults);
  // Names the layers and defines the tags.
  void Apply() const;
};

}  // namespace engine
