#include "engine/scene/JsonText.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_set>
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

// Builds the document as it is parsed, noting repeated keys (the plain
// parser would let the second replace the first) and refusing nesting deeper
// than kMaxJsonDepth. An object's members wait in a scratch list of their
// level until it closes and are then moved into an object of the right size:
// growing the object key by key would copy every key (they are const in it)
// each time it grows.
class DocumentBuilder {
 public:
  using String = Json::string_t;

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(Json::number_integer_t v) { return Value(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
  bool number_float(Json::number_float_t v, const String&) { return Value(v); }
  bool string(String& v) { return Value(v); }
  bool binary(Json::binary_t& v) { return Value(std::move(v)); }

  bool start_object(std::size_t) { return Open(Json::value_t::object); }
  bool start_array(std::size_t) { return Open(Json::value_t::array); }
  bool end_object() {
    Level& level = levels_.back();
    Members& members = scratch_[levels_.size() - 1];
    Json::object_t& object = *level.value->get_ptr<Json::object_t*>();
    object.reserve(members.size());
    for (auto& [key, value] : members) object.emplace_back(std::move(key), std::move(value));
    members.clear();
    level.seen.reset();
    levels_.pop_back();
    return true;
  }
  bool end_array() {
    levels_.pop_back();
    return true;
  }

  bool key(String& k) {
    Level& level = levels_.back();
    Members& members = scratch_[levels_.size() - 1];
    auto repeat = members.end();
    if (level.seen) {
      if (!level.seen->insert(k).second)
        repeat = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == k; });
    } else {
      repeat = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == k; });
      if (members.size() >= kLinearKeys) {
        level.seen = std::make_unique<std::unordered_set<std::string>>();
        for (const auto& m : members) level.seen->insert(m.first);
        level.seen->insert(k);
      }
    }
    if (repeat != members.end()) {
      repeats_.push_back("the key " + Scalar(Json(k)) + " appears twice in one object");
      element_ = &repeat->second;  // parsing goes on to find more faults; the document is refused
    } else {
      element_ = &members.emplace_back(k, nullptr).second;
    }
    return true;
  }

  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    Fail(e.what());
    return false;
  }

  void Fail(std::string what) { error_ = std::move(what); }
  bool tooDeep() const { return tooDeep_; }
  const std::string& error() const { return error_; }
  std::vector<std::string>& repeats() { return repeats_; }
  Json Take() { return std::move(root_); }

 private:
  // Objects up to this many keys are searched for a repeated key one by one.
  static constexpr std::size_t kLinearKeys = 16;

  using Members = std::vector<std::pair<std::string, Json>>;
  struct Level {
    Json* value;
    bool object;
    std::unique_ptr<std::unordered_set<std::string>> seen;
  };

  template <typename V>
  Json* Place(V&& v) {
    if (levels_.empty()) {
      root_ = Json(std::forward<V>(v));
      return &root_;
    }
    if (!levels_.back().object) {
      Json::array_t& array = *levels_.back().value->get_ptr<Json::array_t*>();
      array.emplace_back(std::forward<V>(v));
      return &array.back();
    }
    *element_ = Json(std::forward<V>(v));
    return element_;
  }
  template <typename V>
  bool Value(V&& v) {
    Place(std::forward<V>(v));
    return true;
  }
  bool Open(Json::value_t type) {
    if (levels_.size() >= std::size_t(kMaxJsonDepth)) {
      tooDeep_ = true;
      return false;
    }
    Json* value = Place(type);
    levels_.push_back({value, type == Json::value_t::object, nullptr});
    // Pointers into a level's members stay valid: a list only grows while
    // its own level is innermost, and moving the outer list keeps each buffer.
    if (scratch_.size() < levels_.size()) scratch_.emplace_back();
    return true;
  }

  Json root_;
  Json* element_ = nullptr;
  std::vector<Level> levels_;
  std::vector<Members> scratch_;  // by level
  std::vector<std::string> repeats_;
  std::string error_;
  bool tooDeep_ = false;
};

bool Parse(const std::string& text, DocumentBuilder& builder) {
  try {
    return Json::sax_parse(text.data(), text.data() + text.size(), &builder);
  } catch (const Json::exception& e) {
    builder.Fail(e.what());
    return false;
  }
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// Characters that end a token whatever follows them, and start one whatever
// came before.
bool IsDelimiter(char c) {
  return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == '"';
}

// The text without the blanks between tokens, three quarters of a
// pretty-printed scene file, which the parser would otherwise read character
// by character. A blank between two characters that are not delimiters
// ("1 2", "- 1", "true false") stays as one space, so that no two tokens run
// together and a text that does not parse still does not. Blanks before the
// first token stay as they are (a byte order mark is only allowed first).
std::string Compact(const std::string& text) {
  // Written over a copy's buffer: the compact text is never longer.
  std::string out(text.size(), '\0');
  char* w = out.data();
  const char* r = text.data();
  const char* const end = r + text.size();
  while (r < end && IsBlank(*r)) *w++ = *r++;
  const char* const lead = w;
  while (r < end) {
    const char c = *r++;
    if (IsBlank(c)) {
      while (r < end && IsBlank(*r)) ++r;
      if (r < end && w > lead && !IsDelimiter(w[-1]) && !IsDelimiter(*r)) *w++ = ' ';
      continue;
    }
    *w++ = c;
    if (c != '"') continue;
    // A string, copied through its closing quote.
    while (r < end) {
      const char s = *r++;
      *w++ = s;
      if (s == '"') break;
      if (s == '\\' && r < end) *w++ = *r++;
    }
  }
  out.resize(std::size_t(w - out.data()));
  return out;
}

}  // namespace

std::optional<Json> ParseJson(const std::string& text, FaultList& faults) {
  // Most files parse: the compact text is parsed, and only a text that does
  // not is parsed again as written, for messages with its own lines and columns.
  const std::string compact = Compact(text);
  DocumentBuilder builder;
  const bool parsed = Parse(compact, builder);
  if (!parsed && !builder.tooDeep()) {
    builder = DocumentBuilder();
    Parse(text, builder);
  }
  // Too deep wins over every other fault, as if the nesting had been
  // measured before parsing: a broken file is measured whole.
  if (builder.tooDeep() || (!parsed && NestingDepth(text) > kMaxJsonDepth)) {
    faults.Add(kFilePath, "the JSON is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return std::nullopt;
  }
  for (std::string& repeat : builder.repeats()) faults.Add(kFilePath, std::move(repeat));
  if (!parsed) {
    std::string what = builder.error();
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    faults.Add(kFilePath, "not valid JSON: " + what);
    return std::nullopt;
  }
  if (!builder.repeats().empty()) return std::nullopt;
  return builder.Take();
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
  // Read in one go into a string of the size found (a stream buffer would
  // grow and copy the text as it goes); anything the file has grown by
  // since is read after it.
  std::string read(ec ? 0 : std::size_t(size), '\0');
  in.read(read.data(), std::streamsize(read.size()));
  read.resize(std::size_t(in.gcount()));
  if (!in.bad() && !in.eof() && in.peek() != std::ifstream::traits_type::eof()) {
    std::ostringstream rest;
    rest << in.rdbuf();
    read += rest.str();
  }
  if (in.bad()) {
    error = "the file cannot be read";
    return false;
  }
  text = std::move(read);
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
