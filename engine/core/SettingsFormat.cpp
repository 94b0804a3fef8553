/*
 * Turns settings into JSON text and back, and combines sets of changes to them. ParseSettings
 * separates a broken file, which gives nullopt, from a bad single value, which is skipped and
 * reported. SerializeSettings builds the text by hand so that floats go through FloatText and keep
 * their type on the way back. SettingsChanges collects edits that can be laid over a map later.
 */
#include "engine/core/SettingsFormat.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr int kFormat = 1;

// Invalid UTF-8 is replaced rather than making dump throw, so such a string reads back changed.
std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ValueText(const SettingsValue& value) {
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return FloatText(*f);
  return Quoted(std::get<std::string>(value));
}

}  // namespace

// Expects a finite value, as JSON has no form for the others. 1.0f first gives "1" and becomes
// "1.0", while "1e+20" already has its exponent.
std::string FloatText(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, ec == std::errc() ? end : buf);
  // "1" would read back as an integer.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

std::optional<SettingsValues> ParseSettings(const std::string& text, std::string* error,
                                            std::vector<std::string>* badValues) {
  auto fail = [&](const std::string& why) -> std::optional<SettingsValues> {
    if (error) *error = why;
    return std::nullopt;
  };
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("the top level is not an object");
  // contains is asked first because [] on a missing key would add a null to j.
  if (!j.contains("format") || !j["format"].is_number_integer()) return fail("no \"format\" number");
  if (j["format"].get<long long>() != kFormat) return fail("unknown format " + j["format"].dump());
  if (!j.contains("values") || !j["values"].is_object()) return fail("no \"values\" object");
  SettingsValues out;
  auto bad = [&](const std::string& key, const std::string& why) {
    if (badValues) badValues->push_back("\"" + key + "\" " + why);
  };
  for (auto& [key, v] : j["values"].items()) {
    // Tested as unsigned first: 18446744073709551615 read as long long would become -1 and pass
    // the range check below.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > INT_MAX) {
      bad(key, "is out of the integer range");
    } else if (v.is_number_integer()) {
      long long n = v.get<long long>();
      if (n < INT_MIN || n > INT_MAX)
        bad(key, "is out of the integer range");
      else
        out[key] = int(n);
    } else if (v.is_number_float()) {
      double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        bad(key, "is too large for a number setting");
      else
        out[key] = float(d);
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else {
      bad(key, "is " + std::string(v.type_name()) + ", neither a number nor a string");
    }
  }
  return out;
}

std::string SerializeSettings(const SettingsValues& values) {
  std::string out = "{\n  \"format\": " + std::to_string(kFormat) + ",\n  \"values\": {";
  bool first = true;
  for (auto& [key, value] : values) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += Quoted(key);
    out += ": ";
    out += ValueText(value);
  }
  out += values.empty() ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

// For "music_volume" at 0.3 this is 14 + 3 + 8 = 25. The first entry has no comma before it, so a
// sum over entries is one byte high.
std::size_t SettingsEntryBytes(const std::string& key, const SettingsValue& value) {
  return Quoted(key).size() + ValueText(value).size() + 8;  // indent, ": ", ",\n"
}

void SettingsChanges::Merge(SettingsChanges&& later) {
  if (later.clearAll) {
    *this = std::move(later);
    return;
  }
  // An erased key is remembered, not just dropped from set, because the map these changes are
  // applied to may hold it.
  for (auto& key : later.erased) {
    set.erase(key);
    erased.insert(key);
  }
  for (auto& [key, value] : later.set) {
    erased.erase(key);
    set[key] = std::move(value);
  }
}

void SettingsChanges::ApplyTo(SettingsValues& values) const {
  // This order lets values set after a clear survive it.
  if (clearAll) values.clear();
  for (auto& key : erased) values.erase(key);
  for (auto& [key, value] : set) values[key] = value;
}

}  // namespace engine
