/*
 * Steps a parsed script through a live game and turns each command into a pass, a wait for a later
 * frame, or a failure with its line. Tick records scene transitions, then runs commands in order:
 * instant ones through Perform, clicks through Click, expectations through Check, and the rest
 * through an action object. Helpers return an empty string for success and a reason otherwise,
 * which FailAt stores. Log lines caught by a sink and fades recorded by Observe feed later
 * expectations. After a restart, Attach must supply the new engine before Tick runs again.
 */
#include "app/PlaytestRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameTypes.h"
#include "game/core/TransitionManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/ui/UIEventsManager.h"

namespace velorin::app {
namespace {

constexpr const char* kCategory = "Playtest";
// Numbers read from the game match when this close (floats are stored as floats).
constexpr double kTolerance = 1e-4;

// The whole text has to be a number: for 12a strtod stops at the a, so *end is not 0. The empty
// string is refused first, since strtod would read it as 0 with *end already 0.
bool NumberOf(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return *end == 0;
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The stored value of a settings key as text, and whether it is there.
bool StoredValue(const engine::SettingsStore& store, const std::string& key, std::string& text, bool& isNumber,
                 double& number) {
  const std::optional<engine::SettingsStore::Value> value = store.Peek(key);
  if (!value) return false;
  if (auto* s = std::get_if<std::string>(&*value)) {
    text = *s;
    isNumber = false;
    return true;
  }
  if (auto* i = std::get_if<int>(&*value)) {
    text = std::to_string(*i);
    number = *i;
  } else {
    // Whatever is neither a string nor an int is read as a float; std::get would throw if the
    // variant came to hold a fourth type.
    const float f = std::get<float>(*value);
    text = engine::Str(f);
    number = f;
  }
  isNumber = true;
  return true;
}

// Whether a label is on screen: active, enabled, not fully transparent and
// not under a switched-off canvas or a fully faded group.
bool Visible(const engine::ui::Text& text) {
  if (!text.isActiveAndEnabled() || text.drawColor().a <= 0.01f) return false;
  // The walk starts at the label's own transform and climbs to the root, so a disabled canvas or
  // faded group at any level hides the label.
  for (engine::Transform* t = text.transform(); t; t = t->parent()) {
    if (auto* canvas = t->GetComponent<engine::ui::Canvas>(); canvas && !canvas->enabled()) return false;
    if (auto* group = t->GetComponent<engine::ui::CanvasGroup>(); group && group->alpha <= 0.01f) return false;
  }
  return true;
}

// Whether `shown` is the translated template, each "{0}" standing for any text.
bool MatchesTemplate(const std::string& shown, const std::string& pattern) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  // Cuts the pattern at each placeholder and skips its three characters: "Found {0} of 5" gives
  // "Found " and " of 5". The text after the last placeholder, possibly empty, is added below, so
  // pieces is never empty.
  for (std::size_t at; (at = pattern.find("{0}", from)) != std::string::npos; from = at + 3)
    pieces.push_back(pattern.substr(from, at - from));
  pieces.push_back(pattern.substr(from));
  if (pieces.size() == 1) return shown == pattern;
  if (shown.compare(0, pieces.front().size(), pieces.front()) != 0) return false;
  std::size_t pos = pieces.front().size();
  // The middle pieces are looked for from left to right, each at its earliest place after the one
  // before, which leaves the most room for the rest.
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    pos = shown.find(pieces[i], pos);
    if (pos == std::string::npos) return false;
    pos += pieces[i].size();
  }
  const std::string& last = pieces.back();
  // The length test keeps the tail from overlapping text already matched. With pattern "ab{0}ba",
  // shown "aba" has pos 2 plus 2 for the tail, which is more than 3, so it does not match.
  return shown.size() >= pos + last.size() && shown.compare(shown.size() - last.size(), last.size(), last) == 0;
}

}  // namespace

PlaytestRunner::PlaytestRunner(engine::Engine& engine, PlaytestScript script)
    : engine_(&engine), script_(std::move(script)) {
  // The sink captures this, so the runner has to stay at one address while it is registered, and
  // the destructor removes it.
  sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view category, std::string_view message) {
    // The runner's own lines are left out because Tick logs the text of each finished command: a
    // passed `expect log X` would otherwise count as a line containing X.
    if (category == kCategory) return;
    log_.push_back({int(level), std::string(category) + ": " + std::string(message)});
  });
}

PlaytestRunner::~PlaytestRunner() {
  engine::Log::RemoveSink(sink_);
}

double PlaytestRunner::Now() const {
  return engine_->clock().unscaledTime;
}

void PlaytestRunner::FailAt(const PlaytestCommand& c, const std::string& why) {
  status_ = Status::Failed;
  failure_ = script_.path + ":" + std::to_string(c.line) + ": `" + c.text + "`: " + why;
}

void PlaytestRunner::Fail(const std::string& why) {
  // A run that has already passed or failed keeps its first result.
  if (status_ != Status::Running) return;
  // Blames the command the script was waiting on; once the commands have run out there is only the
  // script's path to name.
  if (next_ < script_.commands.size()) {
    FailAt(script_.commands[next_], why);
  } else {
    status_ = Status::Failed;
    failure_ = script_.path + ": " + why;
  }
}

void PlaytestRunner::Observe() {
  TransitionManager* t = TransitionManager::instance;
  // Without a transition manager nothing counts as loading.
  bool loading = t && t->loading;
  int handle = engine_->scenes().GetActiveScene().handle;
  double now = Now();
  if (loading && !wasLoading_) fades_.push_back(Fade{now});
  // A new scene handle during a transition marks a load. The fade-out ends at the first load,
  // while loadedAt moves on with each one: a start at 10.0, loads at 11.0 and 11.1 and an end at
  // 12.1 give 1.0 s out and 1.0 s in.
  if (loading && handle != sceneHandle_ && !fades_.empty()) {
    Fade& f = fades_.back();
    if (f.outSeconds < 0) f.outSeconds = now - f.outStart;
    f.loadedAt = now;  // the configuration scene loads the menu at once: the last load counts
  }
  if (!loading && wasLoading_ && !fades_.empty() && fades_.back().loadedAt >= 0)
    fades_.back().inSeconds = now - fades_.back().loadedAt;
  // Stored last, so the tests above compare with the previous call. A second call in the same
  // frame with nothing changed therefore records nothing.
  wasLoading_ = loading;
  sceneHandle_ = handle;
}

PlaytestRunner::Status PlaytestRunner::Tick() {
  Observe();
  // Commands that finish at once run one after another within a single frame. A return from inside
  // the loop leaves next_ alone, so the same command is taken up again on the next Tick.
  while (status_ == Status::Running) {
    if (next_ >= script_.commands.size()) {
      status_ = Status::Passed;
      break;
    }
    const PlaytestCommand& c = script_.commands[next_];
    // The start time is taken once and kept over later frames until the command finishes, so waits
    // and limits count from the first try.
    if (!started_) {
      started_ = true;
      startedAt_ = Now();
    }
    if (c.verb == PlaytestVerb::Click) {
      // A click takes two Ticks. The first injects it and returns, so that the engine can run a
      // frame; the second clears the flag and moves on, and the next command sees what the click
      // did.
      if (!clickSent_) {
        std::string why = Click(c.args[0], c.args.size() > 1 ? std::atof(c.args[1].c_str()) : 0.5);
        if (!why.empty()) {
          FailAt(c, why);
          break;
        }
        clickSent_ = true;
        return status_;
      }
      clickSent_ = false;
    } else if (c.verb == PlaytestVerb::Wait) {
      // A hair of slack: sums of 1/60 s frames land just short of round numbers.
      if (Now() - startedAt_ + 1e-6 < c.seconds) return status_;
    } else if (c.verb == PlaytestVerb::Expect) {
      // The check is made before the time is looked at, so the state is tried once more on the
      // frame the limit runs out. With `within 2` begun at 10.0, a failing check is retried at
      // 11.9 and is final at 12.0. Without a limit the first miss fails the run.
      std::string why = Check(c);
      if (!why.empty()) {
        double waited = Now() - startedAt_;
        if (c.within && waited + 1e-6 < *c.within) return status_;
        FailAt(c, c.within ? why + engine::Str(" (still, after ", *c.within, " s)") : why);
        break;
      }
    } else if (c.verb == PlaytestVerb::Action) {
      std::string why;
      // begin is called only while no action is held, so an action spread over frames begins once.
      // It may return null: with why empty the command is done, otherwise it has failed.
      if (!running_) {
        const PlaytestActionDef* def = FindPlaytestAction(c.what);
        running_ = def ? def->begin(*engine_, c.args, why) : nullptr;
        if (!def) why = "unknown action " + Quoted(c.what);
      }
      if (running_) {
        // The first Step comes in the same frame as begin. An action that has ended is dropped
        // before why is read, so the next action command starts with none held.
        auto progress = running_->Step(Now() - startedAt_, why);
        if (progress == PlaytestRunningAction::Progress::Running) return status_;
        running_.reset();
      }
      if (!why.empty()) {
        FailAt(c, why);
        break;
      }
    } else {
      std::string why = Perform(c);
      // Observed again because the command may itself have begun a transition, and a `fadecount`
      // on the next line can be checked before another frame passes.
      Observe();
      if (!why.empty()) {
        FailAt(c, why);
        break;
      }
    }
    engine::Log::Info(kCategory, engine::Str(script_.path, ":", c.line, ": ok: ", c.text));
    started_ = false;
    ++next_;
    // Returned after next_ has moved on and with status_ still Running, so the first Tick after
    // Attach carries on with the line below the restart.
    if (c.verb == PlaytestVerb::Restart) return Status::Restarting;
  }
  return status_;
}

void PlaytestRunner::Attach(engine::Engine& engine) {
  engine_ = &engine;
  // Transitions are counted per run of the game; the log (and its errors) runs on.
  fades_.clear();
  // With these two reset, the new run's scene is not compared with a handle from the old one.
  wasLoading_ = false;
  sceneHandle_ = -1;
  running_.reset();
}

std::string PlaytestRunner::Perform(const PlaytestCommand& c) {
  switch (c.verb) {
    case PlaytestVerb::Event: {
      if (!UIEventsManager::instance) return "there is no UI event router (UIEventsManager) in the game yet";
      engine::GameObject* item = nullptr;
      // The object is looked up before the event is sent, so a wrong name fails the command
      // without any click reaching the game.
      if (c.args.size() > 1) {
        item = engine::GameObject::Find(c.args[1]);
        if (!item) return "no active object is named " + Quoted(c.args[1]);
      }
      UIEventsManager::instance->OnClickedUI(c.args[0], item, UIEventsManager::kDefaultClickSound);
      return {};
    }
    case PlaytestVerb::Key: {
      engine::Input* input = engine::Input::Of(*engine_);
      if (!input) return "the game runs without its input system";
      // With no second word the key goes down and up in one call, in that order. A lone down
      // leaves it held until the script sends up.
      const bool press = c.args.size() == 1;
      if (press || c.args[1] == "down") input->InjectKey(c.args[0], true);
      if (press || c.args[1] == "up") input->InjectKey(c.args[0], false);
      return {};
    }
    case PlaytestVerb::Screenshot: {
      engine::RenderSystem* render = engine::RenderSystem::Of(*engine_);
      if (!render || !render->drawing()) return "nothing is drawn in this run (no window and no offscreen display)";
      // A relative file goes into the run's data folder, with its log.
      std::filesystem::path file(c.args[0]);
      // Without a data folder a relative path is left as it is and resolves against the working
      // directory.
      if (file.is_relative() && !engine_->options().dataDir.empty()) file = engine_->options().dataDir / file;
      render->CaptureScreenshot(file.string());
      return {};
    }
    case PlaytestVerb::Setting: {
      GameManager* gm = GameManager::instance;
      if (!gm) return "there is no game manager to change a setting";
      double value = std::atof(c.args[1].c_str());
      // The name is tried as a check box first, then as a slider. A check box takes a whole
      // number, so 0.6 is rounded to 1, while a slider keeps the fraction.
      if (auto check = PlaytestCheckBox(c.args[0]))
        gm->SetSettingsValue(*check, int(std::lround(value)));
      else if (auto slider = PlaytestSlider(c.args[0]))
        gm->SetSettingsValue(*slider, float(value));
      return {};
    }
    case PlaytestVerb::Travel: {
      GamePlayController* gc = GamePlayController::instance;
      if (!gc) return "there is no gameplay controller in this scene to travel from";
      // The result is dereferenced unchecked because ParsePlaytest let the line through only if
      // ParseGameScene knew the name.
      gc->OnNewLocationSelected(*ParseGameScene(c.args[0]));
      return {};
    }
    case PlaytestVerb::Catch: {
      GamePlayController* gc = GamePlayController::instance;
      if (!gc) return "there is no gameplay controller in this scene to be caught in";
      gc->OnStartGetAttacked();
      gc->OnGetCatched();
      return {};
    }
    // This is game time, which stands still in a pause, unlike the real time used for waits.
    // `elapsed` measures from here.
    case PlaytestVerb::Mark: markGameTime_ = engine_->clock().time; return {};
    // Nothing to do here: Tick returns Restarting, and its caller quits and starts the game.
    case PlaytestVerb::Restart: return {};
    // Tick handles these itself. They are listed in place of a default so that a compiler can warn
    // about a new verb without a case.
    case PlaytestVerb::Click:
    case PlaytestVerb::Wait:
    case PlaytestVerb::Expect:
    case PlaytestVerb::Action: break;
  }
  return {};
}

std::string PlaytestRunner::ClickPoint(const std::string& objectName, engine::Vec2& centre, double across) const {
  engine::GameObject* target = engine::GameObject::Find(objectName);
  if (!target) return "no active object is named " + Quoted(objectName);
  auto* rect = target->GetComponent<engine::ui::RectTransform>();
  if (!rect) return Quoted(objectName) + " is not an interface object";
  engine::Rect2D r = rect->ScreenRect();
  // Just inside the edges at 0 and 1, where a pointer still lands on the object.
  const float fx = std::clamp(float(across), 0.01f, 0.99f);
  // For a rectangle at x 100 and 200 wide, across 0.25 gives x 150, and across 1 is held to 0.99
  // and gives 298.
  centre = {r.x + r.width * fx, r.y + r.height / 2};
  engine::GameObject* top = engine::ui::UISystem::Get(*engine_).events().RaycastTopmost(centre);
  if (!top) return Quoted(objectName) + " takes no pointer at " + engine::Str(centre.x, ",", centre.y);
  // A child on top, such as a button's label, counts as the object itself; anything else in front
  // is reported as covering it.
  if (top != target && !top->transform()->IsChildOf(target->transform()))
    return Quoted(objectName) + " is covered by " + Quoted(top->name());
  return {};
}

std::string PlaytestRunner::Click(const std::string& objectName, double across) {
  engine::Vec2 centre;
  std::string why = ClickPoint(objectName, centre, across);
  if (!why.empty()) return why;
  engine::ui::EventSystem& events = engine::ui::UISystem::Get(*engine_).events();
  events.InjectPointerDown(0, centre);
  events.InjectPointerUp(0, centre);
  return {};
}

// Compares by name, built-in expectations first and those of other parts last. The words were
// checked against their kinds by ParsePlaytest, so atoi and atof are used without looking for
// errors.
std::string PlaytestRunner::Check(const PlaytestCommand& c) const {
  const auto& a = c.args;
  auto wantInt = [&](std::size_t i) { return std::atoi(a[i].c_str()); };
  auto wantBool = [&](std::size_t i) { return a[i] == "true"; };
  auto boolText = [](bool b) { return b ? "true" : "false"; };

  if (c.what == "scene") {
    int now = engine_->scenes().GetActiveScene().buildIndex;
    // A pending load fails the check even when the number matches, so the expectation cannot pass
    // on a scene that is about to be replaced.
    if (engine_->scenes().loadPending() || now != wantInt(0)) return engine::Str("the scene is ", now);
    return {};
  }
  if (c.what == "state") {
    GamePlayController* gc = GamePlayController::instance;
    if (!gc) return "there is no gameplay controller in this scene";
    std::string_view now = ToString(gc->gameplayState());
    return now == a[0] ? std::string() : "the gameplay state is " + std::string(now);
  }
  if (c.what == "lives") {
    if (!GameManager::instance) return "there is no game manager";
    int now = GameManager::instance->currentLifes();
    return now == wantInt(0) ? std::string() : engine::Str("the lives are ", now);
  }
  if (c.what == "pref") {
    std::string text;
    bool isNumber = false;
    double number = 0;
    if (!StoredValue(engine_->settings(), a[0], text, isNumber, number))
      return "the settings store has no key " + Quoted(a[0]);
    double want = 0;
    // Numbers are compared by value, so both 1 and 1.0 match a stored int 1, and 0.7 matches its
    // nearest float. Strings have to be identical.
    bool matches = isNumber ? NumberOf(a[1], want) && std::fabs(want - number) <= kTolerance : text == a[1];
    return matches ? std::string() : a[0] + " is " + (isNumber ? text : Quoted(text));
  }
  if (c.what == "message") return CheckMessage(a[0]);
  if (c.what == "loading" || c.what == "previousscene") {
    TransitionManager* t = TransitionManager::instance;
    if (!t) return "there is no scene transition manager";
    if (c.what == "loading")
      return t->loading == wantBool(0) ? std::string() : std::string("loading is ") + boolText(t->loading);
    return t->previousScene == wantInt(0) ? std::string() : engine::Str("previousScene is ", t->previousScene);
  }
  if (c.what == "timescale") {
    double want = std::atof(a[0].c_str());
    float now = engine_->clock().timeScale;
    return std::fabs(now - want) <= kTolerance ? std::string() : engine::Str("the time scale is ", now);
  }
  if (c.what == "elapsed") {
    double want = std::atof(a[0].c_str());
    double now = engine_->clock().time - markGameTime_;
    // Within one frame: the mark and the check each fall on a frame boundary.
    double frame = 1.0 / 60.0 + kTolerance;
    return std::fabs(now - want) <= frame ? std::string() : engine::Str(now, " s of game time went by since mark");
  }
  if (c.what == "text") return CheckText(a[0], a[1]);
  if (c.what == "clickable") {
    engine::Vec2 centre;
    std::string why = ClickPoint(a[0], centre);
    // When false is wanted, any reason for not taking the pointer will do, a missing object
    // included.
    if (why.empty() == wantBool(1)) return {};
    return why.empty() ? Quoted(a[0]) + " takes the pointer" : why;
  }
  // Counts transitions begun in this run of the game, including one still under way.
  if (c.what == "fadecount") {
    int now = int(fades_.size());
    return now == wantInt(0) ? std::string() : engine::Str(now, " transitions have started");
  }
  if (c.what == "lastfade") {
    // Ends on the latest fade with a measured fade-in, passing over one still running or one that
    // ended without a load.
    const Fade* done = nullptr;
    for (const Fade& f : fades_)
      if (f.inSeconds >= 0) done = &f;
    if (!done) return "no transition has finished yet";
    // Both ends are seen on frame boundaries.
    double slack = 2.5 / 60.0;
    double out = std::atof(a[0].c_str()), in = std::atof(a[1].c_str());
    if (std::fabs(done->outSeconds - out) <= slack && std::fabs(done->inSeconds - in) <= slack) return {};
    return engine::Str("the last transition faded out in ", done->outSeconds, " s and in in ", done->inSeconds, " s");
  }
  if (c.what == "active") {
    engine::GameObject* found = nullptr;
    // Several objects may share a name. The first active one ends the search; if there is none,
    // the last inactive match is reported.
    for (const auto& o : engine_->objects())
      if (o->name() == a[0] && !o->destroying()) {
        found = o.get();
        if (o->activeInHierarchy()) break;
      }
    if (!found) return "no object is named " + Quoted(a[0]);
    bool now = found->activeInHierarchy();
    return now == wantBool(1) ? std::string() : Quoted(a[0]) + " is " + (now ? "active" : "inactive");
  }
  if (c.what == "log" || c.what == "logcount") {
    // Looks for the text anywhere in "category: message", case included, over all lines since the
    // runner was made, those before a restart too.
    int count = 0;
    for (const LogLine& l : log_)
      if (l.text.find(a[0]) != std::string::npos) ++count;
    if (c.what == "log") return count > 0 ? std::string() : "no log line contains " + Quoted(a[0]);
    return count == wantInt(1) ? std::string() : engine::Str(count, " log lines contain ", Quoted(a[0]));
  }
  if (c.what == "errors") {
    int count = 0;
    std::string last;
    for (const LogLine& l : log_)
      if (l.level >= int(engine::LogLevel::Error)) {
        ++count;
        last = l.text;
      }
    if (count == wantInt(0)) return {};
    return engine::Str(count, " errors were logged", count ? ", the last: " + last : std::string());
  }
  if (const PlaytestExpectationDef* part = FindPlaytestExpectation(c.what)) return part->check(*engine_, c.args);
  return "unknown expectation " + Quoted(c.what);
}

std::string PlaytestRunner::CheckMessage(const std::string& termKey) const {
  engine::Localization* loc = engine::Localization::current();
  std::string pattern;
  // The key is translated first, so the script names a term and the comparison uses the text of
  // the current language.
  if (!loc || !loc->TryTranslate(termKey, pattern)) return "the terms table has no text for " + Quoted(termKey);
  std::vector<std::string> shown;
  for (engine::ui::Text* text : engine_->FindObjectsOfType<engine::ui::Text>()) {
    if (!Visible(*text)) continue;
    if (MatchesTemplate(text->text, pattern)) return {};
    if (!text->text.empty()) shown.push_back(Quoted(text->text));
  }
  std::string list;
  // Lists at most six of the visible texts to keep the failure message short.
  for (std::size_t i = 0; i < shown.size() && i < 6; ++i) list += (i ? ", " : "") + shown[i];
  return "no text on screen reads " + Quoted(pattern) + (list.empty() ? "" : "; on screen: " + list);
}

std::string PlaytestRunner::CheckText(const std::string& objectName, const std::string& value) const {
  bool named = false;
  std::string seen;
  // Several labels may share the name, and one visible label with the right text is enough. Hidden
  // ones only set named, which separates a wrong name from a label that is off screen.
  for (engine::ui::Text* text : engine_->FindObjectsOfType<engine::ui::Text>(true)) {
    if (text->gameObject()->name() != objectName) continue;
    named = true;
    if (!Visible(*text)) continue;
    if (text->text == value) return {};
    seen = text->text;
  }
  if (!named) return "no text object is named " + Quoted(objectName);
  return seen.empty() ? Quoted(objectName) + " is not on screen" : Quoted(objectName) + " reads " + Quoted(seen);
}

}  // namespace velorin::app
