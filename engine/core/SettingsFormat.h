#pragma once
// The text form of settings.json, and the rules of what a value may be.
//
//   { "format": 1, "values": { "language": "Spanish", "music_volume": 0.3 } }
//
// Floats are written as the shortest text that reads back as the same float
// (0.3, not 0.30000001192092896), always with a '.' or an exponent so they
// read back as floats. A value that cannot be stored (not a number, infinite,
// out of range, another JSON type) is left out of what is read, with a
// warning naming it; the rest of the file stands.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using SettingsValue = std::variant<int, float, std::string>;
using SettingsValues = std::map<std::string, SettingsValue>;

// A settings file larger than this is treated as damaged: no player stores
// that much, and reading a huge file would stall the start.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 1u << 20;

// nullopt when the text is not a settings file at all (`error` says why).
// Bad single values go to `badValues` as one line each, and are skipped.
std::optional<SettingsValues> ParseSettings(const std::string& text, std::string* error,
                                            std::vector<std::string>* badValues);
// Linear in the number and size of the values.
std::string SerializeSettings(const SettingsValues& values);
// The shortest text that reads back as the same float.
std::string FloatText(float value);
// The bytes one entry adds to the file (its line, quoted and escaped).
std::size_t SettingsEntryBytes(const std::string& key, const SettingsValue& value);

// Changes not yet on disk: keys set, keys deleted, or everything cleared first.
struct SettingsChanges {
  SettingsValues set;
  std::set<std::string> erased;
  bool clearAll = false;

  bool empty() const { return set.empty() && erased.empty() && !clearAll; }
  // Adds later changes on top of these.
  void Merge(SettingsChanges&& later);
  void ApplyTo(SettingsValues& values) const;
};

}  // namespace engine
