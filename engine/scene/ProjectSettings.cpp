/*
 * Turns the project file's text into layer and tag names and hands them to the engine. Load reads
 * the file and passes its text to Parse, which checks everything and goes on after most faults so
 * that one run reports them together. Parse changes no engine state; only Apply does, so a refused
 * file leaves the layers and tags as they were.
 */
#include "engine/scene/ProjectSettings.h"

#include <map>
#include <set>

#include "engine/core/Layers.h"
#include "engine/core/Tags.h"
#include "engine/scene/JsonText.h"

namespace engine {
namespace {
// Layers named by the engine itself; the project may not rename them.
const std::set<int> kBuiltInLayers = {0, 1, 2, 4, 5};
// Names and numbers are guarded separately: "UI" is refused on any layer, and layer 5 is refused
// under any name.
const std::set<std::string> kBuiltInLayerNames = {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI"};
}  // namespace

std::optional<ProjectSettings> ProjectSettings::Parse(const std::string& text, FaultList& faults) {
  // The list may already hold the caller's faults, so success is judged by growth from this count,
  // not by emptiness.
  const std::size_t before = faults.size();
  auto doc = ParseJson(text, faults);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    faults.Add(kFilePath, "the file must hold a JSON object");
    return std::nullopt;
  }
  ProjectSettings out;
  for (auto& [key, _] : doc->items())
    if (key != "kind" && key != "version" && key != "layers" && key != "tags")
      faults.Add(kFilePath, "unknown key \"" + key + "\" (known: kind, version, layers, tags)");
  // The contains test must come first, since [] on a missing key of a non-const object would
  // insert it.
  if (!doc->contains("kind") || (*doc)["kind"] != "project") faults.Add(kFilePath, "\"kind\" must be \"project\"");
  if (!doc->contains("version") || (*doc)["version"] != 1) faults.Add(kFilePath, "\"version\" must be 1");

  if (doc->contains("layers")) {
    const Json& layers = (*doc)["layers"];
    if (!layers.is_object()) {
      faults.Add("layers", "\"layers\" must map layer names to numbers");
    } else {
      std::map<int, std::string> byIndex;
      for (auto& [name, index] : layers.items()) {
        if (name.empty() || kBuiltInLayerNames.count(name)) {
          faults.Add("layers", "the layer name \"" + name + "\" is empty or built in");
          continue;
        }
        // The range is tested on 64 bits before narrowing to int: 4294967304 would otherwise wrap
        // to 8 and pass. A number written as 8.0 is not an integer here and is refused.
        if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
            index.get<std::int64_t>() >= Layers::kCount) {
          faults.Add("layers", "\"" + name + "\" must be a layer number from 0 to 31, got " + DescribeJson(index));
          continue;
        }
        int i = index.get<int>();
        if (kBuiltInLayers.count(i)) {
          faults.Add("layers", "\"" + name + "\": layer " + std::to_string(i) + " is the engine's \"" +
                                   Layers::LayerToName(i) + "\"");
          continue;
        }
        // With {"Player": 8, "Enemy": 8} the first keeps the layer, and the fault names both.
        if (auto it = byIndex.find(i); it != byIndex.end()) {
          faults.Add("layers", "\"" + name + "\" and \"" + it->second + "\" both want layer " + std::to_string(i));
          continue;
        }
        byIndex[i] = name;
        out.layers.emplace_back(name, i);
      }
    }
  }
  if (doc->contains("tags")) {
    const Json& tags = (*doc)["tags"];
    if (!tags.is_array()) {
      faults.Add("tags", "\"tags\" must be a list of names");
    } else {
      std::set<std::string> seen;
      for (const Json& t : tags) {
        if (!t.is_string() || t.get_ref<const std::string&>().empty()) {
          faults.Add("tags", "a tag must be a non-empty string, got " + DescribeJson(t));
          continue;
        }
        std::string name = t.get<std::string>();
        bool control = false;
        // Read as unsigned char, the bytes of non-ASCII UTF-8 letters stay at 0x80 or above; as
        // signed values they would be negative and count as control characters.
        for (unsigned char c : name) control = control || c < 0x20 || c == 0x7f;
        if (control) {
          faults.Add("tags", "the tag " + DescribeJson(t) + " holds a control character");
        } else if (!seen.insert(name).second) {
          faults.Add("tags", "the tag \"" + name + "\" is listed twice");
        } else {
          out.tags.push_back(name);
        }
      }
    }
  }
  if (faults.size() != before) return std::nullopt;
  return out;
}

std::optional<ProjectSettings> ProjectSettings::Load(const std::string& path, std::vector<Fault>& faults) {
  FaultList list(path);
  std::string text, error;
  if (!ReadTextFile(path, text, error)) {
    list.Add(kFilePath, error);
    for (auto& f : list.Take()) faults.push_back(std::move(f));
    return std::nullopt;
  }
  auto settings = Parse(text, list);
  // Faults are handed over whether or not parsing succeeded.
  for (auto& f : list.Take()) faults.push_back(std::move(f));
  return settings;
}

void ProjectSettings::Apply() const {
  for (auto& [name, index] : layers) Layers::SetName(index, name);
  for (auto& t : tags) Tags::Add(t);
}

}  // namespace engine
