#pragma once
// Finds the sound-group, bus and playlist names that game code and scene data
// use, so a test can check each against the sound library.
//
// In code: a string literal as the first argument of an audio call
// (PlaySound2D("door_open"), StopBus("ROD"), StartPlaylist("Menu"), ...), or
// the default of a field whose name says it holds one (soundName,
// openSoundClip, ambient_sound_name, collisionSoundGroup, playlistName ...).
// In JSON data: any string (or list of strings) under a key that mentions
// "sound" (not a volume or a settings key) or "playlist".

#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <vector>

namespace velorin::testing {

struct SoundUse {
  enum Kind { Group, Bus, Playlist } kind;
  std::string name;
  std::string where;
};

inline std::vector<SoundUse> ScanCode(const std::string& text, const std::string& where) {
  static const std::vector<std::pair<SoundUse::Kind, std::regex>> patterns = {
      {SoundUse::Group,
       std::regex(R"(\b(?:PlaySound2D|PlaySound3DAtPoint|PlaySound3DAtTransform|StopAllOfSound|IsSoundGroupPlaying|)"
                  R"(PlayingCount|GroupVolume)\s*\(\s*"([^"]+)\")")},
      {SoundUse::Bus, std::regex(R"(\b(?:StopBus|SetBusVolume|BusVolume)\s*\(\s*"([^"]+)\")")},
      {SoundUse::Playlist, std::regex(R"(\bStartPlaylist\s*\(\s*"([^"]+)\")")},
      {SoundUse::Group,
       std::regex(R"(\b\w*(?:[sS]oundName|[sS]oundClip|[sS]ound_name|[sS]oundGroup)\w*\s*(?:=|\{)\s*"([^"]+)\")")},
      {SoundUse::Playlist, std::regex(R"(\b\w*[pP]laylistName\w*\s*(?:=|\{)\s*"([^"]+)\")")},
  };
  std::vector<SoundUse> out;
  for (const auto& [kind, re] : patterns)
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
      out.push_back({kind, (*it)[1].str(), where});
  return out;
}

inline void ScanJson(const nlohmann::json& j, const std::string& where, std::vector<SoundUse>& out) {
  if (j.is_array()) {
    for (const auto& e : j) ScanJson(e, where, out);
    return;
  }
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string key = it.key();
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool settingOrVolume = key.find("volume") != std::string::npos || key.ends_with("key");
    const bool sound = key.find("sound") != std::string::npos && !settingOrVolume;
    const bool playlist = key.find("playlist") != std::string::npos && !settingOrVolume;
    auto take = [&](const nlohmann::json& v) {
      if (v.is_string() && !v.get<std::string>().empty())
        out.push_back({playlist ? SoundUse::Playlist : SoundUse::Group, v.get<std::string>(), where});
    };
    if (sound || playlist) {
      if (it->is_array())
        for (const auto& v : *it) take(v);
      else
        take(*it);
    }
    ScanJson(*it, where, out);
  }
}

}  // namespace velorin::testing
