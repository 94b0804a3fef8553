/*
 * Sets up the world that the loader tests run in and gives them short ways to load or check a
 * text. The Reflect functions describe the test types to a registry, and the loader reads files by
 * that registry. Layers, tags, the log and the Awake counter are shared by the whole process, so
 * SetUp resets or hooks them before a test and TearDown clears the layers and tags and unhooks the
 * log. Load creates objects in the engine, while FaultsOf only checks.
 */
#pragma once
// An engine, a registry with test components that use every field kind, the
// layers and tags of a small project, and recorded error lines.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Marker.h"
#include "engine/core/Tags.h"
#include "engine/core/TypeRegistry.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneWriter.h"

namespace engine::testing {

// Value and position differ on purpose of the gap: Chasing is the third member but has the value
// 5, so the one cannot stand in for the other.
enum class Mood { Calm = 0, Alert = 1, Chasing = 5 };

// A record inside a list of Probe. With a reference and a list of its own it gives nested paths
// such as Probe.route[0].codes[1].
struct Waypoint {
  std::string name;
  Vec3 point{0};
  float wait = 1.0f;
  Handle<Transform> anchor;
  std::vector<int> codes;

  // The strings are the keys that files use, so changing one changes the file format of the tests
  // and the expected fault texts.
  static void Reflect(TypeBuilder<Waypoint>& t) {
    t.Field("name", &Waypoint::name)
        .Field("point", &Waypoint::point)
        .Field("wait", &Waypoint::wait, 1.0f)
        .Field("anchor", &Waypoint::anchor)
        .Field("codes", &Waypoint::codes);
  }
};

// Every kind of field, and what it saw when it woke up.
class Probe : public Component {
 public:
  const char* typeName() const override { return "Probe"; }

  bool flag = false;
  int count = 3;
  float speed = 2.0f;
  std::string label;
  TermKey caption;
  Mood mood = Mood::Calm;
  Vec2 size{1, 1};
  Vec3 offset{0};
  Quat turn{1, 0, 0, 0};
  Color tint = Color::White();
  AnimationCurve curve;
  // Takes the same "keys" form as curve. A tangent may be the string "inf", as in the fuzz seed,
  // but "step" is refused.
  CurveData rawCurve;
  LayerMask mask = 0;
  TemplateRef prefab;
  std::vector<float> weights;
  std::array<Vec3, 2> corners{};
  std::vector<Waypoint> route;
  std::vector<Mood> moods;
  Handle<GameObject> buddy;
  // Needs the id of an object; the id of a component, such as a Marker, is refused.
  Handle<Transform> anchor;
  Handle<Probe> partner;
  Handle<Marker> marker;
  std::vector<Handle<Transform>> points;

  bool partnerReadyAtAwake = false;  // set, and already on its object
  // Stays -1 until Awake has run; the first Probe to wake gets 0.
  int awakeOrder = -1;
  static inline int awakeCounter = 0;  // reset by the fixture

  void Awake() override {
    // The handle is tested first, so a Probe without a partner records false and nothing is
    // dereferenced.
    partnerReadyAtAwake = partner && partner->gameObject() != nullptr;
    awakeOrder = awakeCounter++;
  }

  static void Reflect(TypeBuilder<Probe>& t) {
    t.Field("flag", &Probe::flag, false)
        .Field("count", &Probe::count, 3)
        .Field("speed", &Probe::speed, 2.0f)
        .Field("label", &Probe::label)
        .Field("caption", &Probe::caption)
        .Field("mood", &Probe::mood, Mood::Calm)
        .Field("size", &Probe::size)
        .Field("offset", &Probe::offset)
        .Field("turn", &Probe::turn)
        .Field("tint", &Probe::tint)
        .Field("curve", &Probe::curve)
        .Field("rawCurve", &Probe::rawCurve)
        .Field("mask", &Probe::mask)
        .Field("prefab", &Probe::prefab)
        .Field("weights", &Probe::weights)
        .Field("corners", &Probe::corners)
        .Field("route", &Probe::route)
        .Field("moods", &Probe::moods)
        .Field("buddy", &Probe::buddy)
        .Field("anchor", &Probe::anchor)
        .Field("partner", &Probe::partner)
        .Field("marker", &Probe::marker)
        .Field("points", &Probe::points);
  }
};

// A derived component: the base's fields come first.
class LoudProbe : public Probe {
 public:
  float volume = 0.5f;
  static void Reflect(TypeBuilder<LoudProbe>& t) { t.Base<Probe>().Field("volume", &LoudProbe::volume, 0.5f); }
};

// Marker is not registered here, so it has to come with the core types. Mood and Waypoint go in
// before Probe, which has fields of both, and Probe before the LoudProbe derived from it.
inline void RegisterTestTypes(TypeRegistry& types) {
  RegisterCoreTypes(types);
  types.RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Alert", Mood::Alert}, {"Chasing", Mood::Chasing}});
  types.RegisterRecord<Waypoint>("Waypoint");
  types.RegisterComponent<Probe>("Probe");
  types.RegisterComponent<LoudProbe>("LoudProbe");
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    // The sink holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    sink_ = Log::AddSink([this](LogLevel level, std::string_view cat, std::string_view msg) {
      if (level < LogLevel::Error) return;
      std::string line(cat);
      line.append(": ").append(msg);
      errors.push_back(std::move(line));
    });
    Layers::Reset();
    Tags::Reset();
    Layers::SetName(8, "Interactable");
    Layers::SetName(11, "Player");
    Tags::Add("Rod");
    Probe::awakeCounter = 0;
    RegisterTestTypes(types);
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    // The engine goes first, while the sink is still in place, so errors logged during its
    // destruction are still recorded.
    engine.reset();
    Layers::Reset();
    Tags::Reset();
    Log::RemoveSink(sink_);
    Log::SetConsole(true);
  }

  LoadResult Load(const std::string& text, const std::string& file = "test.json") {
    return SceneLoader(types).LoadScene(*engine, file, text);
  }
  // The faults of a text, one line each.
  std::vector<std::string> FaultsOf(const std::string& text, DocumentKind kind = DocumentKind::Scene) {
    std::vector<std::string> out;
    for (const Fault& f : SceneLoader(types).Check("bad.json", text, kind).faults) out.push_back(f.ToString());
    return out;
  }

  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> errors;

 private:
  int sink_ = 0;
};

}  // namespace engine::testing
