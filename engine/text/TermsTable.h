#pragma once
// The terms table: a row per term key, a column per language. Read from CSV
// (RFC 4180: cells with commas, quotes or line breaks are quoted, a quote
// inside is doubled). The first column is "Key"; the others are named after
// a language in English ("English", "Spanish", ...).

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TermsTable {
 public:
  struct Row {
    std::vector<std::string> cells;  // one per language column, in column order
    int line = 0;                    // where the row starts in the file
  };

  // Parses CSV text. Problems are appended to `problems` as
  // "SOURCE:LINE: what is wrong"; bad rows are skipped, the rest loads.
  // Returns false when nothing usable was read (no header).
  bool ParseCsv(std::string_view text, const std::string& source, std::vector<std::string>& problems);
  bool LoadFile(const std::string& path, std::vector<std::string>& problems);

  const std::vector<std::string>& languages() const { return languages_; }
  int LanguageIndex(const std::string& englishName) const;
  const std::map<std::string, Row>& rows() const { return rows_; }
  const Row* Find(const std::string& key) const;
  // The cell, or nullptr when there is no row or the cell is empty.
  const std::string* Cell(const std::string& key, int language) const;
  const std::string& source() const { return source_; }
  void Clear();

 private:
  std::string source_;
  std::vector<std::string> languages_;
  std::map<std::string, Row> rows_;
};

}  // namespace engine
