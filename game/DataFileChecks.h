#pragma once
// The game's checks of its data files other than scenes and templates, one
// function per kind, as --check-assets runs them: the sound bank and the
// clips it names, and the terms table.

#include <string>
#include <vector>

#include "engine/scene/Fault.h"

namespace velorin {

// The terms table, relative to the assets folder.
inline constexpr const char* kTermsFile = "localization/terms.csv";

// The bank's own faults (entries, fields) and every clip or song it names
// that is missing or leads out of the assets folder.
void CheckSoundBank(const std::string& assetsDir, const std::string& bankFile, std::vector<engine::Fault>& faults);
// Each broken row of the terms table, by its line.
void CheckTermsTable(const std::string& assetsDir, std::vector<engine::Fault>& faults);

}  // namespace velorin
