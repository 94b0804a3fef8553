#pragma once
// Playtest commands that the game's parts add to the script language: verbs
// that drive the player (`move`, `walkto`, `look`, ...), which may take
// several frames, and further things `expect` can check (`carrying`,
// `hidden`, ...). Each part lists its own in a table; the script parser
// checks their arguments and the runner calls them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace velorin::app {

enum class PlaytestArg { Word, Int, Number, Bool };

// An action that goes on over several frames. Step is called once after
// each frame until it reports Done or Failed.
class PlaytestRunningAction {
 public:
  enum class Progress { Running, Done, Failed };
  virtual ~PlaytestRunningAction() = default;
  // `realSeconds`: unscaled seconds since the action began. On Failed, `why` says why.
  virtual Progress Step(double realSeconds, std::string& why) = 0;
};

struct PlaytestActionDef {
  const char* verb;
  std::vector<PlaytestArg> args;
  const char* usage;
  // Extra checks of the arguments when the script is read; "" when fine.
  std::function<std::string(const std::vector<std::string>& args)> validate;
  // Starts the action. Returns null for an action done at once (then `why`
  // empty) or one that cannot start (`why` says why).
  std::function<std::unique_ptr<PlaytestRunningAction>(engine::Engine&, const std::vector<std::string>& args,
                                                       std::string& why)>
      begin;
};

struct PlaytestExpectationDef {
  const char* what;
  std::vector<PlaytestArg> args;
  const char* usage;
  std::function<std::string(const std::vector<std::string>& args)> validate;
  // "" when the expectation holds, else what was found instead.
  std::function<std::string(engine::Engine&, const std::vector<std::string>& args)> check;
};

// Every part's actions and expectations.
const std::vector<PlaytestActionDef>& PlaytestActionDefs();
const std::vector<PlaytestExpectationDef>& PlaytestExpectationDefs();
const PlaytestActionDef* FindPlaytestAction(const std::string& verb);
const PlaytestExpectationDef* FindPlaytestExpectation(const std::string& what);

// The active object of that name in the game, else an inactive one, else null.
engine::GameObject* FindPlaytestObject(engine::Engine& engine, const std::string& name);

// The parts' tables.
std::vector<PlaytestActionDef> PlayerPlaytestActions();
std::vector<PlaytestExpectationDef> PlayerPlaytestExpectations();
std::vector<PlaytestActionDef> LookPlaytestActions();
std::vector<PlaytestExpectationDef> LookPlaytestExpectations();
std::vector<PlaytestExpectationDef> SettingsPlaytestExpectations();
std::vector<PlaytestActionDef> RodPlaytestActions();
std::vector<PlaytestExpectationDef> RodPlaytestExpectations();
std::vector<PlaytestActionDef> WorldPlaytestActions();
std::vector<PlaytestExpectationDef> WorldPlaytestExpectations();
std::vector<PlaytestActionDef> PadPlaytestActions();
// Leans the script's pad stick so that the game reads `wanted` past the dead zone (zero: centred).
void SetScriptPadStick(engine::Engine& engine, bool left, float x, float y);
std::vector<PlaytestExpectationDef> PadPlaytestExpectations();

}  // namespace velorin::app
