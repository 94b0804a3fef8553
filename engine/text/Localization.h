#pragma once
// The localisation package: the terms table, the current language by its
// English name, and a notification when it changes. One per engine
// (Localization::Get); game code reaches the running one with current().
//
// At first start the language follows the system's locale (LC_ALL,
// LC_MESSAGES, LANG) when it is one of the seven, else English. Nothing is
// stored here: the game keeps the player's choice in its settings.
//
// A key without a row translates to the key itself and logs one warning per
// key; a row with an empty cell for the current language falls back to the
// English cell, with one warning per key and language.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Signal.h"
#include "engine/text/TermsTable.h"

namespace engine {

class Engine;

// Marks a string literal as a term key for the check that every key the
// game uses has a full row in the terms table. It only returns its argument.
constexpr const char* Term(const char* key) {
  return key;
}

class Localization final : public EngineSystem {
 public:
  // The seven languages of the game, by English name, in the order of the
  // game's language ids (1 English ... 7 French).
  static const std::vector<std::string>& SupportedLanguages();
  // The language of a POSIX locale name ("ru_RU.UTF-8" -> "Russian"), or ""
  // when it is none of the seven.
  static std::string LanguageOfLocale(const std::string& locale);
  // The locale the process runs in, from the environment ("" when unset).
  static std::string SystemLocale();

  static Localization& Get(Engine& engine);
  // The running engine's package, or nullptr without an engine.
  static Localization* current();

  Localization();
  const char* systemName() const override { return "Localization"; }

  // Loads the terms table; returns false when it cannot be read at all.
  // Every problem is logged with the file and line.
  bool LoadTerms(const std::string& path);
  bool LoadTermsFromText(const std::string& csv, const std::string& sourceName);
  const TermsTable& terms() const { return terms_; }

  // The translation in the current language; the key itself when missing.
  std::string Translate(const std::string& key);
  // The translation with every "{0}" replaced.
  std::string TranslateWithReplace(const std::string& key, const std::string& replacement);
  // True and the translation when the key has a text for the current
  // language (or an English one); false, no warning and out untouched otherwise.
  bool TryTranslate(const std::string& key, std::string& out) const;
  bool HasTerm(const std::string& key) const { return terms_.Find(key) != nullptr; }

  const std::string& currentLanguage() const { return current_; }
  // Sets the language by English name. An unknown name logs a warning and
  // changes nothing. languageChanged fires when the language really changes.
  bool SetCurrentLanguage(const std::string& englishName);
  Signal<const std::string&> languageChanged;

 private:
  const std::string* Lookup(const std::string& key, bool& fellBack) const;

  TermsTable terms_;
  std::string current_ = "English";
  std::set<std::string> warnedMissing_;
  std::set<std::pair<std::string, std::string>> warnedEmpty_;
};

}  // namespace engine
