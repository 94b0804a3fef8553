#pragma once
// What the world's things need of the player: where he is, what he holds,
// his hand, his footsteps, the ladder and the surface he last aimed at. The
// player takes the slot when his copy keeps the run and gives it back when
// he goes.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/PuzleNames.h"

namespace velorin {

class PuzleItemBehaviour;

// The object the interaction ray last hit and the normal of its surface
// there; no object when it hit nothing.
struct AimedSurface {
  engine::Handle<engine::GameObject> object;
  engine::Vec3 normal{0};
};

class PlayerBody {
 public:
  static inline PlayerBody* current = nullptr;

  virtual engine::Vec3 BodyPosition() const = 0;
  virtual bool IsHolding(const PuzleItemBehaviour* item) const = 0;
  virtual void TakeItem(PuzleItemBehaviour* item) = 0;
  virtual void PlayStepSoundBySurface(float speed) = 0;
  virtual void LeaveLadder() = 0;
  virtual void SetOnLadder(bool on) = 0;
  // The item in the hand; NONE when nothing is carried.
  virtual PuzleItemName CarriedItemName() const = 0;
  virtual AimedSurface LastAimedSurface() const = 0;

 protected:
  ~PlayerBody() = default;
  void ClaimBody() { current = this; }
  void ReleaseBody() {
    if (current == this) current = nullptr;
  }
};

}  // namespace velorin
