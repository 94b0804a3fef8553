#pragma once
// The player as Rod needs him: where his feet and eyes are, the kart he may
// drive, the ladder, his hiding, the zone he stands in, his chase music and
// his view at the capture. The player takes the slot when his copy keeps
// the run and gives it back when he goes.

#include "engine/core/Math.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace velorin {

class WayPointsZoneBehaviour;

class ChasedPlayer {
 public:
  static inline ChasedPlayer* current = nullptr;

  virtual engine::Vec3 FeetPoint() const = 0;
  virtual engine::Vec3 EyePoint() const = 0;
  virtual engine::Vec3 BodyPoint() const = 0;
  // Where a ray aimed at the player meets his body: high in his capsule, so
  // low cover hides him crouched but not standing.
  virtual engine::Vec3 SightPoint() const = 0;
  // Driving the kart, and the kart's place and speed (km/h) while there is one.
  virtual bool InKart() const = 0;
  virtual bool KartPoint(engine::Vec3& out) const = 0;
  virtual float KartSpeed() const = 0;
  virtual bool ClimbingLadder() const = 0;
  virtual bool Hidden() const = 0;
  virtual WayPointsZoneBehaviour* Zone() const = 0;
  // The player heard the chase begin (his chase music plays).
  virtual bool KnowsHeIsChased() const = 0;
  virtual void StopChasingMusic() = 0;
  // Where Rod looks for the player in the hiding place he is entering or hides in; false without one.
  virtual bool HidingPlacePoint(engine::Vec3& out) const = 0;
  // Rod reached a hiding place he saw the player enter: the player stands
  // at its discovery point, out of it.
  virtual void PulledOutOfHiding() = 0;
  // The capture: the view locks on Rod's eyes, then moves to `pose` in `seconds`.
  virtual void LookAtRod(const engine::Transform* pose, float seconds) = 0;
  // Every frame of the capture: the view keeps on `point`.
  virtual void KeepLookingAt(const engine::Vec3& point) = 0;

 protected:
  ~ChasedPlayer() = default;
  void ClaimChasedPlayer() { current = this; }
  void ReleaseChasedPlayer() {
    if (current == this) current = nullptr;
  }
};

}  // namespace velorin
