/*
 * Checks that live objects can be written back to scene or template JSON and read again without
 * loss. The main path is a round trip: load a text, save it, load the result and save once more,
 * handing the ids from each load to the writer as hints. The other tests pin down the exact text
 * of a small scene, the warnings for things that have no place in a file, and the template form
 * with its single root.
 */
#include "engine/scene/SceneWriter.h"

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/core/Transform.h"

namespace engine::testing {
namespace {

using SceneSaving = SceneTest;

// Objects in every field kind, with references across roots and into lists.
const char* kScene = R"({"kind": "scene", "version": 1, "objects": [
  {"id": 4, "name": "Root", "tag": "Rod", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 270, 0],
   "components": [
     {"type": "Probe", "fields": {
       "flag": true, "count": 9, "speed": 0.1, "caption": "menu_play", "mood": "Alert", "turn": [15, 30, 0],
       "tint": [0.1, 0.2, 0.3, 0.5], "curve": {"keys": [[0, 1], [2, 3, 0.5, -0.5]]}, "rawCurve": {"keys": [[1, 1, "-inf", 0]]}, "mask": "Everything",
       "weights": [1.5], "corners": [[0, 0, 1], [0, 1, 0]], "moods": ["Chasing"],
       "route": [{"name": "gate", "anchor": 7}], "buddy": 7, "partner": 9, "points": [4, 7]}}],
   "children": [{"id": 7, "name": "Gate", "active": false, "scale": [1, 2, 1]}]},
  {"id": 5, "name": "Second", "components": [
     {"type": "Marker"},
     {"type": "LoudProbe", "id": 9, "enabled": false, "fields": {"volume": 1, "marker": 5}}]}
]})";

// Saves the roots, expecting no warnings, and returns the text. The hints carry ids over from a
// load and may be null. The failure message is built only on failure, so front() is not called on
// an empty list.
std::string SaveAll(const TypeRegistry& types, const std::vector<GameObject*>& roots, const IdHints* hints = nullptr) {
  WriteResult w = SceneWriter(types).WriteScene(roots, "out.json", hints);
  EXPECT_TRUE(w.warnings.empty()) << w.warnings.front().ToString();
  return w.text;
}

TEST_F(SceneSaving, ASavedSceneLoadsToTheSameObjectsAndSavesToTheSameText) {
  LoadResult loaded = Load(kScene);
  ASSERT_TRUE(loaded.ok) << loaded.faults.front().ToString();
  // This text is not compared with kScene, which is laid out by hand. What has to stay the same is
  // the text of a second save.
  const std::string text = SaveAll(types, loaded.roots, &loaded.ids);

  LoadResult again = Load(text, "out.json");
  ASSERT_TRUE(again.ok) << again.faults.front().ToString() << "\n" << text;
  EXPECT_EQ(SaveAll(types, again.roots, &again.ids), text);

  // The copy holds the values themselves, not just a text that repeats.
  GameObject* root = again.roots[0];
  GameObject* gate = root->transform()->GetChild(0)->gameObject();
  auto* p = root->GetComponent<Probe>();
  auto* loud = again.roots[1]->GetComponent<LoudProbe>();
  EXPECT_EQ(root->layer(), 11);
  EXPECT_FALSE(gate->activeSelf());
  EXPECT_EQ(gate->transform()->localScale(), Vec3(1, 2, 1));
  // An exact comparison: 0.1 has to be written with enough digits to read back as the same float.
  EXPECT_EQ(p->speed, 0.1f);
  EXPECT_EQ(p->caption.key, "menu_play");
  EXPECT_EQ(p->mood, Mood::Alert);
  // The rotation passes through Euler angles on its way to the file and back, so a tiny difference
  // is allowed.
  EXPECT_LT(math::Angle(p->turn, math::Euler(15, 30, 0)), 1e-3f);
  EXPECT_EQ(p->tint, Color(0.1f, 0.2f, 0.3f, 0.5f));
  ASSERT_EQ(p->curve.keys().size(), 2u);
  EXPECT_EQ(p->curve.keys()[1].time, 2.0f);
  EXPECT_EQ(p->curve.keys()[1].outTangent, -0.5f);
  // JSON has no number for infinity, so the file carries it as the string "-inf".
  EXPECT_EQ(p->rawCurve.keys().at(0).inTangent, -INFINITY);
  EXPECT_EQ(p->mask, kAllLayers);
  EXPECT_EQ(p->moods, std::vector<Mood>{Mood::Chasing});
  EXPECT_EQ(p->route[0].anchor.get(), gate->transform());
  EXPECT_EQ(p->buddy.get(), gate);
  // Partner 9 is the component id of the LoudProbe itself, while marker 5 is an object id that
  // leads to the Marker on that object.
  EXPECT_EQ(p->partner.get(), loud);
  EXPECT_EQ(p->points[0].get(), root->transform());
  EXPECT_FALSE(loud->enabled());
  EXPECT_EQ(loud->marker.get(), again.roots[1]->GetComponent<Marker>());
}

// A's id 12 disappears because nothing refers to it, and speed 2 because a new Probe already has
// that value. B keeps id 30, since buddy points to it, but loses its position, scale and active
// state, which equal those of a new object.
TEST_F(SceneSaving, WritesOnlyWhatDiffersFromANewObjectAndKeepsLoadedIds) {
  LoadResult loaded = Load(R"({"kind": "scene", "version": 1, "objects": [
    {"id": 12, "name": "A", "components": [{"type": "Marker"}, {"type": "Probe", "fields": {"buddy": 30, "speed": 2}}]},
    {"id": 30, "name": "B", "position": [0, 0, 0], "scale": [1, 1, 1], "active": true}]})");
  ASSERT_TRUE(loaded.ok);
  // A new object referenced from code gets an id after the loaded ones.
  GameObject* c = engine->CreateObject("C");
  // The highest loaded id is 30, so C becomes 31.
  loaded.roots[0]->GetComponent<Probe>()->anchor = c->transform();
  // C has to be among the saved roots, as a reference to an object outside them would be written
  // as null with a warning.
  loaded.roots.push_back(c);
  EXPECT_EQ(SaveAll(types, loaded.roots, &loaded.ids), R"({
  "kind": "scene",
  "version": 1,
  "objects": [
    {
      "name": "A",
      "components": [
        {
          "type": "Marker"
        },
        {
          "type": "Probe",
          "fields": {
            "buddy": 30,
            "anchor": 31
          }
        }
      ]
    },
    {
      "id": 30,
      "name": "B"
    },
    {
      "id": 31,
      "name": "C"
    }
  ]
}
)");
}

TEST_F(SceneSaving, WhatCannotBeSavedIsLeftOutWithAWarningNamingTheObject) {
  // A local type that is not in the registry, so the writer cannot save it by name.
  struct Unlisted : Component {};
  GameObject* a = engine->CreateObject("A");
  GameObject* outside = engine->CreateObject("Outside");
  a->AddComponent<Unlisted>();
  a->AddComponent<Probe>()->buddy = outside;
  a->SetLayer(20);  // a layer without a name
  WriteResult w = SceneWriter(types).WriteScene({a}, "out.json");
  // The order counts as well: first the object's layer, then Unlisted, which was added first, then
  // the field of Probe.
  ASSERT_EQ(w.warnings.size(), 3u);
  EXPECT_EQ(w.warnings[0].ToString(), "out.json: A: layer 20 has no name; the object is saved on Default");
  EXPECT_NE(w.warnings[1].ToString().find("out.json: A: the component "), std::string::npos);
  EXPECT_EQ(w.warnings[2].ToString(),
            "out.json: A: Probe.buddy: refers to something outside the saved objects; written as null");
  LoadResult back = Load(w.text);
  ASSERT_TRUE(back.ok) << "what was written still loads";
  EXPECT_EQ(back.roots[0]->GetComponent<Probe>()->buddy.get(), nullptr);
}

TEST_F(SceneSaving, ATemplateSavesItsOneRoot) {
  Json doc = Json::parse(R"({"kind": "template", "version": 1, "root": {"name": "Stone", "tag": "Rod",
    "components": [{"type": "Marker", "fields": {"radius": 0.5}}], "children": [{"name": "Model"}]}})");
  // With null for both parent and pose, the root stands alone at the template's own pose.
  LoadResult made = SceneLoader(types).LoadTemplate(*engine, "stone.json", doc, nullptr, nullptr);
  ASSERT_TRUE(made.ok);
  WriteResult w = SceneWriter(types).WriteTemplate(made.roots[0], "stone.json");
  EXPECT_TRUE(w.warnings.empty());
  // Comparing parsed JSON makes the indentation irrelevant. The document has no ids and no
  // references, so the writer must not add ids of its own.
  EXPECT_EQ(Json::parse(w.text), doc);
}

}  // namespace
}  // namespace engine::testing
