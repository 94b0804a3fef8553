/*
 * Checks the CSV parser behind the terms table on in-memory text, first with one well-formed input
 * that mixes the awkward parts of the format, then with a table of broken inputs. Each broken
 * input goes through the same parameterized test, which looks for the expected message and, where
 * one is named, for a row that has to survive the fault.
 */
#include "engine/text/TermsTable.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TermsTable, ReadsQuotedCellsWithCommasQuotesAndLineBreaks) {
  TermsTable t;
  std::vector<std::string> problems;
  // The input opens with a UTF-8 byte order mark, which must not become part of the Key heading.
  // It also mixes both line endings, holds a blank line and ends without a line break.
  ASSERT_TRUE(
      t.ParseCsv("\xEF\xBB\xBFKey,English,Spanish\r\n"
                 "hello,\"Hello, you\",\"Hola, t\xC3\xBA\"\r\n"
                 "quote,\"He said \"\"run\"\"\",\"Dijo \"\"corre\"\"\"\n"
                 "\n"
                 "two_lines,\"one\ntwo\",\"uno\ndos\"\n"
                 "last,end,fin",
                 "terms.csv", problems));
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(t.languages(), (std::vector<std::string>{"English", "Spanish"}));
  EXPECT_EQ(*t.Cell("hello", 0), "Hello, you");
  EXPECT_EQ(*t.Cell("hello", 1), "Hola, tú");
  EXPECT_EQ(*t.Cell("quote", 0), "He said \"run\"");
  EXPECT_EQ(*t.Cell("two_lines", 1), "uno\ndos");
  EXPECT_EQ(*t.Cell("last", 1), "fin");
  EXPECT_EQ(t.Find("last")->line, 8);  // line breaks inside quoted cells count too
}

struct BadCase {
  const char* name;
  const char* csv;
  const char* problem;         // expected within one of the messages
  const char* keyStillLoaded;  // a row that must survive, or nullptr
};

class TermsTableFaults : public ::testing::TestWithParam<BadCase> {};

TEST_P(TermsTableFaults, NamesFileLineAndFault) {
  const BadCase& c = GetParam();
  TermsTable t;
  std::vector<std::string> problems;
  // The return value is left unchecked because a fault in one row need not stop the others from
  // loading; the messages and the surviving row are what count.
  t.ParseCsv(c.csv, "terms.csv", problems);
  std::string all;
  for (auto& p : problems) all += p + "\n";
  EXPECT_NE(all.find(c.problem), std::string::npos) << "got: " << all;
  EXPECT_NE(all.find("terms.csv"), std::string::npos);
  if (c.keyStillLoaded) {
    EXPECT_NE(t.Find(c.keyStillLoaded), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TermsTableFaults,
    ::testing::Values(
        BadCase{"empty", "", "no header row", nullptr},
        BadCase{"no key column", "Name,English\na,b\n", "terms.csv:1: the first column must be named Key", nullptr},
        BadCase{"unclosed quote", "Key,English\nok,fine\nbad,\"never closed\n",
                "terms.csv:3: a quoted cell is never closed", "ok"},
        BadCase{"too many cells", "Key,English\nbad,a,b\nok,c\n", "terms.csv:2: the row of 'bad' has 3 cells", "ok"},
        BadCase{"too few cells", "Key,English,Spanish\nshort,a\n", "terms.csv:2: the row of 'short' has 2 cells",
                "short"},
        BadCase{"duplicate key", "Key,English\nk,a\nk,b\n", "terms.csv:3: the key 'k' is already on line 2", "k"},
        BadCase{"row without key", "Key,English\n,orphan\nok,x\n", "terms.csv:2: a row without a key", "ok"},
        BadCase{"language twice", "Key,English,English\nk,a,b\n", "the language English has two columns", "k"},
        BadCase{"text after quote", "Key,English\nk,\"a\"b\n", "text after the closing quote", "k"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "no key column" becomes
      // no_key_column.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

}  // namespace
}  // namespace engine
