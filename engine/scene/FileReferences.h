#pragma once
// Checks of the fields of scenes and templates that name other files of the
// assets folder. Each kind of reference has its own check; a field is known
// by its name, as the types declare them:
//   sprites   "sprite", "icon" and names ending in "Sprite" (UI pictures)
//   textures  "texture" (materials)
//   videos    "url" (video players)
// A reference is a fault when it is empty of sense (absolute, "..", a
// backslash), when the file is missing, or when a symbolic link on its way
// leads out of the assets folder.

#include <string>
#include <vector>

#include "engine/scene/Fault.h"

namespace engine {

// `dataFiles`: scene and template files, relative to the assets folder.
void CheckSpriteReferences(const std::string& assetsDir, const std::vector<std::string>& dataFiles,
                           std::vector<Fault>& faults);
void CheckTextureReferences(const std::string& assetsDir, const std::vector<std::string>& dataFiles,
                            std::vector<Fault>& faults);
void CheckVideoReferences(const std::string& assetsDir, const std::vector<std::string>& dataFiles,
                          std::vector<Fault>& faults);

// One referenced file: adds a fault (`file`, `path`, "`what` 'X': why") and
// returns false when it is refused or missing.
bool CheckReferencedFile(const std::string& assetsDir, const std::string& relative, const std::string& what,
                         const std::string& file, const std::string& path, std::vector<Fault>& faults);

// Every symbolic link under the assets folder that leads out of it, or nowhere.
void CheckSymbolicLinks(const std::string& assetsDir, std::vector<Fault>& faults);

}  // namespace engine
