/*
 * Collects the translation keys used in source code and JSON assets, each with the place where it
 * was found, and compares such uses with the terms table. Source text is searched with two regular
 * expressions, JSON is walked as a tree, and the repository search runs both over the folders
 * game, app and assets. The comparison returns one readable line per gap, so an empty result means
 * that each use passed in has text in all the table's languages.
 */
#include "TermUsage.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace engine::testing {

namespace {

// JSON property names whose strings count as keys. kField below spells out the same names except
// rules, so a new name has to go into both places to be found in both.
const std::vector<std::string>& TermFields() {
  static const std::vector<std::string> kFields = {"term",           "nameKey",
                                                   "interactionKey", "tryInteractionKey",
                                                   "messageKey",     "lockedMessageKey",
                                                   "descriptionKey", "tryInteractionMessage",
                                                   "successMessage", "rules"};
  return kFields;
}

bool IsTermField(const std::string& name) {
  const auto& f = TermFields();
  return std::find(f.begin(), f.end(), name) != f.end();
}

std::string Unescape(const std::string& literal) {
  std::string out;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 1 < literal.size()) ++i;
    out.push_back(literal[i]);
  }
  return out;
}

// The path grows with each level: the key in {"door": {"nameKey": "k"}} from a.json is reported at
// "a.json: /door/nameKey", and a list entry has its index added.
void WalkJson(const nlohmann::json& node, const std::string& path, const std::string& file, std::vector<TermUse>& out) {
  if (node.is_object()) {
    for (auto& [name, value] : node.items()) {
      std::string here = path + "/" + name;
      if (IsTermField(name)) {
        if (value.is_string() && !value.get<std::string>().empty())
          out.push_back({value.get<std::string>(), file + ": " + here});
        if (value.is_array())
          for (std::size_t i = 0; i < value.size(); ++i)
            if (value[i].is_string())
              out.push_back({value[i].get<std::string>(), file + ": " + here + "/" + std::to_string(i)});
      }
      // Runs for term fields too, since they may contain objects with term fields of their own.
      // Strings collected above are not taken twice, as a bare string ends the walk.
      WalkJson(value, here, file, out);
    }
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i) WalkJson(node[i], path + "/" + std::to_string(i), file, out);
  }
}

}  // namespace

std::vector<TermUse> FindTermsInSource(std::string_view text, const std::string& fileName) {
  // Finds calls whose first argument is a string literal; a key passed in a variable is not seen.
  // An escaped quote does not end the captured text. The raw string needs its re delimiter because
  // the pattern itself contains )", which would end a plain one.
  static const std::regex kCall(
      R"re(\b(?:Term|Translate|TryTranslate|TranslateWithReplace|SetTerm|ShowLocalizedMessage|ShowLocalizedMessageWithReplace)\s*\(\s*"((?:[^"\\]|\\.)*)")re");
  // The quote must follow a single = sign, so term = "x" counts and the comparison term == "x"
  // does not.
  static const std::regex kField(
      R"re(\b(?:term|nameKey|interactionKey|tryInteractionKey|messageKey|lockedMessageKey|descriptionKey|tryInteractionMessage|successMessage)\s*=\s*"((?:[^"\\]|\\.)*)")re");
  std::vector<TermUse> out;
  // The regex iterators point into this string, so it has to outlive the loops.
  std::string s(text);
  for (const std::regex* re : {&kCall, &kField}) {
    for (auto it = std::sregex_iterator(s.begin(), s.end(), *re); it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      // The line number is one more than the newlines before the match: after two of them, it is
      // 3.
      auto line = 1 + std::count(s.begin(), s.begin() + m.position(0), '\n');
      std::string key = Unescape(m[1].str());
      if (!key.empty()) out.push_back({key, fileName + ":" + std::to_string(line)});
    }
  }
  return out;
}

std::vector<TermUse> FindTermsInJson(const nlohmann::json& doc, const std::string& fileName) {
  std::vector<TermUse> out;
  WalkJson(doc, "", fileName, out);
  return out;
}

// Unreadable JSON is added to problems, which is not cleared first, and the search goes on with
// the next file.
std::vector<TermUse> FindTermsInRepository(const std::filesystem::path& root, std::vector<std::string>& problems) {
  namespace fs = std::filesystem;
  std::vector<TermUse> out;
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  for (const char* folder : {"game", "app"}) {
    // The directory iterator would throw on a folder that does not exist.
    if (!fs::exists(root / folder)) continue;
    for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
      auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      auto found = FindTermsInSource(read(entry.path()), fs::relative(entry.path(), root).string());
      out.insert(out.end(), found.begin(), found.end());
    }
  }
  if (fs::exists(root / "assets")) {
    for (auto& entry : fs::recursive_directory_iterator(root / "assets")) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::string name = fs::relative(entry.path(), root).string();
      // The last argument turns exceptions off, so bad text gives a discarded value that can be
      // tested.
      nlohmann::json doc = nlohmann::json::parse(read(entry.path()), nullptr, false);
      if (doc.is_discarded()) {
        problems.push_back(name + ": not valid JSON");
        continue;
      }
      auto found = FindTermsInJson(doc, name);
      out.insert(out.end(), found.begin(), found.end());
    }
  }
  return out;
}

// Reports per use, not per key: a key without a row that is used in three places gives three
// lines.
std::vector<std::string> UsesWithoutFullRow(const std::vector<TermUse>& uses, const TermsTable& table) {
  std::vector<std::string> out;
  for (const TermUse& u : uses) {
    const TermsTable::Row* row = table.Find(u.key);
    if (!row) {
      out.push_back(u.where + ": the term '" + u.key + "' has no row in the terms table");
      continue;
    }
    // A row may have fewer cells than there are languages; the missing ones count as empty, and
    // their index is tested before the cell is read.
    for (std::size_t i = 0; i < table.languages().size(); ++i)
      if (i >= row->cells.size() || row->cells[i].empty())
        out.push_back(u.where + ": the term '" + u.key + "' has no " + table.languages()[i] + " text");
  }
  return out;
}

}  // namespace engine::testing
