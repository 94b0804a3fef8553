/*
 * Turns keys into text in the current language, using a table with a column per language. The
 * constructor takes the language from the environment's locale, and SetCurrentLanguage changes it.
 * Translate and TryTranslate share Lookup, which tries the current column and then English; on a
 * miss Translate warns and returns the key, while TryTranslate only reports false. The warned sets
 * keep a repeated miss from logging again until terms are reloaded.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kCategory = "Localization";

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  if (what.empty()) return text;
  // The search resumes after the inserted text, so a replacement that itself contains the pattern
  // cannot loop forever.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}
}  // namespace

const std::vector<std::string>& Localization::SupportedLanguages() {
  static const std::vector<std::string> kNames = {"English", "Spanish", "Russian", "Portuguese",
                                                  "German",  "Chinese", "French"};
  return kNames;
}

std::string Localization::LanguageOfLocale(const std::string& locale) {
  // "pt_BR.UTF-8@euro" -> "pt"
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    code.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  }
  static constexpr std::pair<const char*, const char*> kCodes[] = {
      {"en", "English"}, {"es", "Spanish"}, {"ru", "Russian"}, {"pt", "Portuguese"},
      {"de", "German"},  {"zh", "Chinese"}, {"fr", "French"}};
  // Codes must match whole: "C.UTF-8" is cut to "c", matches nothing and gives an empty string.
  for (auto [c, name] : kCodes)
    if (code == c) return name;
  return {};
}

std::string Localization::SystemLocale() {
  // POSIX precedence for the language of messages.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    // An empty variable counts as unset. The first filled one decides alone: LC_ALL=C with
    // LANG=fr_FR yields "C", so the constructor picks English.
    if (value && *value) return value;
  }
  return {};
}

Localization& Localization::Get(Engine& engine) {
  if (auto* l = engine.GetSystem<Localization>()) return *l;
  return *engine.AddSystem(std::make_unique<Localization>());
}

Localization* Localization::current() {
  return Engine::instance ? &Get(*Engine::instance) : nullptr;
}

Localization::Localization() {
  std::string fromLocale = LanguageOfLocale(SystemLocale());
  current_ = fromLocale.empty() ? "English" : fromLocale;
}

bool Localization::LoadTerms(const std::string& path) {
  std::vector<std::string> problems;
  bool ok = terms_.LoadFile(path, problems);
  for (const std::string& p : problems) Log::Warning(kCategory, p);
  for (const std::string& lang : terms_.languages())
    if (std::find(SupportedLanguages().begin(), SupportedLanguages().end(), lang) == SupportedLanguages().end())
      Log::Warning(kCategory, path + ": the column " + lang + " is not one of the game's languages");
  // The new table may fill old gaps or open new ones, so warnings start afresh, even after a
  // failed load.
  warnedMissing_.clear();
  warnedEmpty_.clear();
  return ok;
}

bool Localization::LoadTermsFromText(const std::string& csv, const std::string& sourceName) {
  std::vector<std::string> problems;
  bool ok = terms_.ParseCsv(csv, sourceName, problems);
  for (const std::string& p : problems) Log::Warning(kCategory, p);
  warnedMissing_.clear();
  warnedEmpty_.clear();
  return ok;
}

const std::string* Localization::Lookup(const std::string& key, bool& fellBack) const {
  fellBack = false;
  if (const std::string* cell = terms_.Cell(key, terms_.LanguageIndex(current_))) return cell;
  if (current_ != "English") {
    if (const std::string* english = terms_.Cell(key, terms_.LanguageIndex("English"))) {
      fellBack = true;
      return english;
    }
  }
  return nullptr;
}

std::string Localization::Translate(const std::string& key) {
  bool fellBack = false;
  if (const std::string* text = Lookup(key, fellBack)) {
    // fellBack is tested first so that ordinary lookups add nothing to the set. The pair includes
    // the language, so the same key warns again after a switch.
    if (fellBack && warnedEmpty_.insert({key, current_}).second)
      Log::Warning(kCategory, "the term '" + key + "' has no " + current_ + " text; English is shown");
    return *text;
  }
  // The term exists, but neither tried column gave text.
  if (terms_.Find(key)) {
    if (warnedEmpty_.insert({key, current_}).second)
      Log::Warning(kCategory, "the term '" + key + "' has no " + current_ + " text; the key is shown");
  } else if (warnedMissing_.insert(key).second) {
    Log::Warning(kCategory, "no term '" + key + "' in " +
                                (terms_.source().empty() ? "the terms table" : terms_.source()) + "; the key is shown");
  }
  return key;
}

std::string Localization::TranslateWithReplace(const std::string& key, const std::string& replacement) {
  // A missing term passes its key through the same replacement.
  return ReplaceAll(Translate(key), "{0}", replacement);
}

bool Localization::TryTranslate(const std::string& key, std::string& out) const {
  bool fellBack = false;
  const std::string* text = Lookup(key, fellBack);
  // On failure out is left as it was.
  if (!text) return false;
  out = *text;
  return true;
}

bool Localization::SetCurrentLanguage(const std::string& englishName) {
  const auto& names = SupportedLanguages();
  if (std::find(names.begin(), names.end(), englishName) == names.end()) {
    Log::Warning(kCategory, "unknown language '" + englishName + "'; it stays " + current_);
    return false;
  }
  // Choosing the active language succeeds without raising the event.
  if (englishName == current_) return true;
  current_ = englishName;
  // current_ is already updated, so a listener that calls Translate gets the new language.
  languageChanged.Invoke(current_);
  return true;
}

}  // namespace engine
