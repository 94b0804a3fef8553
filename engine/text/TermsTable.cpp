/*
 * Turns CSV text into a table of translations and answers lookups by key and language. LoadFile
 * reads the bytes and hands them to ParseCsv, which has SplitCsv cut them into records, checks the
 * first record as the header and stores the others by key. Problems are gathered in the caller's
 * list instead of stopping the load, except for a missing or wrong header. A language is the index
 * of its column after Key, and that index is also the position in a row's cells, so languages_ and
 * the rows must come from the same header.
 */
#include "engine/text/TermsTable.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct CsvRecord {
  std::vector<std::string> cells;
  int line = 0;
};

// Splits CSV text into records; a quoted cell may span lines.
std::vector<CsvRecord> SplitCsv(std::string_view text, const std::string& source, std::vector<std::string>& problems) {
  std::vector<CsvRecord> records;
  std::size_t i = 0;
  int line = 1;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // spreadsheet programs write a byte order mark
  while (i < text.size()) {
    CsvRecord rec;
    rec.line = line;
    std::string cell;
    bool done = false;
    while (!done) {
      // A quote opens a quoted cell only as the cell's first character; further in, it is ordinary
      // text.
      if (i < text.size() && text[i] == '"') {
        const int startLine = line;
        ++i;
        bool closed = false;
        while (i < text.size()) {
          char c = text[i++];
          if (c == '"') {
            if (i < text.size() && text[i] == '"') {
              cell.push_back('"');
              ++i;
            } else {
              closed = true;
              break;
            }
          } else {
            if (c == '\n') ++line;
            cell.push_back(c);
          }
        }
        // The open quote has swallowed the rest of the text, so the unfinished record is dropped
        // and only the records before it are returned.
        if (!closed) {
          problems.push_back(Str(source, ":", startLine, ": a quoted cell is never closed"));
          return records;
        }
        while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          if (text[i] != ' ') {
            problems.push_back(Str(source, ":", line, ": text after the closing quote of a cell"));
          }
          ++i;
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') cell.push_back(text[i++]);
      }
      rec.cells.push_back(std::move(cell));
      // A moved-from string has no guaranteed content, so it is emptied before the next cell.
      cell.clear();
      if (i >= text.size()) {
        done = true;
      } else if (text[i] == ',') {
        // Text that ends right after this comma still gets a last empty cell, because the inner
        // loop runs once more.
        ++i;
      } else {
        if (text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
        ++line;
        done = true;
      }
    }
    bool blank = rec.cells.size() == 1 && rec.cells[0].empty();
    if (!blank) records.push_back(std::move(rec));
  }
  return records;
}

}  // namespace

void TermsTable::Clear() {
  languages_.clear();
  rows_.clear();
  source_.clear();
}

bool TermsTable::ParseCsv(std::string_view text, const std::string& source, std::vector<std::string>& problems) {
  Clear();
  source_ = source;
  std::vector<CsvRecord> records = SplitCsv(text, source, problems);
  if (records.empty()) {
    problems.push_back(source + ": no header row (Key,English,...)");
    return false;
  }
  const CsvRecord& header = records.front();
  if (header.cells.empty() || header.cells[0] != "Key") {
    problems.push_back(Str(source, ":", header.line, ": the first column must be named Key"));
    return false;
  }
  for (std::size_t c = 1; c < header.cells.size(); ++c) {
    const std::string& name = header.cells[c];
    if (name.empty()) {
      problems.push_back(Str(source, ":", header.line, ": column ", c + 1, " has no language name"));
    } else if (LanguageIndex(name) >= 0) {
      problems.push_back(Str(source, ":", header.line, ": the language ", name, " has two columns"));
    }
    // Pushed even when unnamed or doubled, so the positions keep matching the cells of the rows.
    languages_.push_back(name);
  }
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& rec = records[r];
    const std::string& key = rec.cells[0];
    if (key.empty()) {
      problems.push_back(Str(source, ":", rec.line, ": a row without a key"));
      continue;
    }
    if (rec.cells.size() != header.cells.size()) {
      problems.push_back(Str(source, ":", rec.line, ": the row of '", key, "' has ", rec.cells.size(),
                             " cells, the header has ", header.cells.size()));
      // A short row is kept and padded below; a long one is skipped, as its extra cells belong to
      // no column.
      if (rec.cells.size() > header.cells.size()) continue;
    }
    if (auto it = rows_.find(key); it != rows_.end()) {
      problems.push_back(Str(source, ":", rec.line, ": the key '", key, "' is already on line ", it->second.line,
                             "; this row is ignored"));
      continue;
    }
    Row row;
    row.line = rec.line;
    row.cells.assign(rec.cells.begin() + 1, rec.cells.end());
    // With the header Key,English,Spanish a row k,Hi has one cell after the key and is padded with
    // an empty Spanish cell.
    row.cells.resize(languages_.size());
    rows_.emplace(key, std::move(row));
  }
  return true;
}

bool TermsTable::LoadFile(const std::string& path, std::vector<std::string>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Clear();
    problems.push_back(path + ": cannot be opened");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseCsv(text.str(), path, problems);
}

int TermsTable::LanguageIndex(const std::string& englishName) const {
  for (std::size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == englishName) return int(i);
  return -1;
}

const TermsTable::Row* TermsTable::Find(const std::string& key) const {
  auto it = rows_.find(key);
  return it == rows_.end() ? nullptr : &it->second;
}

// The pointer leads into rows_, so it is good only until the next Clear, ParseCsv or LoadFile.
const std::string* TermsTable::Cell(const std::string& key, int language) const {
  const Row* row = Find(key);
  if (!row || language < 0 || language >= int(row->cells.size())) return nullptr;
  const std::string& cell = row->cells[std::size_t(language)];
  return cell.empty() ? nullptr : &cell;
}

}  // namespace engine
