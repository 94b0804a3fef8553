#pragma once
// What the player tells the scene's gameplay controller: an item reached his
// hand or left it, he hid or came out. The controller takes the slot when it
// wakes and gives it back when it goes; the menu has none.

namespace velorin {

class PuzleItemBehaviour;

class PlayerHost {
 public:
  static inline PlayerHost* current = nullptr;

  virtual void OnTakePuzleItem(PuzleItemBehaviour* item) = 0;
  virtual void OnDropPuzleItem(PuzleItemBehaviour* item) = 0;
  virtual void OnPlayerHide() = 0;
  virtual void OnPlayerUnHide() = 0;

 protected:
  ~PlayerHost() = default;
  void ClaimPlayerHost() { current = this; }
  void ReleasePlayerHost() {
    if (current == this) current = nullptr;
  }
};

}  // namespace velorin
