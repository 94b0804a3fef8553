#pragma once
// The floodgate hatch as the zone behind it sees it: the zone opens to Rod
// once the hatch has been used, that is once it no longer offers its
// interaction. The hatch, an interactable of the world, implements it.

namespace velorin {

class FloodgateHatch {
 public:
  virtual ~FloodgateHatch() = default;
  // The hatch's `interactionAvailable`: true until the player has used it.
  virtual bool HatchInteractionAvailable() const = 0;
};

}  // namespace velorin
