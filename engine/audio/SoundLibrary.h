#pragma once
// The game's sound definitions, read from one JSON file:
//
//   { "buses":     [ { "name": "ROD", "volume": 1 } ],
//     "groups":    [ { "name": "rod_laugh", "clips": ["voice/en/rod_laugh_1.ogg"],
//                      "languages": { "Spanish": ["voice/es/rod_laugh_1.ogg"] },
//                      "volume": 1, "pitchVariation": 0.05, "spatial": true,
//                      "minDistance": 1.5, "maxDistance": 25, "bus": "ROD", "loop": false,
//                      "caption": "caption_rod_laugh" } ],
//     "playlists": [ { "name": "Menu", "songs": ["music/menu_1.ogg"], "loop": true,
//                      "shuffle": false, "volume": 1 } ] }
//
// Clip paths are relative to the file's folder and may not leave it. A bad
// entry is reported (file, entry, what is wrong) and skipped; the rest loads.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct SoundGroup {
  std::string name;
  std::vector<std::string> clips;  // full paths; one is drawn at random per play
  // Clips of a language (by its English name) replace `clips` while that
  // language is selected: voice lines.
  std::map<std::string, std::vector<std::string>> languageClips;
  float volume = 1.0f;
  float pitchVariation = 0.0f;  // each play draws a pitch in 1 ± this
  bool spatial = true;          // false: always 2D, even when played at a point
  float minDistance = 1.0f;     // full volume up to here
  float maxDistance = 30.0f;    // silent from here on (linear fall-off between)
  std::string bus;              // empty: no bus
  bool loop = false;
  std::string caption;  // term key of its on-screen caption; empty: never captioned

  const std::vector<std::string>& ClipsFor(const std::string& language) const;
};

struct SoundBus {
  std::string name;
  float volume = 1.0f;
};

struct Playlist {
  std::string name;
  std::vector<std::string> songs;  // full paths, played in order
  bool loop = true;                // after the last song, the first again
  bool shuffle = false;            // draw the order anew each round
  float volume = 1.0f;
};

class SoundLibrary {
 public:
  // Reads a library file. Problems go to `errors` (each names the file and
  // the entry); the entries that are sound are kept. A missing or unreadable
  // file gives an empty library and one error.
  static SoundLibrary Load(const std::string& path, std::vector<std::string>& errors);
  // The same from text; `sourceName` names it in messages, `baseDir` anchors the clip paths.
  static SoundLibrary Parse(const std::string& text, const std::string& sourceName, const std::string& baseDir,
                            std::vector<std::string>& errors);

  const SoundGroup* FindGroup(const std::string& name) const;
  const SoundBus* FindBus(const std::string& name) const;
  const Playlist* FindPlaylist(const std::string& name) const;

  const std::vector<SoundGroup>& groups() const { return groups_; }
  const std::vector<SoundBus>& buses() const { return buses_; }
  const std::vector<Playlist>& playlists() const { return playlists_; }
  const std::string& sourcePath() const { return sourcePath_; }

 private:
  std::string sourcePath_;
  std::vector<SoundGroup> groups_;
  std::vector<SoundBus> buses_;
  std::vector<Playlist> playlists_;
  std::unordered_map<std::string, std::size_t> groupIndex_, busIndex_, playlistIndex_;
};

}  // namespace engine
