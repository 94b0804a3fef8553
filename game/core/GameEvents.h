#pragma once
// The one place where the game's events are raised and heard. Whoever makes
// a moment happen (the player takes an item, a hiding place closes, the
// game manager counts a capture) raises it here; the HUD, the music, the
// analytics, the messages and Rod connect to what they care about, so the
// raiser needs to know none of them. The design's hooks keep their names and
// order; what a hook tells other parts goes out as one of these.
//
// An engine system, made on first use and gone with its engine, so no
// listener outlives a test.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "game/core/GameTypes.h"
#include "game/core/PuzleNames.h"

namespace velorin {

struct ItemEvent {
  PuzleItemName item = PuzleItemName::NONE;
  engine::Handle<engine::GameObject> object;  // empty for an item known only by name
  bool consumed = false;                      // used up: it left the hand for good
};

// A noise of `distance` metres at `position` on a surface tagged `tag`.
struct NoiseEvent {
  engine::Vec3 position{0};
  float distance = 0;
  std::string tag;
};

// A term key for the on-screen message line, shown for `seconds`.
struct MessageRequest {
  std::string key;
  float seconds = 0;
};

// Someone climbing (`climber`, tagged "Player" or "Rod") stepped onto the
// ladder `ladder` (on) or off it.
struct LadderEvent {
  engine::Handle<engine::GameObject> climber;
  engine::Handle<engine::Transform> ladder;
  bool on = false;
};

struct CaptureCount {
  GameScene scene = GameScene::MENU;
  bool lifeUsed = false;  // the neighbourhood costs none
  int livesLeft = 0;
};

class GameEvents : public engine::EngineSystem {
 public:
  const char* systemName() const override { return "GameEvents"; }
  static GameEvents& Of(engine::Engine& engine);

  engine::Signal<const ItemEvent&> itemTaken;    // the item reached the hand
  engine::Signal<const ItemEvent&> itemThrown;   // it left the hand with an impulse
  engine::Signal<const ItemEvent&> itemDropped;  // the drop hook ran
  engine::Signal<const ItemEvent&> itemUsed;
  engine::Signal<PuzleName> puzzleSolved;  // first completion in this game
  engine::Signal<const NoiseEvent&> noiseMade;
  engine::Signal<const MessageRequest&> messageRequested;  // a world object has something to say
  engine::Signal<const LadderEvent&> rodLadder;            // Rod on or off a ladder
  engine::Signal<> playerHidden;
  engine::Signal<> playerOut;
  engine::Signal<> captureBegun;  // Rod's attack started
  engine::Signal<const CaptureCount&> captureCounted;
  engine::Signal<GameScene> sceneArrived;  // the menu or a gameplay scene finished loading
  engine::Signal<GameScene> sceneLeft;     // a gameplay scene is being closed
  engine::Signal<> returnedToMenu;         // the menu is back after a game, before sceneArrived
  engine::Signal<> menuMusicEnded;         // the menu is fading out into a game
  engine::Signal<> languageChanged;        // the player picked another language
  engine::Signal<> gameOver;               // the last life is gone
  engine::Signal<> gameCompleted;
  engine::Signal<bool> chaseMusic;                      // the chase music started (true) or ended (false)
  engine::Signal<const std::string&> chapterTwoOpened;  // its store page, on this platform
};

// The connections of one listener, undone together when it goes.
class EventConnections {
 public:
  EventConnections() = default;
  EventConnections(const EventConnections&) = delete;
  EventConnections& operator=(const EventConnections&) = delete;
  ~EventConnections() { DisconnectAll(); }

  template <typename... Args, typename Fn>
  void Connect(engine::Signal<Args...>& signal, Fn&& fn) {
    int id = signal.AddListener(std::forward<Fn>(fn));
    undo_.push_back([&signal, id] { signal.RemoveListener(id); });
  }
  void DisconnectAll() {
    for (auto& undo : undo_) undo();
    undo_.clear();
  }
  bool connected() const { return !undo_.empty(); }

 private:
  std::vector<std::function<void()>> undo_;
};

}  // namespace velorin
