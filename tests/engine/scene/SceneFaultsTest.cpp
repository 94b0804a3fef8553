/*
 * Pins the wording of the fault lines that the scene loader's check gives for broken files. The
 * tests build JSON text, run it through FaultsOf, which hands the loader no engine to create
 * objects in, and compare the strings that come back. Three table tests cover object entries, the
 * typed fields of a component and the frame of the file; the others cover several faults at once
 * and nesting that is too deep. A table row must hold a single mistake, because the loops demand
 * exactly one fault.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace engine::testing {
namespace {

using SceneFaults = SceneTest;

// Wraps entries in a valid scene frame, so that whatever is wrong lies in the entries. The text is
// pasted in as it stands: "5" gives "objects": [5], and several entries must bring their own
// commas.
std::string SceneOf(const std::string& objects) {
  return R"({"kind": "scene", "version": 1, "objects": [)" + objects + "]}";
}

struct Case {
  // Printed only when the case fails, to tell which row it was.
  const char* what;
  std::string objects;   // the entries of "objects"
  std::string expected;  // the one fault line
};

// The rows also fix how a place is named. An object goes by its path of names, as in B/C, but an
// entry without a usable name goes by its index, as in [0]. A component goes by its type once that
// is accepted, else by components[0]. For a duplicate id the later object is at fault and the
// message names the earlier one.
TEST_F(SceneFaults, EachFaultNamesTheFileTheObjectPathAndWhatIsWrong) {
  const std::vector<Case> cases = {
      {"not an object", R"(5)", "bad.json: [0]: an object entry must be a JSON object, got 5"},
      {"no name", R"({})", "bad.json: [0]: the object has no \"name\""},
      {"name not a string", R"({"name": 3})", "bad.json: [0]: \"name\" must be a non-empty string, got 3"},
      {"slash in a name", R"({"name": "a/b"})",
       "bad.json: [0]: the name \"a/b\" holds a '/', which separates the parts of object paths"},
      {"misspelt key", R"({"name": "A", "positon": [0, 0, 0]})",
       "bad.json: A: unknown key \"positon\" (did you mean \"position\"?)"},
      {"undefined tag", R"({"name": "A", "tag": "Enemy"})",
       "bad.json: A: the tag \"Enemy\" is not defined (the project file lists the tags)"},
      {"unnamed layer", R"({"name": "A", "layer": "Ghosts"})",
       "bad.json: A: \"layer\" must be the name of a layer, got \"Ghosts\""},
      {"layer by number", R"({"name": "A", "layer": 8})", "bad.json: A: \"layer\" must be the name of a layer, got 8"},
      {"active not a bool", R"({"name": "A", "active": 1})", "bad.json: A: \"active\" must be true or false, got 1"},
      {"short position", R"({"name": "A", "position": [1, 2]})",
       "bad.json: A: position: expected [x, y, z], got an array of 2"},
      {"zero quaternion", R"({"name": "A", "rotation": [0, 0, 0, 0]})",
       "bad.json: A: rotation: expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got an array of 4"},
      {"duplicate id", R"({"id": 1, "name": "A"}, {"name": "B", "children": [{"id": 1, "name": "C"}]})",
       "bad.json: B/C: the id 1 is also used by 'A'"},
      {"id zero", R"({"id": 0, "name": "A"})", "bad.json: A: \"id\" must be a whole number from 1 up, got 0"},
      {"components not a list", R"({"name": "A", "components": {}})",
       "bad.json: A: \"components\" must be a list, got an object"},
      {"children not a list", R"({"name": "A", "children": 1})", "bad.json: A: \"children\" must be a list, got 1"},
      {"component without type", R"({"name": "A", "components": [{"fields": {}}]})",
       "bad.json: A: components[0]: a component entry is an object with a \"type\", got an object"},
      {"unknown component", R"({"name": "A", "components": [{"type": "Mraker"}]})",
       "bad.json: A: components[0]: unknown component \"Mraker\" (did you mean \"Marker\"?)"},
      {"transform as component", R"({"name": "A", "components": [{"type": "Transform"}]})",
       "bad.json: A: components[0]: the transform is given by the object's position, rotation and scale"},
      {"component key", R"({"name": "A", "components": [{"type": "Marker", "field": {}}]})",
       "bad.json: A: Marker: unknown key \"field\" (did you mean \"fields\"?)"},
      {"enabled not a bool", R"({"name": "A", "components": [{"type": "Marker", "enabled": "no"}]})",
       "bad.json: A: Marker: \"enabled\" must be true or false, got \"no\""},
      {"fields not an object", R"({"name": "A", "components": [{"type": "Marker", "fields": []}]})",
       "bad.json: A: Marker: \"fields\" must be an object, got an array of 0"},
      {"misspelt field", R"({"name": "A", "components": [{"type": "Marker", "fields": {"colour": "#fff"}}]})",
       "bad.json: A: Marker has no field \"colour\" (did you mean \"color\"?)"},
      {"nested path", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})",
       "bad.json: A/B: components[0]: unknown component \"Nope\""},
  };
  for (const Case& c : cases) {
    auto faults = FaultsOf(SceneOf(c.objects));
    // The message is evaluated only when the count is wrong, so faults[1] is read only with two or
    // more faults. The assertion also ends the test before faults[0] below could be read from an
    // empty list.
    ASSERT_EQ(faults.size(), 1u) << c.what << ": " << (faults.empty() ? "no fault" : faults[1]);
    EXPECT_EQ(faults[0], c.expected) << c.what;
  }
}

// The reference rows depend on the ids in the surrounding scene: 1 is object A, 2 the Marker on A,
// 3 the child B, which has no components. So "marker": 3 finds an object without a Marker,
// "partner": 2 finds a component of another type, and 99 and 42 find nothing. Some numbers are
// valid JSON but too big for the member: 3000000000 is above the int maximum of 2147483647, and
// 1e39 is above the float maximum of about 3.4e38.
TEST_F(SceneFaults, AValueOfTheWrongKindIsRefusedWithItsFieldPath) {
  // Each case is the "fields" of a Probe on object "A".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("flag": "yes")", "Probe.flag: expected true or false, got \"yes\""},
      {R"("count": 1.5)", "Probe.count: expected a whole number, got 1.5"},
      {R"("count": 3000000000)", "Probe.count: 3000000000 is out of the range of an int"},
      {R"("speed": "fast")", "Probe.speed: expected a number, got \"fast\""},
      {R"("speed": 1e39)", "Probe.speed: expected a number, got 1e+39"},
      {R"("label": 5)", "Probe.label: expected a string, got 5"},
      {R"("caption": null)", "Probe.caption: expected a term key (a string), got null"},
      {R"("mood": "Angry")", "Probe.mood: \"Angry\" is not a member of Mood (members: Calm, Alert, Chasing)"},
      {R"("mood": 1)", "Probe.mood: expected a member name (a string), got 1"},
      {R"("size": [1])", "Probe.size: expected [x, y], got an array of 1"},
      {R"("tint": "#ggg000")",
       "Probe.tint: expected a colour: \"#rrggbb\", \"#rrggbbaa\", [r, g, b] or [r, g, b, a], got \"#ggg000\""},
      {R"("curve": [[0, 1]])",
       "Probe.curve: expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}, got an array of 1"},
      {R"("curve": {"keys": [[1, 0], [0, 1]]})",
       "Probe.curve: key 1 comes before the key ahead of it (times must not decrease)"},
      {R"("curve": {"keys": [[1, 0, 0]]})",
       "Probe.curve: key 0 must be [time, value] or [time, value, inTangent, outTangent], got an array of 3"},
      {R"("curve": {"keys": [], "loop": true})", "Probe.curve: a curve has only \"keys\", not \"loop\""},
      {R"("rawCurve": {"keys": [[0, 1, "step", 0]]})",
       "Probe.rawCurve: key 0 must be [time, value] or [time, value, inTangent, outTangent], got an array of 4"},
      {R"("mask": ["Default", "Nope"])", "Probe.mask: \"Nope\" is not the name of a layer"},
      {R"("mask": 3)", "Probe.mask: expected a list of layer names, or \"Everything\", got 3"},
      {R"("prefab": "../secrets.json")",
       "Probe.prefab: the template path \"../secrets.json\" is refused: the path may not have empty, '.' or '..' "
       "parts"},
      {R"("prefab": "/etc/passwd")",
       "Probe.prefab: the template path \"/etc/passwd\" is refused: the path must be relative to the assets folder"},
      {R"("weights": {"a": 1})", "Probe.weights: expected list of float, got an object"},
      {R"("weights": [1, "2"])", "Probe.weights[1]: expected a number, got \"2\""},
      {R"("corners": [[1, 1, 1]])", "Probe.corners: expected exactly 2 elements, got 1"},
      {R"("route": [{"nam": "x"}])", "Probe.route[0]: Waypoint has no field \"nam\" (did you mean \"name\"?)"},
      {R"("route": [{"codes": [1, "a"]}])", "Probe.route[0].codes[1]: expected a whole number, got \"a\""},
      {R"("route": [5])", "Probe.route[0]: expected an object with the fields of Waypoint, got 5"},
      {R"("moods": ["Calm", "Sleepy"])",
       "Probe.moods[1]: \"Sleepy\" is not a member of Mood (members: Calm, Alert, Chasing)"},
      {R"("buddy": "A")", "Probe.buddy: expected an id of this file, or null, got \"A\""},
      {R"("buddy": 99)", "Probe.buddy: nothing in this file has the id 99"},
      {R"("points": [1, 42])", "Probe.points[1]: nothing in this file has the id 42"},
      {R"("marker": 3)", "Probe.marker: 'A/B' (id 3) has no Marker component"},
      {R"("partner": 2)", "Probe.partner: the id 2 is the Marker on 'A', not a Probe"},
      {R"("anchor": 2)",
       "Probe.anchor: the id 2 is the Marker on 'A'; a reference to an object or a transform needs the id of an "
       "object"},
  };
  for (auto& [fields, expected] : cases) {
    // The Probe comes second on A, after the Marker, and B follows as a child, so the ids 2 and 3
    // exist whatever the row puts into the fields.
    auto faults = FaultsOf(SceneOf(R"({"id": 1, "name": "A", "components": [{"type": "Marker", "id": 2},
        {"type": "Probe", "fields": {)" +
                                   fields + R"(}}], "children": [{"id": 3, "name": "B"}]})"));
    ASSERT_EQ(faults.size(), 1u) << fields << (faults.size() > 1 ? " also: " + faults[1] : "");
    // The rows leave out the file and object, which are the same for all of them.
    EXPECT_EQ(faults[0], "bad.json: A: " + expected) << fields;
  }
}

// These faults carry "(file)" in place of an object path, even the repeated "name", which sits
// inside an object. The last row closes all of its 70 brackets, so the text is well-formed and
// depth is the only thing wrong with it.
TEST_F(SceneFaults, TheFileAsAWholeIsCheckedFirst) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"([])", "the file must hold a JSON object, not an array of 0"},
      {R"({"kind": "template", "version": 1, "root": {"name": "A"}})",
       "this is a \"template\" file, but a scene was expected here"},
      {R"({"kind": "scene", "version": 2, "objects": []})", "\"version\" must be 1, got 2"},
      {R"({"kind": "scene", "objects": []})", "\"version\" must be 1, got nothing"},
      {R"({"version": 1, "objects": []})", "\"kind\" must be \"scene\""},
      {R"({"kind": "scene", "version": 1})", "the scene has no \"objects\" list"},
      {R"({"kind": "scene", "version": 1, "objects": {}})", "\"objects\" must be a list of objects"},
      {R"({"kind": "scene", "version": 1, "objects": [], "name": "x"})",
       "unknown key \"name\" (known: kind, version, objects)"},
      {R"({"kind": "scene", "version": 1, "objects": [{"name": "A", "name": "B"}]})",
       "the key \"name\" appears twice in one object"},
      {std::string(70, '[') + std::string(70, ']'), "the JSON is nested deeper than 64 levels"},
  };
  for (auto& [text, expected] : cases) {
    // The text goes in without SceneOf, since the frame itself is what these rows damage.
    auto faults = FaultsOf(text);
    ASSERT_EQ(faults.size(), 1u) << text;
    EXPECT_EQ(faults[0], "bad.json: (file): " + expected) << text;
  }
  auto syntax = FaultsOf(R"({"kind": "scene",
    "version": 1, "objects": [})");
  ASSERT_EQ(syntax.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // What follows the position is left open.
  EXPECT_EQ(syntax[0].rfind("bad.json: (file): not valid JSON: parse error at line 2, column 31: ", 0), 0u)
      << syntax[0];
  // The same "objects" key that a scene needs is unknown in a template, which has "root" instead.
  // Only the first fault is compared here.
  auto wrongKind = FaultsOf(R"({"kind": "template", "version": 1, "objects": []})", DocumentKind::Template);
  EXPECT_EQ(wrongKind.front(), "bad.json: (file): unknown key \"objects\" (known: kind, version, root)");
}

TEST_F(SceneFaults, EveryFaultOfAFileIsReportedNotOnlyTheFirst) {
  // One file with four mistakes: the tag of A, two fields of its Probe and the layer of its child
  // B. A fault in a parent must not keep its components or children from being checked.
  auto faults = FaultsOf(SceneOf(R"({"name": "A", "tag": "Enemy", "components": [{"type": "Probe",
      "fields": {"count": "x", "speed": "y"}}], "children": [{"name": "B", "layer": "Nope"}]})"));
  // Comparing whole vectors fixes the order too: the object, then its components, then its
  // children.
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "bad.json: A: the tag \"Enemy\" is not defined (the project file lists the tags)",
                        "bad.json: A: Probe.count: expected a whole number, got \"x\"",
                        "bad.json: A: Probe.speed: expected a number, got \"y\"",
                        "bad.json: A/B: \"layer\" must be the name of a layer, got \"Nope\"",
                    }));
}

TEST_F(SceneFaults, DeeplyNestedObjectsAreRefusedWithoutExhaustingTheStack) {
  std::string text = R"({"name": "n"})";
  // Each round puts the text inside one more parent, which adds an object and a list to the
  // nesting. After 31 rounds there are 32 objects in a chain. The frame takes 2 levels, the 31
  // parents take 62 and the innermost object 1, which makes 65, one more than the 64 named in the
  // file-level test.
  for (int i = 0; i < 31; ++i) text = R"({"name": "n", "children": [)" + text + "]}";
  auto faults = FaultsOf(SceneOf(text));
  ASSERT_FALSE(faults.empty());
  // Only the phrase is compared, so the number and the place may change without breaking this
  // test.
  EXPECT_NE(faults[0].find("nested deeper than"), std::string::npos) << faults[0];
}

}  // namespace
}  // namespace engine::testing
