#include "app/GameApp.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/AssetCheck.h"
#include "app/PlaytestRunner.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/ui/UISystem.h"
#include "game/GameAssets.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameScenes.h"

namespace velorin::app {

int RunGame(const Options& options) {
  engine::Log::SetLevel(options.logLevel);
  const std::string assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
  if (options.checkAssets) return RunAssetCheck(assetsDir, std::cout, std::cerr);
  // A playtest is read whole before the game starts, so a typo costs no run.
  std::optional<PlaytestScript> playtest;
  if (!options.playScript.empty()) {
    std::vector<std::string> errors;
    playtest = LoadPlaytest(options.playScript, errors);
    for (const std::string& e : errors) std::cerr << e << "\n";
    if (!playtest) return 2;
  }
  std::string dataDir = options.dataDir.empty() ? engine::Application::DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    engine::Log::Error("Velorin", "cannot create the data folder " + dataDir + ": " + ec.message());
    return 1;
  }
  engine::Log::OpenFile(dataDir + "/velorin.log");

  engine::EngineOptions eo;
  eo.dataDir = dataDir;
  eo.headless = options.headless;
  eo.seed = options.seed ? *options.seed : std::random_device{}();
  engine::Engine engine(eo);
  engine::InstallMotion(engine);
  engine::AudioOptions audio;
  audio.libraryPath = assetsDir + "/" + kSoundBankFile;
  engine.AddSystem(std::make_unique<engine::AudioManager>(engine, audio));
  // Timelines' sound cues play as 3D sounds where the cue is.
  engine::AnimationSystem::Of(engine).SetSoundHook([](const std::string& group, const engine::Vec3& at) {
    if (engine::AudioManager::instance) engine::AudioManager::instance->PlaySound3DAtPoint(group, at);
  });
  engine::ui::UISystem::Install(engine, assetsDir);
  InstallGameAssets(engine, assetsDir);
  engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine))->debugDraw = options.physicsDebug;
  RegisterGameScenes(engine);
  engine.scenes().LoadScene(kStartupScene);
  std::unique_ptr<PlaytestRunner> runner;
  if (playtest) runner = std::make_unique<PlaytestRunner>(engine, std::move(*playtest));

  constexpr float kFixedFrame = 1.0f / 60.0f;
  const double limit = options.seconds ? *options.seconds : -1.0;
  auto last = std::chrono::steady_clock::now();
  while (!engine.quitRequested()) {
    if (limit >= 0 && engine.clock().time + 1e-9 >= limit) {
      if (runner) runner->Fail(engine::Str("--seconds ", limit, " ran out before the playtest ended"));
      break;
    }
    if (options.headless) {
      engine.Step(kFixedFrame);
      if (runner && runner->Tick() != PlaytestRunner::Status::Running) break;
      continue;
    }
    // Windowed: real frame times, paced to the target frame rate.
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Step(dt);
    if (runner && runner->Tick() != PlaytestRunner::Status::Running) break;
    int fps = engine.clock().targetFrameRate > 0 ? engine.clock().targetFrameRate : 60;
    auto frameEnd =
        now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(frameEnd);
  }
  engine::Log::Info("Velorin", engine::Str("stopped after ", engine.clock().frameCount, " frames, ",
                                           engine.clock().time, " s of game time"));
  int exitCode = 0;
  if (runner) {
    if (runner->status() == PlaytestRunner::Status::Running) runner->Fail("the game quit before the playtest ended");
    if (runner->status() == PlaytestRunner::Status::Failed) {
      std::cerr << "playtest failed: " << runner->failure() << "\n";
      exitCode = 1;
    } else {
      std::cout << "playtest passed: " << options.playScript << " (" << runner->commandsRun() << " commands)\n";
    }
    runner.reset();
  }
  engine::Log::CloseFile();
  return exitCode;
}

}  // namespace velorin::app
