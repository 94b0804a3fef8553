/*
 * Loads the sound bank and the terms table through their own loaders and turns the text messages
 * those give back into faults. The sound bank check then goes on through the loaded library and
 * tests the files its groups, their language variants and its playlists name. Both checks append
 * to the caller's list and leave what is already in it. The two loaders word their messages
 * differently, so each check has its own way of splitting them.
 */
#include "game/DataFileChecks.h"

#include <filesystem>

#include "engine/audio/SoundLibrary.h"
#include "engine/scene/AssetPaths.h"
#include "engine/scene/FileReferences.h"
#include "engine/text/TermsTable.h"

namespace velorin {
namespace {

// "FILE: ENTRY: what" (or "FILE: what") from a module's own checker, as a fault.
engine::Fault FaultFromLine(const std::string& line) {
  // Cuts at the first two ": " pairs, so a later pair stays in the message. "a.json: group 'x': no
  // clips" gives the file "a.json", the path "group 'x'" and the message "no clips".
  engine::Fault f;
  std::size_t first = line.find(": ");
  // Without a separator the whole line goes into the file field, so its text still reaches the
  // report.
  if (first == std::string::npos) return {line, engine::kFilePath, "fault"};
  f.file = line.substr(0, first);
  std::string rest = line.substr(first + 2);
  std::size_t second = rest.find(": ");
  if (second == std::string::npos) {
    f.path = engine::kFilePath;
    f.message = rest;
  } else {
    f.path = rest.substr(0, second);
    f.message = rest.substr(second + 2);
  }
  return f;
}

void CheckClips(const std::string& assetsDir, const std::string& bank, const std::string& entry,
                const std::vector<std::string>& clips, std::vector<engine::Fault>& faults) {
  const std::filesystem::path root(assetsDir);
  for (const std::string& clip : clips) {
    // Worked out from the text of the paths alone, without touching the disk. Under the root
    // "assets", "assets/audio/a.ogg" becomes "audio/a.ogg", while "other/a.ogg" becomes
    // "../other/a.ogg" and so still shows that it leads outside.
    const std::string relative = std::filesystem::path(clip).lexically_relative(root).generic_string();
    engine::CheckReferencedFile(assetsDir, relative, "clip", bank, entry, faults);
  }
}

}  // namespace

void CheckSoundBank(const std::string& assetsDir, const std::string& bankFile, std::vector<engine::Fault>& faults) {
  const std::string bank = engine::JoinAssetPath(assetsDir, bankFile);
  std::vector<std::string> errors;
  engine::SoundLibrary library = engine::SoundLibrary::Load(bank, errors);
  for (const std::string& e : errors) faults.push_back(FaultFromLine(e));
  for (const engine::SoundGroup& g : library.groups()) {
    CheckClips(assetsDir, bank, "group '" + g.name + "'", g.clips, faults);
    // A language's clips carry the language in the entry name, so a fault can be told from one in
    // the group's default clips.
    for (auto& [language, clips] : g.languageClips)
      CheckClips(assetsDir, bank, "group '" + g.name + "' language '" + language + "'", clips, faults);
  }
  for (const engine::Playlist& p : library.playlists())
    CheckClips(assetsDir, bank, "playlist '" + p.name + "'", p.songs, faults);
}

void CheckTermsTable(const std::string& assetsDir, std::vector<engine::Fault>& faults) {
  const std::string path = engine::JoinAssetPath(assetsDir, kTermsFile);
  std::vector<std::string> problems;
  engine::TermsTable table;
  table.LoadFile(path, problems);
  // Problems read "SOURCE:LINE: what"; the fault names the line as its place.
  for (const std::string& p : problems) {
    // Starts with the whole problem as the message and the file as its place, which is what
    // remains when the text does not begin with the table's path.
    engine::Fault f{path, engine::kFilePath, p};
    if (p.rfind(path, 0) == 0) {
      std::string rest = p.substr(path.size());
      std::size_t colon = rest.find(": ");
      if (!rest.empty() && rest[0] == ':' && colon != std::string::npos) {
        f.path = "line " + rest.substr(1, colon - 1);
        f.message = rest.substr(colon + 2);
      } else if (rest.rfind(": ", 0) == 0) {
        f.message = rest.substr(2);
      }
    }
    faults.push_back(std::move(f));
  }
}

}  // namespace velorin
