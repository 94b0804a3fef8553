// The instance slot of the managers: the newest copy takes it, or the first
// keeps it; either way a copy that goes empties the slot only if it held it.

#include <gtest/gtest.h>

#include "game/util/ManagerInstance.h"

namespace velorin {
namespace {

struct Newest : ManagerInstance<Newest> {
  bool Claim() { return ClaimInstance(); }
  void Release() { ReleaseInstance(); }
};
struct First : ManagerInstance<First, InstancePolicy::FirstWins> {
  bool Claim() { return ClaimInstance(); }
  void Release() { ReleaseInstance(); }
};

template <typename T>
void CheckSlot(bool firstKeepsIt) {
  T a, b;
  EXPECT_TRUE(a.Claim());
  EXPECT_EQ(T::instance, &a);
  EXPECT_EQ(b.Claim(), !firstKeepsIt);
  T* holder = firstKeepsIt ? &a : &b;
  T* other = firstKeepsIt ? &b : &a;
  EXPECT_EQ(T::instance, holder);
  other->Release();
  EXPECT_EQ(T::instance, holder) << "a copy that does not hold the slot leaves it alone";
  holder->Release();
  EXPECT_EQ(T::instance, nullptr);
  EXPECT_TRUE(other->Claim()) << "an empty slot is taken under either policy";
  other->Release();
}

TEST(ManagerInstance, TheNewestCopyTakesTheSlot) {
  CheckSlot<Newest>(false);
}
TEST(ManagerInstance, TheFirstCopyKeepsTheSlotAndTheSecondIsRefused) {
  CheckSlot<First>(true);
}

}  // namespace
}  // namespace velorin
