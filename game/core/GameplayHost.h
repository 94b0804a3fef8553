#pragma once
// What the game manager, the transitions, Rod and the world's objects need of
// the loaded gameplay scene: its set-up and closing hooks, the tutorial's, its
// state, Rod's capture, and the carried item used on something (a key in a lock). The
// scene's gameplay controller takes the slot when it wakes and gives it back
// when it goes; the menu has none.

#include "game/core/GameTypes.h"
#include "game/core/PuzleNames.h"

namespace velorin {

class GameplayHost {
 public:
  static inline GameplayHost* current = nullptr;

  virtual void OnInitializeGameplay() = 0;
  virtual void OnStartTutorial() = 0;
  virtual void OnFinishTutorial() = 0;
  virtual void OnFinishSceneTutorial() = 0;
  virtual void OnCloseGameplayScene() = 0;
  // Rod's capture: it begins (the player freezes), then it is counted.
  virtual void OnStartGetAttacked() = 0;
  virtual void OnGetCatched() = 0;
  virtual GameplayState gameplayState() const = 0;
  // The carried item was used on an object; the controller turns it into
  // the matching puzzle and uses the item up.
  virtual void OnUsePuzleItem(PuzleItemName item) = 0;

 protected:
  ~GameplayHost() = default;
  void ClaimGameplayHost() { current = this; }
  void ReleaseGameplayHost() {
    if (current == this) current = nullptr;
  }
};

}  // namespace velorin
