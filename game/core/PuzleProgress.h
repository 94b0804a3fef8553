#pragma once
// Whether a puzzle of this game has been solved, for the parts below the
// puzzle registry that only need to ask (a zone behind the works the crane
// clears). The registry takes the slot while it lives; with no registry
// nothing has been solved.

#include "game/core/PuzleNames.h"

namespace velorin {

class PuzleProgress {
 public:
  static inline PuzleProgress* current = nullptr;

  virtual bool IsCompleted(PuzleName puzle) const = 0;

  // False when no registry holds the slot.
  static bool Completed(PuzleName puzle) { return current && current->IsCompleted(puzle); }

 protected:
  ~PuzleProgress() = default;
  void ClaimPuzleProgress() { current = this; }
  void ReleasePuzleProgress() {
    if (current == this) current = nullptr;
  }
};

}  // namespace velorin
