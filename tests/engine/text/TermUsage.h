#pragma once
// Finds the term keys the game uses, for the check that each has a full row
// in the terms table.
//  - In C++ sources: string literals passed to Term, Translate,
//    TryTranslate, TranslateWithReplace, SetTerm, ShowLocalizedMessage and
//    ShowLocalizedMessageWithReplace, or assigned to a term field (below).
//  - In JSON data (scenes, templates, records): the string values, or the
//    strings of a list, of members named like a term field.
// Term fields: term, nameKey, interactionKey, tryInteractionKey, messageKey,
// lockedMessageKey, descriptionKey, tryInteractionMessage, successMessage,
// rules.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/text/TermsTable.h"

namespace engine::testing {

struct TermUse {
  std::string key;
  std::string where;  // file:line for sources, file: path for data
};

std::vector<TermUse> FindTermsInSource(std::string_view text, const std::string& fileName);
std::vector<TermUse> FindTermsInJson(const nlohmann::json& doc, const std::string& fileName);
// Sources under game/ and app/, JSON under assets/, of the repository at root.
std::vector<TermUse> FindTermsInRepository(const std::filesystem::path& root, std::vector<std::string>& problems);
// One line per use whose key has no row or an empty cell.
std::vector<std::string> UsesWithoutFullRow(const std::vector<TermUse>& uses, const TermsTable& table);

}  // namespace engine::testing
