/*
 * Walks scene and template JSON for string fields that name asset files and checks that each named
 * file is usable, adding faults to the caller's list. The sprite, texture and video checks differ
 * only in their key test and message word. CheckReferences reads each data file, ObjectFields
 * descends the object tree building paths, FieldsIn searches a component's fields, and
 * CheckReferencedFile judges each value found. The symbolic link check walks the folder itself
 * instead.
 */
#include "engine/scene/FileReferences.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/scene/AssetPaths.h"
#include "engine/scene/JsonText.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using json = nlohmann::json;
using KeyTest = std::function<bool(const std::string& key)>;

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every string field whose key passes `matches`, anywhere in a component's
// fields (records and lists included), with the component's type.
void FieldsIn(const json& value, const std::string& type, const std::string& key, const KeyTest& matches,
              const std::function<void(const std::string& field, const std::string& value)>& found) {
  if (value.is_string()) {
    // A field is reported by its innermost key alone: {"style": {"icon": "a.png"}} in a Button
    // gives "Button.icon". A string under no key has no name to test.
    if (!key.empty() && matches(key)) found(type + "." + key, value.get<std::string>());
  } else if (value.is_object()) {
    for (auto& [k, v] : value.items()) FieldsIn(v, type, k, matches, found);
  } else if (value.is_array()) {
    // Elements inherit the list's key, so both strings of {"sprite": ["a.png", "b.png"]} are
    // tested as "sprite".
    for (auto& v : value) FieldsIn(v, type, key, matches, found);
  }
}

void ObjectFields(const json& object, const std::string& parentPath, int index, const KeyTest& matches,
                  const std::function<void(const std::string& objectPath, const std::string& field,
                                           const std::string& value)>& found) {
  if (!object.is_object()) return;
  std::string name;
  if (object.contains("name") && object["name"].is_string()) name = object["name"].get<std::string>();
  // An object without a usable name is shown by its position, so the third child of "Menu" becomes
  // "Menu/[2]".
  if (name.empty()) name.append("[").append(std::to_string(index)).append("]");
  std::string path = parentPath;
  if (!path.empty()) path += '/';
  path += name;
  if (object.contains("components") && object["components"].is_array()) {
    for (auto& c : object["components"]) {
      if (!c.is_object() || !c.contains("fields")) continue;
      const std::string type = c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "?";
      FieldsIn(c["fields"], type, "", matches,
               [&](const std::string& field, const std::string& value) { found(path, field, value); });
    }
  }
  if (object.contains("children") && object["children"].is_array()) {
    int i = 0;
    for (auto& child : object["children"]) ObjectFields(child, path, i++, matches, found);
  }
}

// Checks every field of the data files that `matches` names as `what`.
void CheckReferences(const std::string& assetsDir, const std::vector<std::string>& dataFiles, const KeyTest& matches,
                     const std::string& what, std::vector<Fault>& faults) {
  for (const std::string& relative : dataFiles) {
    const std::string file = JoinAssetPath(assetsDir, relative);
    std::string text, error;
    if (!ReadTextFile(file, text, error)) continue;  // the file's own check says so
    // With exceptions off, text that does not parse gives a discarded value, which is not an
    // object and is passed over below.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) continue;
    auto found = [&](const std::string& path, const std::string& field, const std::string& value) {
      // An empty string counts as no reference. Otherwise field and kind are joined, as in
      // "Image.icon: sprite 'a.png' is missing".
      if (!value.empty()) CheckReferencedFile(assetsDir, value, field + ": " + what, file, path, faults);
    };
    if (doc.contains("root")) ObjectFields(doc["root"], "", 0, matches, found);
    if (doc.contains("objects") && doc["objects"].is_array()) {
      int i = 0;
      for (auto& o : doc["objects"]) ObjectFields(o, "", i++, matches, found);
    }
  }
}

}  // namespace

bool CheckReferencedFile(const std::string& assetsDir, const std::string& relative, const std::string& what,
                         const std::string& file, const std::string& path, std::vector<Fault>& faults) {
  std::string why;
  std::error_code ec;
  // The first test that fails gives the only fault. The text of the path is judged before the disk
  // is asked about it, and links are judged before existence because is_regular_file follows them
  // and would accept a file outside the folder. A directory counts as missing.
  if (!IsSafeAssetPath(relative, why)) {
    faults.push_back({file, path, what + " '" + relative + "' is refused: " + why});
  } else if (!StaysInside(assetsDir, relative)) {
    faults.push_back({file, path, what + " '" + relative + "' leads out of the assets folder through a link"});
  } else if (!fs::is_regular_file(JoinAssetPath(assetsDir, relative), ec)) {
    faults.push_back({file, path, what + " '" + relative + "' is missing"});
  } else {
    return true;
  }
  return false;
}

// The suffix test is case-sensitive: "closedSprite" passes by its ending, while plain "sprite"
// does not and is compared separately.
void CheckSpriteReferences(const std::string& assetsDir, const std::vector<std::string>& dataFiles,
                           std::vector<Fault>& faults) {
  CheckReferences(
      assetsDir, dataFiles,
      [](const std::string& key) { return key == "sprite" || key == "icon" || EndsWith(key, "Sprite"); }, "sprite",
      faults);
}

void CheckTextureReferences(const std::string& assetsDir, const std::vector<std::string>& dataFiles,
                            std::vector<Fault>& faults) {
  CheckReferences(
      assetsDir, dataFiles, [](const std::string& key) { return key == "texture"; }, "texture", faults);
}

void CheckVideoReferences(const std::string& assetsDir, const std::vector<std::string>& dataFiles,
                          std::vector<Fault>& faults) {
  CheckReferences(
      assetsDir, dataFiles, [](const std::string& key) { return key == "url"; }, "video", faults);
}

void CheckSymbolicLinks(const std::string& assetsDir, std::vector<Fault>& faults) {
  std::error_code ec;
  const fs::path root(assetsDir);
  // Without the follow option, linked directories are listed but not entered, so a link to a
  // parent cannot make the walk loop.
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_symlink(ec)) continue;
    const std::string relative = fs::relative(it->path(), root, ec).generic_string();
    // Existence is asked only of links that stay inside, so a link gets one fault at most.
    if (!StaysInside(assetsDir, relative))
      faults.push_back({it->path().string(), kFilePath, "a symbolic link that leads out of the assets folder"});
    else if (!fs::exists(it->path(), ec))
      faults.push_back({it->path().string(), kFilePath, "a symbolic link to nothing"});
  }
}

}  // namespace engine
