#pragma once
// JSON text for the data files: strict parsing (syntax errors with line and
// column, repeated keys, absurd nesting) and a printer whose output diffs
// well (two-space indents, short lists of numbers on one line).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/scene/Fault.h"

namespace engine {

// Keys keep the order they were written in.
using Json = nlohmann::ordered_json;

// Nesting deeper than this is refused before parsing.
inline constexpr int kMaxJsonDepth = 64;

// Parses a whole file. Faults (syntax errors, repeated keys) go to `faults`;
// nullopt when the text is not usable JSON.
std::optional<Json> ParseJson(const std::string& text, FaultList& faults);

// Pretty text ending in a newline.
std::string FormatJson(const Json& value);

// A JSON value in a message: 12, "abc", true, an array of 3, an object.
std::string DescribeJson(const Json& value);

// The double that prints as the float's shortest form (0.1f as 0.1, not
// 0.10000000149011612).
double CleanFloat(float value);

// Reads a whole file. False, with the reason in `error`, when it cannot.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);
// Writes through a temporary file renamed over the old one.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace engine
