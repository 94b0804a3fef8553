/*
 * Checks that scene and template JSON becomes live game objects, and that a faulty file becomes
 * none. One large scene text with many kinds of fields and references feeds most of the tests: a
 * shared checker compares the loaded roots with it value by value, others look at Awake order,
 * inactive objects and disabled components, and one spoils a single word to see the fault text.
 * The template and check-only tests call the loader directly instead of the fixture's Load. The
 * fixture supplies the engine, the type registry and the collected errors.
 */
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/core/Transform.h"

namespace engine::testing {
namespace {

// One file that uses every field kind, references of each sort (to an
// object, a transform, a component by its object's id and by its own id,
// forwards and backwards), and the object-level keys.
const char* kRichScene = R"({
  "kind": "scene",
  "version": 1,
  "objects": [
    {
      "id": 1, "name": "Root", "tag": "Rod", "layer": "Interactable",
      "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        {"type": "Probe", "id": 10, "fields": {
          "flag": true, "count": -7, "speed": 0.25, "label": "hello", "caption": "ui_title", "mood": "Chasing",
          "size": [3, 4], "offset": [0.5, 0, -1], "turn": [10, 20, 30], "tint": "#ff000080",
          "curve": {"keys": [[0, 0, 0, 1], [1, 1, 1, 0]]}, "rawCurve": {"keys": [[0, 2, "inf", "-inf"]]}, "mask": ["Default", "Player"], "prefab": "",
          "weights": [0.1, 0.2], "corners": [[1, 1, 1], [2, 2, 2]],
          "route": [{"name": "a", "point": [1, 0, 0], "anchor": 2, "codes": [4, 5]}, {"name": "b", "wait": 3}],
          "moods": ["Alert", "Calm"],
          "buddy": 2, "anchor": 2, "partner": 3, "marker": 2, "points": [1, 2, null]}},
        {"type": "Marker", "enabled": false}
      ],
      "children": [
        {"id": 2, "name": "Child", "active": false, "components": [{"type": "Marker", "fields": {"label": "m"}}]}
      ]
    },
    {"id": 3, "name": "Other", "components": [{"type": "LoudProbe", "fields": {"volume": 0.9, "partner": 10, "count": 8}}]}
  ]
})";

// What kRichScene says, checked on any copy of its objects.
void ExpectRichScene(const std::vector<GameObject*>& roots) {
  // A failed ASSERT leaves only this function, not the test that called it, which goes on with its
  // next check. The count checks come first because the elements they guard are read right after
  // them.
  ASSERT_EQ(roots.size(), 2u);
  GameObject* root = roots[0];
  GameObject* other = roots[1];
  ASSERT_EQ(root->transform()->childCount(), 1);
  GameObject* child = root->transform()->GetChild(0)->gameObject();

  EXPECT_EQ(root->name(), "Root");
  EXPECT_EQ(root->tag(), "Rod");
  // The file gives layers by name. Interactable is number 8; Default and Player in the mask below
  // are 0 and 11.
  EXPECT_EQ(root->layer(), 8);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_FALSE(child->activeSelf());
  EXPECT_EQ(root->transform()->localPosition(), Vec3(1, 2, 3));
  // Turning Euler angles into a rotation rounds, so the test measures the angle between the two
  // instead of asking for equality.
  EXPECT_LT(math::Angle(root->transform()->localRotation(), math::Euler(0, 90, 0)), 1e-3f);
  EXPECT_EQ(root->transform()->localScale(), Vec3(2));

  auto* p = root->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  EXPECT_EQ(p->speed, 0.25f);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->caption.key, "ui_title");
  EXPECT_EQ(p->mood, Mood::Chasing);
  EXPECT_EQ(p->size, Vec2(3, 4));
  EXPECT_EQ(p->offset, Vec3(0.5f, 0, -1));
  EXPECT_LT(math::Angle(p->turn, math::Euler(10, 20, 30)), 1e-3f);
  // "#ff000080" holds red, green, blue and alpha as hex bytes; the last pair, 80, is 128.
  EXPECT_EQ(p->tint, Color::FromBytes(255, 0, 0, 128));
  ASSERT_EQ(p->curve.keys().size(), 2u);
  // A key lists time, value, in tangent and out tangent, so [1, 1, 1, 0] has an in tangent of 1.
  EXPECT_EQ(p->curve.keys()[1].inTangent, 1.0f);
  // Time 2 lies past the last key at time 1, so the curve stays at that key's value, 1.
  EXPECT_EQ(p->curve.Evaluate(2.0f), 1.0f) << "the evaluating curve itself holds the keys";
  ASSERT_EQ(p->rawCurve.keys().size(), 1u);
  EXPECT_EQ(p->rawCurve.keys()[0].value, 2.0f);
  EXPECT_EQ(p->rawCurve.keys()[0].inTangent, INFINITY) << "a step";
  EXPECT_EQ(p->rawCurve.keys()[0].outTangent, -INFINITY);
  EXPECT_EQ(p->mask, Layers::MaskOf(0) | Layers::MaskOf(11));
  EXPECT_TRUE(p->prefab.empty());
  EXPECT_EQ(p->weights, (std::vector<float>{0.1f, 0.2f}));
  EXPECT_EQ(p->corners[1], Vec3(2));
  ASSERT_EQ(p->route.size(), 2u);
  EXPECT_EQ(p->route[0].name, "a");
  EXPECT_EQ(p->route[0].anchor.get(), child->transform());
  EXPECT_EQ(p->route[0].codes, (std::vector<int>{4, 5}));
  EXPECT_EQ(p->route[0].wait, 1.0f) << "a field the file leaves out keeps its default";
  EXPECT_EQ(p->route[1].wait, 3.0f);
  EXPECT_EQ(p->moods, (std::vector<Mood>{Mood::Alert, Mood::Calm}));
  EXPECT_EQ(p->buddy.get(), child);
  EXPECT_EQ(p->anchor.get(), child->transform());
  // Id 3 belongs to the object, not to a component. Its one component is a LoudProbe, which counts
  // as a Probe, so the field accepts it.
  EXPECT_EQ(p->partner.get(), other->GetComponent<LoudProbe>()) << "an object's id picks its first Probe";
  EXPECT_EQ(p->marker.get(), child->GetComponent<Marker>());
  ASSERT_EQ(p->points.size(), 3u);
  EXPECT_EQ(p->points[0].get(), root->transform());
  // A null in a list keeps its slot, which is why the list has three entries and not two.
  EXPECT_EQ(p->points[2].get(), nullptr);

  auto* markers = root->GetComponents<Marker>().front();
  EXPECT_FALSE(markers->enabled());
  auto* loud = other->GetComponent<LoudProbe>();
  EXPECT_EQ(loud->volume, 0.9f);
  EXPECT_EQ(loud->count, 8) << "base fields are authored on the derived type";
  EXPECT_EQ(loud->partner.get(), p) << "a component id picks that component";
}

using SceneLoading = SceneTest;

TEST_F(SceneLoading, FillsEveryKindOfFieldAndReference) {
  LoadResult r = Load(kRichScene);
  // The message is built only when the check fails. The test for an empty list covers a load that
  // fails without reporting a fault.
  ASSERT_TRUE(r.ok) << (r.faults.empty() ? "" : r.faults[0].ToString());
  ExpectRichScene(r.roots);
  EXPECT_TRUE(errors.empty());
}

// Root's Probe points forward to an object listed after it, so this passes only if references are
// filled in as a separate step before the first Awake runs.
TEST_F(SceneLoading, EveryReferenceIsInPlaceBeforeTheFirstAwakeWhichRunInFileOrder) {
  LoadResult r = Load(kRichScene);
  ASSERT_TRUE(r.ok);
  auto* first = r.roots[0]->GetComponent<Probe>();
  auto* second = r.roots[1]->GetComponent<LoudProbe>();
  EXPECT_TRUE(first->partnerReadyAtAwake) << "the partner belongs to a later root";
  EXPECT_TRUE(second->partnerReadyAtAwake);
  EXPECT_EQ(first->awakeOrder, 0);
  EXPECT_EQ(second->awakeOrder, 1);
}

// The two switches act differently: the inactive child's Marker is not woken at all, while Root's
// disabled Marker does wake but does not count as active and enabled.
TEST_F(SceneLoading, InactiveObjectsStayAsleepAndDisabledComponentsStayDisabled) {
  LoadResult r = Load(kRichScene);
  ASSERT_TRUE(r.ok);
  GameObject* child = r.roots[0]->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_FALSE(child->GetComponent<Marker>()->awoken());
  Marker* disabled = r.roots[0]->GetComponent<Marker>();
  EXPECT_TRUE(disabled->awoken());
  EXPECT_FALSE(disabled->isActiveAndEnabled());
}

TEST_F(SceneLoading, AFileWithOneFaultMakesNoObjectsAtAll) {
  std::string text = kRichScene;
  // The word is 9 characters long with its quotes. If it ever left the scene text, find would
  // return npos and replace would throw.
  text.replace(text.find("\"Chasing\""), 9, "\"Chasin\"");
  LoadResult r = Load(text);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_EQ(r.faults[0].ToString(),
            "test.json: Root: Probe.mood: \"Chasin\" is not a member of Mood (did you mean \"Chasing\"?)");
  // Even Other, which has no fault of its own, must not be created, so a failed load leaves
  // nothing to clean up.
  EXPECT_TRUE(engine->objects().empty());
}

TEST_F(SceneLoading, ATemplateCopyRefersToItsOwnObjects) {
  // Both loads below use this one document and therefore the same ids, 1 and 2. Ids must be looked
  // up within a single load, or one copy's buddy could end up as the other copy's child.
  Json doc = Json::parse(R"({"kind": "template", "version": 1, "root": {
      "id": 1, "name": "Stone", "position": [0, 5, 0],
      "components": [{"type": "Probe", "fields": {"buddy": 2}}],
      "children": [{"id": 2, "name": "Model"}]}})");
  GameObject* parent = engine->CreateObject("Hand");
  parent->transform()->SetPosition({10, 0, 0});
  SceneLoader loader(types);
  LoadResult atOwnPose = loader.LoadTemplate(*engine, "stone.json", doc, parent->transform(), nullptr);
  // This pose replaces the root's own [0, 5, 0]. The first copy gets no pose, keeps its own and
  // lands at (10, 0, 0) + (0, 5, 0) = (10, 5, 0).
  Pose pose{{1, 2, 3}, math::Euler(0, 180, 0)};
  LoadResult atPose = loader.LoadTemplate(*engine, "stone.json", doc, nullptr, &pose);
  ASSERT_TRUE(atOwnPose.ok && atPose.ok);

  GameObject* a = atOwnPose.roots[0];
  GameObject* b = atPose.roots[0];
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_EQ(a->transform()->position(), Vec3(10, 5, 0)) << "the template's local pose under the parent";
  EXPECT_LT(glm::length(b->transform()->position() - Vec3(1, 2, 3)), 1e-5f);
  EXPECT_LT(math::Angle(b->transform()->rotation(), pose.rotation), 1e-3f);
  EXPECT_EQ(a->GetComponent<Probe>()->buddy.get(), a->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(b->GetComponent<Probe>()->buddy.get(), b->transform()->GetChild(0)->gameObject());
}

TEST_F(SceneLoading, CheckingMakesNothingAndListsTheTermKeys) {
  // Check gets the text but no engine to create objects in. Only the caption field yields a term
  // key; the label "hello" is ordinary text and is not listed.
  CheckResult c = SceneLoader(types).Check("rich.json", kRichScene, DocumentKind::Scene);
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(c.termKeys, (std::vector<std::string>{"ui_title"}));
  EXPECT_TRUE(engine->objects().empty());
}

}  // namespace
}  // namespace engine::testing
