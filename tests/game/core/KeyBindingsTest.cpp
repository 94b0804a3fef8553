// The desktop key map: what a rebinding accepts and refuses, its stored
// form, a damaged stored map, and the map in play (DesktopControls).

#include <gtest/gtest.h>

#include <filesystem>

#include "../GameTestFixture.h"
#include "engine/core/SettingsStore.h"
#include "engine/input/Input.h"
#include "game/core/DesktopControls.h"
#include "game/core/KeyBindings.h"

namespace velorin::test {
namespace {

// Each row starts from a fresh default map, where crouching is on q, hiding on e and walking
// forward on w. So keyAfter is the new key for Done and the default for every other result: a
// refused rebinding must leave the old key in place. The same middle mouse button is accepted for
// crouching and refused for walking forward, because the answer depends on the action as well as
// the key.
TEST(KeyBindings, ARebindingTakesAFreeKeyAndRefusesTheRestSayingWhy) {
  using R = KeyBindings::Result;
  struct Case {
    DesktopAction action;
    const char* key;
    R result;
    const char* keyAfter;
  } cases[] = {
      {DesktopAction::Crouch, "c", R::Done, "c"},
      {DesktopAction::Crouch, "C", R::Done, "c"},  // names are not case-sensitive
      {DesktopAction::Crouch, "q", R::Unchanged, "q"},
      {DesktopAction::Crouch, "e", R::Taken, "q"},  // hiding has it
      {DesktopAction::Crouch, "escape", R::Reserved, "q"},
      {DesktopAction::Crouch, "up", R::Reserved, "q"},  // the arrows walk and move the focus
      {DesktopAction::Crouch, "f1", R::Reserved, "q"},
      {DesktopAction::Crouch, "mouse middle", R::Done, "mouse middle"},
      {DesktopAction::WalkForward, "mouse middle", R::KeyOnly, "w"},
      {DesktopAction::Crouch, "no such key", R::Unknown, "q"},
  };
  for (const Case& c : cases) {
    KeyBindings keys;
    // Seeded with the action being rebound, so the Hide check below passes only if Rebind itself
    // wrote the holder: in the Taken row it starts as Crouch.
    DesktopAction holder = c.action;
    EXPECT_EQ(keys.Rebind(c.action, c.key, &holder), c.result) << c.key;
    EXPECT_EQ(keys.KeyOf(c.action), c.keyAfter) << c.key;
    if (c.result == R::Taken) {
      EXPECT_EQ(holder, DesktopAction::Hide);
    }
  }
}

// Two changed actions go out through ToJson and come back through FromJson, and the whole maps are
// compared, so the untouched keys have to survive too.
TEST(KeyBindings, TheStoredFormReadsBackTheSameMap) {
  KeyBindings keys;
  // ASSERT rather than EXPECT: if a rebinding were refused, the round trip would prove less than
  // it claims, as the map would still hold a default there.
  ASSERT_EQ(keys.Rebind(DesktopAction::Interact, "f"), KeyBindings::Result::Done);
  ASSERT_EQ(keys.Rebind(DesktopAction::WalkForward, "i"), KeyBindings::Result::Done);
  std::string error;
  KeyBindings back = KeyBindings::FromJson(keys.ToJson(), &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(back, keys);
  // An action the map does not name (a later version's new one) keeps its default.
  back = KeyBindings::FromJson(R"({"crouch":"c"})", &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(back.KeyOf(DesktopAction::Crouch), "c");
  EXPECT_EQ(back.KeyOf(DesktopAction::Hide), "e");
}

// One bad entry is enough to drop the whole stored map. The last row names only crouching, yet it
// clashes: hiding is not mentioned, keeps its default e, and so shares that key with the stored
// crouch.
TEST(KeyBindings, ADamagedStoredMapGivesTheDefaultsAndSaysWhatIsWrong) {
  struct Case {
    const char* stored;
    const char* says;
  } cases[] = {
      {"{\"crouch\": \"c\"", "not JSON"},
      {"[\"q\"]", "not an object"},
      {R"({"fly":"f"})", "unknown action 'fly'"},
      {R"({"crouch":7})", "is not a text"},
      {R"({"crouch":"kwerty"})", "unknown key 'kwerty'"},
      {R"({"crouch":"escape"})", "kept by the game"},
      {R"({"walk_back":"mouse left"})", "mouse button"},
      {R"({"crouch":"z","hide":"z"})", "'z' is on both 'crouch' and 'hide'"},
      {R"({"crouch":"e"})", "(one of them by default)"},
  };
  for (const Case& c : cases) {
    std::string error;
    KeyBindings keys = KeyBindings::FromJson(c.stored, &error);
    EXPECT_TRUE(keys.IsDefault()) << c.stored;
    // Only a part of the message is looked for, so the wording around it can change; the stored
    // text is printed to tell which row failed.
    EXPECT_NE(error.find(c.says), std::string::npos) << c.stored << " said: " << error;
  }
}

// Runs DesktopControls on an engine with an Input system and keeps the warnings logged on the way.
// Start comes first in every test, before DesktopControls::Of, so that the stored map is already
// in the settings when the controls look for it.
class DesktopControlsTest : public GameTestFixture {
 protected:
  void OnLogLine(const LogLine& line) override {
    if (line.level >= engine::LogLevel::Warning) warnings.push_back(line.message);
  }
  engine::Engine& Start(const std::string& stored = "") {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("velorin_keys_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The directory name is built from the seed and the test name, so a later run can meet it
    // again. Emptying it keeps a map saved by that run from being taken for this test's own.
    std::filesystem::remove_all(dir);
    engine::EngineOptions options;
    options.dataDir = dir.string();
    MakeEngine(options);
    input = engine->AddSystem(std::make_unique<engine::Input>(*engine));
    // Called without a map, Start writes no entry at all, which is the state of a player who never
    // rebound a key.
    if (!stored.empty()) engine->settings().SetString(KeyBindings::kSettingsKey, stored);
    return *engine;
  }
  // Presses a key and runs one frame so the axes are worked out again. Nothing releases the key,
  // so the keys of successive calls add up within a test.
  void Hold(const std::string& key) {
    input->InjectKey(key, true);
    engine->Step(1.0f / 60.0f);
  }

  // Owned by the engine and null until Start has run.
  engine::Input* input = nullptr;
  std::vector<std::string> warnings;
};

// The second call to Of must not report the same damage again, which is why the count is taken
// after it. The count covers every warning since the engine was made, not just those about keys.
TEST_F(DesktopControlsTest, ADamagedStoredMapWarnsOnceNamingItAndTheDefaultsApply) {
  Start(R"({"crouch": "kwerty"})");
  DesktopControls& controls = DesktopControls::Of(*engine);
  EXPECT_TRUE(controls.bindings().IsDefault());
  DesktopControls::Of(*engine);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("key_bindings"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("unknown key 'kwerty'"), std::string::npos) << warnings[0];
}

// The changed event fires for the accepted key and for the return to the defaults, but not for the
// refused one: told goes 1, 1, 2. Going back to the defaults removes the entry instead of storing
// a map equal to them.
TEST_F(DesktopControlsTest, ARebindingIsStoredAndTheDefaultsLeaveNoEntry) {
  Start();
  DesktopControls& controls = DesktopControls::Of(*engine);
  int told = 0;
  controls.changed.AddListener([&] { ++told; });
  ASSERT_EQ(controls.Rebind(DesktopAction::Crouch, "c"), KeyBindings::Result::Done);
  EXPECT_EQ(controls.Rebind(DesktopAction::Crouch, "e"), KeyBindings::Result::Taken);
  EXPECT_EQ(told, 1) << "a refused key changes nothing";
  std::string error;
  EXPECT_EQ(KeyBindings::FromJson(engine->settings().GetString(KeyBindings::kSettingsKey), &error)
                .KeyOf(DesktopAction::Crouch),
            "c");
  controls.RestoreDefaults();
  EXPECT_FALSE(engine->settings().HasKey(KeyBindings::kSettingsKey));
  EXPECT_EQ(told, 2);
}

TEST_F(DesktopControlsTest, ReboundWalkingKeysMoveTheAxesAndTheOldOnesNoLonger) {
  Start(R"({"walk_forward": "i", "walk_left": "j"})");
  // Called for its effect alone: the stored map has to be in play before the first key goes down.
  DesktopControls::Of(*engine);
  Hold("w");
  EXPECT_EQ(input->GetAxisRaw("Vertical"), 0.0f) << "w walks no more";
  Hold("i");
  EXPECT_EQ(input->GetAxisRaw("Vertical"), 1.0f);
  Hold("j");
  EXPECT_EQ(input->GetAxisRaw("Horizontal"), -1.0f);
  // The i key is still held here, so two keys push forward at once and the axis stays at 1 instead
  // of reaching 2.
  Hold("up");
  EXPECT_EQ(input->GetAxisRaw("Vertical"), 1.0f) << "the arrows always walk";
}

}  // namespace
}  // namespace velorin::test
