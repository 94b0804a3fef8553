#pragma once
// An engine with a model library over a temporary assets folder that the
// test writes its model files into, its warnings recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GlbFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/model/ModelLibrary.h"
#include "engine/model/ModelRenderer.h"
#include "engine/model/ModelTypes.h"

namespace engine::testing {

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    sink_ = Log::AddSink([this](LogLevel level, std::string_view cat, std::string_view msg) {
      if (level >= LogLevel::Warning) problems.push_back(std::string(cat) + ": " + std::string(msg));
    });
    assets = std::filesystem::path(::testing::TempDir()) /
             ("velorin_models_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "models");
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(assets);
    Log::RemoveSink(sink_);
    Log::SetConsole(true);
  }
  // Call once the systems the test needs (physics) are in.
  ModelLibrary* Install() { return InstallModels(*engine, assets.string()); }

  // An object showing the model, made inactive so that the test can add
  // components before it wakes (SetActive(true)), as the scene loader does.
  GameObject* Show(const std::string& model, const Vec3& at = Vec3(0), const std::string& name = "model") {
    GameObject* o = engine->CreateObject(name);
    o->SetActive(false);
    o->transform()->SetPosition(at);
    o->AddComponent<ModelRenderer>()->model = model;
    return o;
  }
  int ProblemsMentioning(const std::string& text) const {
    int n = 0;
    for (const std::string& p : problems) n += p.find(text) != std::string::npos;
    return n;
  }

  std::filesystem::path assets;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> problems;

 private:
  int sink_ = 0;
};

}  // namespace engine::testing
