/*
 * Turns the JSON sound definitions into lists of buses, groups and playlists, each with a name
 * index for lookup. Load reads the text and hands it to Parse, which walks the sections entry by
 * entry and passes each field through small readers that check it and report problems. The readers
 * leave a default in place when an optional field is missing or wrong, while a missing name, an
 * unusable clip list or a repeated name drops the whole entry. Problems are gathered in the
 * caller's error list, so one run shows them together.
 */
#include "engine/audio/SoundLibrary.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Reports problems of one entry as "<file>: <entry>: <what>".
struct Reporter {
  // Both members are references, so the source name and the error list must outlive the reporter.
  const std::string& source;
  std::vector<std::string>& errors;
  void operator()(const std::string& entry, const std::string& what) const {
    errors.push_back(source + ": " + entry + ": " + what);
  }
};

// An unknown field is only reported; the entry still loads. This makes a misspelt optional field
// visible, which would otherwise silently keep its default.
void CheckKeys(const json& object, const std::set<std::string>& known, const std::string& entry,
               const Reporter& report) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!known.count(it.key())) report(entry, "unknown field '" + it.key() + "'");
}

// A clip path relative to the library's folder, kept inside it.
bool ResolveClip(const json& value, const std::string& baseDir, const std::string& entry, const Reporter& report,
                 std::string& out) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    report(entry, "a clip path must be a non-empty string");
    return false;
  }
  const fs::path rel(value.get<std::string>());
  bool escapes = rel.is_absolute();
  // Compares whole path parts, so "music/../a.ogg" is refused even though it would stay inside,
  // while a file named "a..b.ogg" passes.
  for (const auto& part : rel)
    if (part == "..") escapes = true;
  if (escapes) {
    report(entry, "clip '" + rel.string() + "' must be a path inside the sound folder");
    return false;
  }
  // Works on the text of the path alone and does not look at the disk, so a missing file is not
  // noticed here. With the folder "sounds", "./voice/a.ogg" becomes "sounds/voice/a.ogg".
  out = (fs::path(baseDir) / rel).lexically_normal().string();
  return true;
}

bool ReadClipList(const json& list, const std::string& baseDir, const std::string& entry, const Reporter& report,
                  std::vector<std::string>& out) {
  if (!list.is_array() || list.empty()) {
    report(entry, "needs a non-empty list of clips");
    return false;
  }
  // A bad path is reported and left out, and the others stay. The list fails only when no path is
  // left, so a caller that gets true has at least one clip.
  for (const json& c : list) {
    std::string path;
    if (ResolveClip(c, baseDir, entry, report, path)) out.push_back(std::move(path));
  }
  return !out.empty();
}

// Reads an optional number into `out` when present and within [lo, hi].
void ReadNumber(const json& object, const char* key, float lo, float hi, const std::string& entry,
                const Reporter& report, float& out) {
  // The caller must have put the default in `out` beforehand: it stays there on any problem and is
  // quoted in the range message. Both limits are allowed values, so a volume of 1 is read and 1.5
  // leaves the default.
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_number()) {
    report(entry, std::string("'") + key + "' must be a number");
    return;
  }
  const float v = it->get<float>();
  if (v < lo || v > hi) {
    std::ostringstream s;
    s << "'" << key << "' is " << v << ", outside " << lo << ".." << hi << "; the default " << out << " applies";
    report(entry, s.str());
    return;
  }
  out = v;
}

void ReadBool(const json& object, const char* key, const std::string& entry, const Reporter& report, bool& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_boolean()) {
    report(entry, std::string("'") + key + "' must be true or false");
    return;
  }
  out = it->get<bool>();
}

bool ReadName(const json& object, const std::string& kind, std::size_t index, const Reporter& report,
              std::string& out) {
  // Until the name is known, messages point to the entry by its place counted from 1: index 2 is
  // reported as "group #3".
  const std::string entry = kind + " #" + std::to_string(index + 1);
  if (!object.is_object()) {
    report(entry, "must be an object");
    return false;
  }
  auto it = object.find("name");
  if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
    report(entry, "needs a non-empty \"name\"");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// A missing section is allowed and gives null without a report; a section of the wrong type gives
// null with one. The pointer leads into `root` and is valid only as long as that lives.
const json* Section(const json& root, const char* key, const Reporter& report) {
  auto it = root.find(key);
  if (it == root.end()) return nullptr;
  if (!it->is_array()) {
    report(key, "must be a list");
    return nullptr;
  }
  return &*it;
}

}  // namespace

const std::vector<std::string>& SoundGroup::ClipsFor(const std::string& language) const {
  // A language without clips of its own falls back to the general ones. The result refers to the
  // group's own lists, so it must not outlive the group.
  auto it = languageClips.find(language);
  return it != languageClips.end() ? it->second : clips;
}

SoundLibrary SoundLibrary::Load(const std::string& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be opened (missing or unreadable)");
    SoundLibrary empty;
    empty.sourcePath_ = path;
    return empty;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Clip paths are anchored at the folder of the library file, not at the working directory.
  return Parse(text.str(), path, fs::path(path).parent_path().string(), errors);
}

SoundLibrary SoundLibrary::Parse(const std::string& text, const std::string& sourceName, const std::string& baseDir,
                                 std::vector<std::string>& errors) {
  SoundLibrary lib;
  lib.sourcePath_ = sourceName;
  const Reporter report{sourceName, errors};
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // Broken JSON gives a library that has its source path but no entries, as the sections are
    // read only after the whole text has parsed.
    errors.push_back(sourceName + ": is not valid JSON (" + e.what() + ")");
    return lib;
  }
  if (!root.is_object()) {
    errors.push_back(sourceName + ": must hold a JSON object with \"groups\", \"buses\" and \"playlists\"");
    return lib;
  }
  CheckKeys(root, {"groups", "buses", "playlists"}, "top level", report);

  // Buses are read first, whatever their order in the file, because each group's bus name is
  // checked against them below.
  if (const json* buses = Section(root, "buses", report)) {
    for (std::size_t i = 0; i < buses->size(); ++i) {
      const json& b = (*buses)[i];
      SoundBus bus;
      if (!ReadName(b, "bus", i, report, bus.name)) continue;
      const std::string entry = "bus '" + bus.name + "'";
      CheckKeys(b, {"name", "volume"}, entry, report);
      ReadNumber(b, "volume", 0, 1, entry, report, bus.volume);
      if (lib.FindBus(bus.name)) {
        report(entry, "is defined twice; the first one is kept");
        continue;
      }
      // The size before the push is the index the new entry will get. The index entry must also be
      // made before the move, which takes the name away.
      lib.busIndex_.emplace(bus.name, lib.buses_.size());
      lib.buses_.push_back(std::move(bus));
    }
  }

  if (const json* groups = Section(root, "groups", report)) {
    for (std::size_t i = 0; i < groups->size(); ++i) {
      const json& g = (*groups)[i];
      SoundGroup group;
      if (!ReadName(g, "group", i, report, group.name)) continue;
      const std::string entry = "group '" + group.name + "'";
      CheckKeys(g,
                {"name", "clips", "languages", "volume", "pitchVariation", "spatial", "minDistance", "maxDistance",
                 "bus", "loop", "caption"},
                entry, report);
      if (lib.FindGroup(group.name)) {
        report(entry, "is defined twice; the first one is kept");
        continue;
      }
      // The key is tested first because operator[] on a const object must not be used with a
      // missing key. ReadClipList reports its own problems, so only the missing key is reported
      // below.
      if (!g.contains("clips") || !ReadClipList(g["clips"], baseDir, entry, report, group.clips)) {
        if (!g.contains("clips")) report(entry, "needs a non-empty list of clips");
        continue;
      }
      if (auto it = g.find("languages"); it != g.end()) {
        if (!it->is_object()) {
          report(entry, "'languages' must map language names to lists of clips");
        } else {
          for (auto lang = it->begin(); lang != it->end(); ++lang) {
            std::vector<std::string> clips;
            // A language whose list has no usable clip is left out, and ClipsFor then gives the
            // general clips for it.
            if (ReadClipList(lang.value(), baseDir, entry + " language '" + lang.key() + "'", report, clips))
              group.languageClips[lang.key()] = std::move(clips);
          }
        }
      }
      ReadNumber(g, "volume", 0, 1, entry, report, group.volume);
      ReadNumber(g, "pitchVariation", 0, 0.5f, entry, report, group.pitchVariation);
      ReadNumber(g, "minDistance", 0.01f, 10000, entry, report, group.minDistance);
      ReadNumber(g, "maxDistance", 0.01f, 10000, entry, report, group.maxDistance);
      // Compares the final values, defaults included: a group that sets only minDistance to 40
      // still has the default maxDistance of 30, which becomes 41.
      if (group.maxDistance <= group.minDistance) {
        report(entry, "'maxDistance' must be greater than 'minDistance'; it becomes minDistance + 1");
        group.maxDistance = group.minDistance + 1;
      }
      ReadBool(g, "spatial", entry, report, group.spatial);
      ReadBool(g, "loop", entry, report, group.loop);
      if (auto it = g.find("bus"); it != g.end()) {
        if (!it->is_string()) {
          report(entry, "'bus' must be a bus name");
        } else if (!it->get<std::string>().empty() && !lib.FindBus(it->get<std::string>())) {
          report(entry, "bus '" + it->get<std::string>() + "' is not among the buses; the group has no bus");
        } else {
          group.bus = it->get<std::string>();
        }
      }
      if (auto it = g.find("caption"); it != g.end()) {
        if (it->is_string())
          group.caption = it->get<std::string>();
        else
          report(entry, "'caption' must be a term key");
      }
      lib.groupIndex_.emplace(group.name, lib.groups_.size());
      lib.groups_.push_back(std::move(group));
    }
  }

  if (const json* playlists = Section(root, "playlists", report)) {
    for (std::size_t i = 0; i < playlists->size(); ++i) {
      const json& p = (*playlists)[i];
      Playlist playlist;
      if (!ReadName(p, "playlist", i, report, playlist.name)) continue;
      const std::string entry = "playlist '" + playlist.name + "'";
      CheckKeys(p, {"name", "songs", "loop", "shuffle", "volume"}, entry, report);
      if (lib.FindPlaylist(playlist.name)) {
        report(entry, "is defined twice; the first one is kept");
        continue;
      }
      // Playlists kept here have at least one song, and PlaylistController counts on that when it
      // picks from the drawn order.
      if (!p.contains("songs") || !ReadClipList(p["songs"], baseDir, entry, report, playlist.songs)) {
        if (!p.contains("songs")) report(entry, "needs a non-empty list of songs");
        continue;
      }
      ReadBool(p, "loop", entry, report, playlist.loop);
      ReadBool(p, "shuffle", entry, report, playlist.shuffle);
      ReadNumber(p, "volume", 0, 1, entry, report, playlist.volume);
      lib.playlistIndex_.emplace(playlist.name, lib.playlists_.size());
      lib.playlists_.push_back(std::move(playlist));
    }
  }
  return lib;
}

// Gives null for an unknown name. The indexes store positions, not pointers, so they stay right
// when the lists grow during Parse; a returned pointer is good only until its list changes or the
// library goes away.
const SoundGroup* SoundLibrary::FindGroup(const std::string& name) const {
  auto it = groupIndex_.find(name);
  return it == groupIndex_.end() ? nullptr : &groups_[it->second];
}

const SoundBus* SoundLibrary::FindBus(const std::string& name) const {
  auto it = busIndex_.find(name);
  return it == busIndex_.end() ? nullptr : &buses_[it->second];
}

const Playlist* SoundLibrary::FindPlaylist(const std::string& name) const {
  auto it = playlistIndex_.find(name);
  return it == playlistIndex_.end() ? nullptr : &playlists_[it->second];
}

}  // namespace engine
