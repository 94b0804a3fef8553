#pragma once
// What the world's things need of the player: where he is, what he holds,
// his hand, his footsteps and the ladder. The player takes the slot when his
// copy keeps the run and gives it back when he goes.

#include "engine/core/Math.h"

namespace velorin {

class PuzleItemBehaviour;

class PlayerBody {
 public:
  static inline PlayerBody* current = nullptr;

  virtual engine::Vec3 BodyPosition() const = 0;
  virtual bool IsHolding(const PuzleItemBehaviour* item) const = 0;
  virtual void TakeItem(PuzleItemBehaviour* item) = 0;
  virtual void PlayStepSoundBySurface(float speed) = 0;
  virtual void LeaveLadder() = 0;

 protected:
  ~PlayerBody() = default;
  void ClaimBody() { current = this; }
  void ReleaseBody() {
    if (current == this) current = nullptr;
  }
};

}  // namespace velorin
