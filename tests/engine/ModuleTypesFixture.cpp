/*
 * Loads scene files with a test's own type registry and turns what goes wrong into test failures.
 * SetUpTypes has to run first, since it fills the registry and creates the engine that loading
 * uses. LoadData keeps its result in last_, and ExpectRoundTrip saves and reloads that result. A
 * failed load or lookup lets the test go on, so callers can receive an empty list or a null
 * pointer.
 */
#include "ModuleTypesFixture.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/Layers.h"
#include "engine/core/Tags.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneWriter.h"

namespace engine::testing {

struct ModuleTypesTest::Loaded {
  std::string file;
  LoadResult result;
};

ModuleTypesTest::ModuleTypesTest() = default;
ModuleTypesTest::~ModuleTypesTest() = default;

void ModuleTypesTest::SetUpTypes(const std::function<void(TypeRegistry&)>& registerModule) {
  Log::SetConsole(false);
  sink_ = Log::AddSink([this](LogLevel level, std::string_view cat, std::string_view msg) {
    if (level >= LogLevel::Warning) problems.push_back(std::string(cat) + ": " + std::string(msg));
  });
  RegisterCoreTypes(types);
  registerModule(types);
  engine = std::make_unique<Engine>();
}

// The kept result goes first because it holds pointers to objects of the engine. The sink captures
// this fixture, so it must be removed here, but after the engine, so that warnings logged during
// its destruction still reach `problems`.
void ModuleTypesTest::TearDown() {
  last_.reset();
  engine.reset();
  Layers::Reset();
  Tags::Reset();
  Log::RemoveSink(sink_);
  Log::SetConsole(true);
}

std::vector<GameObject*> ModuleTypesTest::LoadData(const std::string& relative) {
  std::string text, error;
  if (!ReadTextFile(std::string(VELORIN_TEST_DATA) + "/" + relative, text, error)) {
    ADD_FAILURE() << error;
    return {};
  }
  last_ = std::make_unique<Loaded>();
  last_->file = relative;
  last_->result = SceneLoader(types).LoadScene(*engine, relative, text);
  for (const Fault& f : last_->result.faults) ADD_FAILURE() << f.ToString();
  return last_->result.roots;
}

std::vector<std::string> ModuleTypesTest::FaultsOf(const std::string& text) {
  std::vector<std::string> out;
  for (const Fault& f : SceneLoader(types).Check("bad.json", text, DocumentKind::Scene).faults)
    out.push_back(f.ToString());
  return out;
}

void ModuleTypesTest::ExpectRoundTrip() {
  ASSERT_TRUE(last_ && last_->result.ok) << "load a file first";
  SceneWriter writer(types);
  WriteResult first = writer.WriteScene(last_->result.roots, last_->file, &last_->result.ids);
  for (const Fault& f : first.warnings) ADD_FAILURE() << f.ToString();
  // The copy is loaded into the same engine and written with its own ids. Comparing the two
  // written texts, not the source file, keeps the data file's layout out of the test.
  LoadResult again = SceneLoader(types).LoadScene(*engine, last_->file, first.text);
  ASSERT_TRUE(again.ok) << (again.faults.empty() ? "" : again.faults.front().ToString());
  EXPECT_EQ(writer.WriteScene(again.roots, last_->file, &again.ids).text, first.text);
}

GameObject* ModuleTypesTest::Root(const std::vector<GameObject*>& roots, const std::string& name) {
  for (GameObject* o : roots)
    if (o->name() == name) return o;
  ADD_FAILURE() << "no root " << name;
  return nullptr;
}

GameObject* ModuleTypesTest::Child(GameObject* parent, const std::string& path) {
  Transform* t = parent ? parent->transform()->Find(path) : nullptr;
  if (!t) ADD_FAILURE() << "no child " << path;
  return t ? t->gameObject() : nullptr;
}

}  // namespace engine::testing
