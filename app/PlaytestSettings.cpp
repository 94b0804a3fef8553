// Playtest expectations about the settings: what their controls show and
// what the renderer, the look rig and the HUD were given.

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/PlaytestActions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/player/SimpleSmoothMouseLook.h"
#include "game/ui/CustomCheckboxBehaviour.h"
#include "game/ui/CustomSlider.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/SoundCaptions.h"

namespace velorin::app {
namespace {

// Absolute, not relative: a float 0.7 widened to double is about 0.69999999 and still matches a
// script's 0.7.
constexpr double kTolerance = 1e-3;

// An empty result means the expectation holds; otherwise the text says what was found. With `now`
// 0.7 and `want` "0.5" the gap of 0.2 exceeds the tolerance, so the current value is reported. A
// NaN fails the <= test and is reported too.
std::string Near(const char* what, double now, const std::string& want) {
  return std::fabs(now - std::atof(want.c_str())) <= kTolerance ? std::string() : engine::Str(what, " is ", now);
}

// Reads a[0] and a[1] without checking the count, so it depends on its table row below asking for
// two arguments. The number compared is the control's own value, not the setting behind it.
std::string CheckSlider(engine::Engine& engine, const std::vector<std::string>& a) {
  engine::GameObject* o = FindPlaytestObject(engine, a[0]);
  auto* slider = o ? o->GetComponent<CustomSlider>() : nullptr;
  if (!slider) return "no settings slider is named \"" + a[0] + "\"";
  return Near(a[0].c_str(), slider->value(), a[1]);
}

std::string CheckTicked(engine::Engine& engine, const std::vector<std::string>& a) {
  engine::GameObject* o = FindPlaytestObject(engine, a[0]);
  auto* box = o ? o->GetComponent<CustomCheckboxBehaviour>() : nullptr;
  if (!box) return "no settings checkbox is named \"" + a[0] + "\"";
  // A box without a checkGraphic has no mark to inspect, so its state stands in and the mark
  // comparison below cannot fail.
  const bool shown = box->checkGraphic ? box->checkGraphic->activeInHierarchy() : box->isEnabled;
  // The state is compared before the mark, so a complaint about the mark means the state itself
  // was as wanted.
  if (box->isEnabled != (a[1] == "true")) return a[0] + (box->isEnabled ? " is ticked" : " is not ticked");
  if (shown != box->isEnabled) return a[0] + "'s tick mark does not show its state";
  return {};
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, which a plain char can hold for bytes
  // beyond ASCII, hence the cast.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string CheckCaption(engine::Engine&, const std::vector<std::string>& a) {
  SoundCaptions* captions = SoundCaptions::instance;
  if (!captions) return "there are no sound captions in the HUD";
  const std::vector<std::string> shown = captions->shownTexts();
  std::string all;
  for (const std::string& text : shown) all += (all.empty() ? "" : " ") + text;
  // `none` is matched exactly and before the search, so it asks for an empty display; `None` would
  // be searched for as caption text.
  if (a[0] == "none") return shown.empty() ? std::string() : "the captions shown are " + all;
  // Case is ignored and part of one caption is enough: `door` finds "A Door creaks".
  for (const std::string& text : shown)
    if (Lower(text).find(Lower(a[0])) != std::string::npos) return {};
  return shown.empty() ? "no caption is shown" : "the captions shown are " + all;
}

}  // namespace

std::vector<PlaytestExpectationDef> SettingsPlaytestExpectations() {
  return {
      {"slider", {PlaytestArg::Word, PlaytestArg::Number}, "expect slider OBJECT VALUE", nullptr, CheckSlider},
      {"ticked", {PlaytestArg::Word, PlaytestArg::Bool}, "expect ticked OBJECT true|false", nullptr, CheckTicked},
      {"caption",
       {PlaytestArg::Word},
       "expect caption TEXT|none (a word of a sound caption shown)",
       nullptr,
       CheckCaption},
      {"quality",
       {PlaytestArg::Int},
       "expect quality LEVEL (the renderer's)",
       nullptr,
       [](engine::Engine& engine, const std::vector<std::string>& a) -> std::string {
         engine::RenderSystem* render = engine::RenderSystem::Of(engine);
         if (!render) return "the game runs without its renderer";
         // Levels are whole numbers, so they are compared exactly, without the tolerance.
         return render->qualityLevel() == std::atoi(a[0].c_str())
                    ? std::string()
                    : engine::Str("the renderer's quality level is ", render->qualityLevel());
       }},
      {"sensitivity",
       {PlaytestArg::Number},
       "expect sensitivity VALUE (the look rig's)",
       nullptr,
       [](engine::Engine&, const std::vector<std::string>& a) -> std::string {
         if (!SimpleSmoothMouseLook::instance) return "there is no look rig";
         return Near("the look rig's sensitivity", SimpleSmoothMouseLook::instance->sensivityValue, a[0]);
       }},
      {"hudopacity",
       {PlaytestArg::Number},
       "expect hudopacity VALUE (the HUD's transparency group)",
       nullptr,
       [](engine::Engine&, const std::vector<std::string>& a) -> std::string {
         GameUIManager* hud = GameUIManager::instance;
         if (!hud || !hud->interfaceGroup) return "there is no HUD";
         return Near("the HUD's opacity", hud->interfaceGroup->alpha, a[0]);
       }},
  };
}

}  // namespace velorin::app
