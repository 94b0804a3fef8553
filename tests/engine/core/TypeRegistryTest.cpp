/*
 * Drives a registry that describes C++ types by name, so their fields can be found, read and
 * written without knowing the type. The sample types list their members in static Reflect
 * functions; each test registers the ones it needs in a fresh TypeRegistry, then looks at what the
 * registry hands back. Registration doesn't stop at a fault: the faults pile up as text in
 * Problems(), which the tests read afterwards.
 */
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Marker.h"

namespace engine::testing {
namespace {

enum class Gear { Low, High };

struct Spring {
  float stiffness = 10;
  std::vector<Gear> gears;
  static void Reflect(TypeBuilder<Spring>& t) {
    t.Field("stiffness", &Spring::stiffness).Field("gears", &Spring::gears);
  }
};

struct Door : Component {
  float openAngle = 90;
  Gear gear = Gear::Low;
  std::vector<Spring> springs;
  static void Reflect(TypeBuilder<Door>& t) {
    // The 90.0f repeats the member's initializer and has to change with it, since a declared
    // default that differs from a new object's value is listed as a problem.
    t.Field("openAngle", &Door::openAngle, 90.0f).Field("gear", &Door::gear).Field("springs", &Door::springs);
  }
};

// Component is not the first base: the field must still be found inside it.
struct Noise {
  virtual ~Noise() = default;
  // Nonzero values, so a field write that lands in this base instead of in Door shows up.
  double junk[3] = {1, 2, 3};
};
struct SlidingDoor : Noise, Door {
  float slide = 2;
  // Base<Door>() comes first, which is why Door's fields precede slide in FieldNames().
  static void Reflect(TypeBuilder<SlidingDoor>& t) { t.Base<Door>().Field("slide", &SlidingDoor::slide, 2.0f); }
};

struct TypeRegistryTest : ::testing::Test {
  // The console switch belongs to Log, not to this fixture, so TearDown has to turn it back on for
  // later tests.
  void SetUp() override { Log::SetConsole(false); }
  void TearDown() override { Log::SetConsole(true); }
  TypeRegistry types;
};

TEST_F(TypeRegistryTest, FieldsReachTheirMembersAlsoThroughABaseAndASecondBaseClass) {
  types.RegisterEnum<Gear>("Gear", {{"Low", Gear::Low}, {"High", Gear::High}});
  types.RegisterRecord<Spring>("Spring");
  types.RegisterComponent<SlidingDoor>("SlidingDoor");
  EXPECT_TRUE(types.Problems().empty());

  const TypeInfo* info = types.FindComponent("SlidingDoor");
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->FieldNames(), "openAngle, gear, springs, slide");
  auto made = info->create();
  auto* door = dynamic_cast<SlidingDoor*>(made.get());
  ASSERT_NE(door, nullptr);
  *static_cast<float*>(info->FindField("openAngle")->In(TypeInfo::Owner(made.get()))) = 45;
  *static_cast<float*>(info->FindField("slide")->In(TypeInfo::Owner(made.get()))) = 7;
  EXPECT_EQ(door->openAngle, 45);
  EXPECT_EQ(door->slide, 7);
  EXPECT_EQ(door->junk[0], 1) << "nothing outside the fields was touched";
  EXPECT_EQ(types.TypeOf(*made), info);
}

TEST_F(TypeRegistryTest, ListsAndRecordsCompareElementByElement) {
  types.RegisterEnum<Gear>("Gear", {{"Low", Gear::Low}, {"High", Gear::High}});
  types.RegisterRecord<Spring>("Spring");
  std::vector<Spring> a(2), b(2);
  const ValueType& t = ValueTypeOf<std::vector<Spring>>();
  EXPECT_TRUE(types.Equal(t, &a, &b));
  // Now the second elements differ only in a nested list, one gear against none, so the comparison
  // has to descend into each record's own lists.
  b[1].gears.push_back(Gear::High);
  EXPECT_FALSE(types.Equal(t, &a, &b));
  a[1].gears.push_back(Gear::High);
  EXPECT_TRUE(types.Equal(t, &a, &b));
  // Lengths are now 2 and 1: lists of different length are unequal even though the elements they
  // share match.
  b.pop_back();
  EXPECT_FALSE(types.Equal(t, &a, &b));
}

TEST_F(TypeRegistryTest, RegistrationFaultsAreListedAsProblems) {
  struct Lamp : Component {
    float power = 1;
    // Two faults in one type: the declared 2 against the initializer's 1, and the repeated name.
    static void Reflect(TypeBuilder<Lamp>& t) { t.Field("power", &Lamp::power, 2.0f).Field("power", &Lamp::power); }
  };
  types.RegisterComponent<Lamp>("Lamp");
  types.RegisterComponent<Door>("Lamp");
  types.RegisterComponent<Door>("Door");  // Gear and Spring never registered
  types.RegisterEnum<Gear>("Gear2", {{"Low", Gear::Low}, {"Low", Gear::High}});
  // The missing Spring comes last although Door was registered before Gear2, so references to
  // other types are checked only after the registrations, and types may be registered in any
  // order.
  EXPECT_EQ(types.Problems(), (std::vector<std::string>{
                                  "Lamp.power: the declared default is not what a new Lamp holds",
                                  "Lamp declares the field 'power' twice",
                                  "the component name 'Lamp' is taken",
                                  "the enum 'Gear2' has an empty or repeated member name 'Low'",
                                  "Door.springs: the record engine::testing::(anonymous namespace)::Spring is not "
                                  "registered",
                              }));
}

TEST_F(TypeRegistryTest, TheCoreComponentsRegisterWithoutProblems) {
  RegisterCoreTypes(types);
  EXPECT_TRUE(types.Problems().empty());
  EXPECT_NE(types.FindComponent("Marker"), nullptr);
}

}  // namespace
}  // namespace engine::testing
