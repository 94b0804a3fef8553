#pragma once
// A localisation term key: the text shown is looked up by this key when it is
// read, so a change of language applies at once. A type of its own (not a
// plain string) so that tools can list every key the data uses.

#include <string>

namespace engine {

struct TermKey {
  std::string key;

  TermKey() = default;
  TermKey(std::string k) : key(std::move(k)) {}  // NOLINT: implicit, as a string literal reads naturally
  TermKey(const char* k) : key(k ? k : "") {}    // NOLINT

  bool empty() const { return key.empty(); }
  const std::string& str() const { return key; }
  bool operator==(const TermKey&) const = default;
};

}  // namespace engine
