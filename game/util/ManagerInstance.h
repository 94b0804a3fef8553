#pragma once
// The static `instance` slot of a manager. A manager claims it when it
// wakes and releases it when it goes, so each test and each scene starts
// clean. Two policies, as the managers have them: the newest copy takes the
// slot (a scene's controller replacing the last scene's), or the first one
// keeps it and a second copy stays inert (the persistent managers, whose
// scene may be opened again).

namespace velorin {

enum class InstancePolicy { NewestWins, FirstWins };

template <typename T, InstancePolicy Policy = InstancePolicy::NewestWins>
class ManagerInstance {
 public:
  static inline T* instance = nullptr;

 protected:
  // Takes the slot; false when the first copy keeps it and this one is the second.
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    if (Policy == InstancePolicy::FirstWins && instance && instance != self) return false;
    instance = self;
    return true;
  }
  bool IsInstance() const { return instance == static_cast<const T*>(this); }
  // Empties the slot if this copy holds it.
  void ReleaseInstance() {
    if (IsInstance()) instance = nullptr;
  }
};

}  // namespace velorin
