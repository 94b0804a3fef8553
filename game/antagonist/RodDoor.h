#pragma once
// A door as Rod sees it: whether he may open it, its kind (a double door
// takes both hands, a one-way door opens without the animation), its own
// opening operation and its collider. The door kinds implement it beside
// their container behaviour; Rod finds it on the collider his ray hits.

namespace engine {
class Collider;
}

namespace velorin {

class RodDoor {
 public:
  virtual ~RodDoor() = default;
  // Closed, not locked with a key and not moving.
  virtual bool ClosedForRod() const = 0;
  virtual bool LockedWithKey() const = 0;
  virtual bool IsDoubleDoor() const { return false; }
  virtual bool IsOneDirectionDoor() const { return false; }
  // The door's own interaction: opens it, or closes it again.
  virtual void InteractForRod() = 0;
  virtual engine::Collider* DoorCollider() const = 0;
};

}  // namespace velorin
