/*
 * Keeps one process-wide list of tag names, filled with the built-in ones on first use; Add
 * appends to it and Reset copies the built-in list back over it.
 */
#include "engine/core/Tags.h"

#include <algorithm>

namespace engine {
namespace {
const std::vector<std::string>& BuiltIn() {
  static const std::vector<std::string> tags = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                                "MainCamera", "Player",  "GameController"};
  return tags;
}

std::vector<std::string>& Defined() {
  static std::vector<std::string> tags = BuiltIn();
  return tags;
}
}  // namespace

bool Tags::IsDefined(const std::string& tag) {
  const auto& d = Defined();
  return std::find(d.begin(), d.end(), tag) != d.end();
}

bool Tags::Add(const std::string& tag) {
  if (tag.empty()) return false;
  // Read as unsigned, bytes from 0x80 up pass, so UTF-8 names are accepted.
  for (unsigned char c : tag)
    if (c < 0x20 || c == 0x7f) return false;
  // A tag that exists already is not stored twice, yet counts as success.
  if (!IsDefined(tag)) Defined().push_back(tag);
  return true;
}

std::vector<std::string> Tags::All() {
  return Defined();
}

void Tags::Reset() {
  Defined() = BuiltIn();
}

}  // namespace engine
