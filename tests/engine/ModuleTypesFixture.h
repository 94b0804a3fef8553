#pragma once
// A registry holding the core types and one module's, an engine, and scene
// files from tests/data loaded into it; warnings and errors recorded.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine::testing {

class ModuleTypesTest : public ::testing::Test {
 protected:
  ModuleTypesTest();
  ~ModuleTypesTest() override;

  // `registerModule` adds the module's types after the core's.
  void SetUpTypes(const std::function<void(TypeRegistry&)>& registerModule);
  void TearDown() override;

  // Loads tests/data/<relative> into the active scene; every fault is a
  // test failure. The new roots, empty when the file did not load.
  std::vector<GameObject*> LoadData(const std::string& relative);
  // The faults of a scene text, one line each.
  std::vector<std::string> FaultsOf(const std::string& text);
  // The last loaded file saved, loaded again and saved again must give the
  // same text: every registered field survives a round trip.
  void ExpectRoundTrip();

  static GameObject* Root(const std::vector<GameObject*>& roots, const std::string& name);
  static GameObject* Child(GameObject* parent, const std::string& path);

  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> problems;

 private:
  struct Loaded;
  std::unique_ptr<Loaded> last_;
  int sink_ = 0;
};

}  // namespace engine::testing
