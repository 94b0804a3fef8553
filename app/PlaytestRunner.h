#pragma once
// Runs a playtest script against the running game, one frame at a time:
// the main loop steps the engine, then calls Tick, which carries on with
// the script until a command has to wait for later frames. Waits and
// `within` limits count real (unscaled) seconds, so a paused game, whose
// game time stands still, can still be waited on.

#include <string>
#include <vector>

#include <memory>

#include "app/PlaytestActions.h"
#include "app/PlaytestScript.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace velorin::app {

class PlaytestRunner {
 public:
  // Restarting: a `restart` line has run; the game is to quit and start again
  // on the same data folder, then Attach, and the script goes on.
  enum class Status { Running, Passed, Failed, Restarting };

  PlaytestRunner(engine::Engine& engine, PlaytestScript script);
  ~PlaytestRunner();
  PlaytestRunner(const PlaytestRunner&) = delete;
  PlaytestRunner& operator=(const PlaytestRunner&) = delete;

  // After each frame.
  Status Tick();
  // Goes on against a new run of the game.
  void Attach(engine::Engine& engine);
  Status status() const { return status_; }
  // "FILE:LINE: `command`: why", once failed.
  const std::string& failure() const { return failure_; }
  // Marks the run failed from outside (the main loop ran out of time).
  void Fail(const std::string& why);
  int commandsRun() const { return int(next_); }

 private:
  struct LogLine {
    int level;
    std::string text;  // "category: message"
  };
  // One scene transition as the player sees it: from the moment the screen
  // starts to darken to the load, and from the (last) load to the end of the
  // fade-in.
  struct Fade {
    double outStart = 0;
    double outSeconds = -1;
    double loadedAt = -1;
    double inSeconds = -1;
  };

  // Empty when the expectation holds, else what was found instead.
  std::string Check(const PlaytestCommand& c) const;
  // Runs an instant command; empty on success, else why it failed.
  std::string Perform(const PlaytestCommand& c);
  // Presses and releases the pointer on a named interface object, `across`
  // its width at mid-height, through the UI's event system; empty on success.
  std::string Click(const std::string& objectName, double across = 0.5);
  // Where a click on a named interface object lands; empty when the object
  // (or a child) takes it, else what takes it or why there is none.
  std::string ClickPoint(const std::string& objectName, engine::Vec2& centre, double across = 0.5) const;
  double Now() const;
  // Follows the transitions; called after every frame and every command.
  void Observe();
  std::string CheckMessage(const std::string& termKey) const;
  std::string CheckText(const std::string& objectName, const std::string& value) const;
  void FailAt(const PlaytestCommand& c, const std::string& why);

  engine::Engine* engine_;
  PlaytestScript script_;
  std::size_t next_ = 0;
  bool started_ = false;  // the current command has begun (its wait or within is counting)
  double startedAt_ = 0;  // real time it began
  double markGameTime_ = 0;
  bool clickSent_ = false;  // a click waits one frame for the UI to handle it
  Status status_ = Status::Running;
  std::string failure_;
  std::vector<LogLine> log_;
  std::vector<Fade> fades_;
  bool wasLoading_ = false;
  int sceneHandle_ = -1;
  int sink_ = 0;
  std::unique_ptr<PlaytestRunningAction> running_;  // the current action, while it lasts
};

}  // namespace velorin::app
