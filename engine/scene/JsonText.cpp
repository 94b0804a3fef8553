#include "engine/scene/JsonText.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace engine {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr std::size_t kInlineWidth = 100;

// The deepest nesting of brackets outside strings.
int NestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

std::string Scalar(const Json& v) {
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsScalar(const Json& v) {
  return !v.is_object() && !v.is_array();
}

void Emit(const Json& v, std::size_t indent, std::string& out) {
  if (v.is_object()) {
    if (v.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto& [key, value] : v.items()) {
      if (!first) out += ",\n";
      first = false;
      out.append(indent + 2, ' ');
      out += Scalar(Json(key));
      out += ": ";
      Emit(value, indent + 2, out);
    }
    out += '\n';
    out.append(indent, ' ');
    out += '}';
    return;
  }
  if (v.is_array()) {
    if (v.empty()) {
      out += "[]";
      return;
    }
    bool flat = true;
    for (auto& e : v) flat = flat && IsScalar(e);
    if (flat) {
      std::string line = "[";
      for (std::size_t i = 0; i < v.size(); ++i) line += (i ? ", " : "") + Scalar(v[i]);
      line += "]";
      if (line.size() + indent <= kInlineWidth) {
        out += line;
        return;
      }
    }
    out += "[\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ",\n";
      out.append(indent + 2, ' ');
      Emit(v[i], indent + 2, out);
    }
    out += '\n';
    out.append(indent, ' ');
    out += ']';
    return;
  }
  out += Scalar(v);
}

}  // namespace

std::optional<Json> ParseJson(const std::string& text, FaultList& faults) {
  if (NestingDepth(text) > kMaxJsonDepth) {
    faults.Add(kFilePath, "the JSON is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return std::nullopt;
  }
  // Objects being read, innermost last, with the keys seen so far: a repeated
  // key would otherwise silently replace the first one.
  std::vector<std::set<std::string>> open;
  bool repeated = false;
  auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start: open.emplace_back(); break;
      case Json::parse_event_t::object_end:
        if (!open.empty()) open.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!open.empty() && parsed.is_string() && !open.back().insert(parsed.get<std::string>()).second) {
          faults.Add(kFilePath, "the key " + Scalar(parsed) + " appears twice in one object");
          repeated = true;
        }
        break;
      default: break;
    }
    return true;
  };
  try {
    Json doc = Json::parse(text, callback);
    if (repeated) return std::nullopt;
    return doc;
  } catch (const Json::exception& e) {
    std::string what = e.what();
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    faults.Add(kFilePath, "not valid JSON: " + what);
    return std::nullopt;
  }
}

std::string FormatJson(const Json& value) {
  std::string out;
  Emit(value, 0, out);
  out += '\n';
  return out;
}

std::string DescribeJson(const Json& v) {
  if (v.is_null()) return "null";
  if (v.is_object()) return "an object";
  if (v.is_array()) return "an array of " + std::to_string(v.size());
  std::string s = Scalar(v);
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

double CleanFloat(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return double(value);
  *end = '\0';
  return std::strtod(buf, nullptr);
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "the file does not exist";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "not a regular file";
    return false;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxFileBytes) {
    error = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return false;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    error = "the file cannot be read";
    return false;
  }
  text = buf.str();
  return true;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  std::string temp = path + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot create " + temp;
      return false;
    }
    out << text;
    out.flush();
    if (!out) {
      error = "cannot write " + temp;
      std::filesystem::remove(temp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
