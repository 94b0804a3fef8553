#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/AssetCheck.h"
#include "app/DebugLineFeed.h"
#include "app/GreyboxYard.h"
#include "app/ListenerFollowsCamera.h"
#include "app/ModelGallery.h"
#include "app/NavMeshBaking.h"
#include "app/PlaytestRunner.h"
#include "app/Presentation.h"
#include "app/RunQuality.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshBakeStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/AssetPaths.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameScenes.h"
#include "game/GameSystems.h"

namespace velorin::app {
namespace {

// The build index to start in: the start-up scene, a scene by name, or a
// scene file of the assets folder under an index of its own; -1 (with
// `why`) when the name is neither.
int FirstScene(engine::Engine& engine, const std::string& assetsDir, const std::string& scene, std::string& why) {
  constexpr int kCommandLineScene = 101;
  if (scene.empty()) return kStartupScene;
  for (int i = 0; i <= kCommandLineScene; ++i)
    if (engine.scenes().HasScene(i) && engine.scenes().NameOf(i) == scene) return i;
  // Outside the assets folder the answer must not tell whether a file exists.
  std::string unsafe;
  if (!engine::IsSafeAssetPath(scene, unsafe) || !engine::StaysInside(assetsDir, scene)) {
    why = "no scene of that name, and a scene file must be a path inside the assets folder " + assetsDir;
    return -1;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(engine::JoinAssetPath(assetsDir, scene), ec)) {
    why = "no scene of that name, nor a file " + engine::JoinAssetPath(assetsDir, scene);
    return -1;
  }
  engine.scenes().Register(kCommandLineScene, scene, engine::SceneFileBuilder(scene));
  return kCommandLineScene;
}

// One run of the game, from the start-up scene (or --scene) to quitting.
// `restart` is set when a playtest asked for the game to start again.
// `captures`: the playtest takes screenshots, so a headless run draws.
int RunOnce(const Options& options, const std::string& assetsDir, const std::string& dataDir, bool captures,
            std::optional<PlaytestScript>& playtest, std::unique_ptr<PlaytestRunner>& runner, bool& restart) {
  restart = false;
  engine::EngineOptions eo;
  eo.dataDir = dataDir;
  eo.headless = options.headless;
  eo.seed = options.seed ? *options.seed : std::random_device{}();
  engine::Engine engine(eo);
  engine.screen().width = options.width;
  engine.screen().height = options.height;
  auto* input = engine.AddSystem(std::make_unique<engine::Input>(engine));
  auto* render = engine.AddSystem(std::make_unique<engine::RenderSystem>(engine));
  // The window first: without a display the run ends before anything else starts.
  Presentation view;
  if (!OpenPresentation(options, *render, view, captures)) return 1;
  ApplyRunQuality(engine, *render, options);
  InstallGameSystems(engine, assetsDir).physics->debugDraw = options.physicsDebug;
  engine.AddSystem(std::make_unique<engine::NavMeshBakeStore>(assetsDir));
  engine.AddSystem(std::make_unique<ListenerFollowsCamera>(engine));
  engine.AddSystem(std::make_unique<DebugLineFeed>(engine));
  render->textures().assetsDir = assetsDir;
  RegisterGameScenes(engine);
  RegisterGreyboxYard(engine);
  RegisterModelGallery(engine);
  std::string sceneError;
  const int first = FirstScene(engine, assetsDir, options.scene, sceneError);
  if (first < 0) {
    std::fprintf(stderr, "velorin: --scene %s: %s\n", options.scene.c_str(), sceneError.c_str());
    return 1;
  }
  // A first scene that does not build ends the run: an empty scene is no game.
  bool firstLoaded = false, firstFailed = false;
  engine.scenes().sceneBuildFailed.AddListener([&](engine::Scene) { firstFailed = firstFailed || !firstLoaded; });
  // A frame that loads a scene is timed as a load, not as a frame drawn.
  bool loadedThisFrame = false;
  engine::FrameStats loads;
  engine.scenes().sceneLoaded.AddListener([&](engine::Scene, engine::LoadSceneMode) {
    firstLoaded = true;
    loadedThisFrame = true;
  });
  auto timeFrame = [&](std::chrono::steady_clock::time_point start) {
    const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    (loadedThisFrame ? loads : render->frameStats()).Add(seconds);
    loadedThisFrame = false;
  };
  engine.scenes().LoadScene(first);

  bool screenshotDone = false, screenshotOk = true;
  const bool firstRun = !runner;
  if (!options.screenshot.empty() && firstRun) {
    // A frame of no time loads the first scene, so that game time 0 already shows it.
    engine.Step(0);
    render->screenshotTaken.AddListener([&](const std::string&, bool ok) {
      screenshotDone = true;
      screenshotOk = ok;
    });
    render->CaptureScreenshot(options.screenshot, options.screenshotAt);
  }
  if (runner)
    runner->Attach(engine);
  else if (playtest)
    runner = std::make_unique<PlaytestRunner>(engine, std::move(*playtest));

  constexpr float kFixedFrame = 1.0f / 60.0f;
  const double limit = options.seconds ? *options.seconds : -1.0;
  auto last = std::chrono::steady_clock::now();
  auto tick = [&] {
    if (!runner) return true;
    PlaytestRunner::Status status = runner->Tick();
    restart = status == PlaytestRunner::Status::Restarting;
    return status == PlaytestRunner::Status::Running;
  };
  while (!engine.quitRequested() && !firstFailed) {
    if (limit >= 0 && engine.clock().time + 1e-9 >= limit) {
      if (runner) runner->Fail(engine::Str("--seconds ", limit, " ran out before the playtest ended"));
      break;
    }
    // A headless screenshot ends the run, unless --seconds or a playtest asks for more.
    if (options.headless && screenshotDone && limit < 0 && !runner) break;
    auto workStart = std::chrono::steady_clock::now();
    if (options.headless) {
      engine.Step(kFixedFrame);
      if (PresentationFailed(options, *render)) {
        runner.reset();  // as when the target fails at once: the playtest never ran
        return 1;
      }
      if (view.draws) timeFrame(workStart);
      if (!tick()) break;
      continue;
    }
    if (view.window) view.window->PumpEvents(engine, input);
    // Windowed: real frame times, paced to the target frame rate.
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Step(dt);
    timeFrame(workStart);
    if (!tick()) break;
    int fps = engine.clock().targetFrameRate > 0 ? engine.clock().targetFrameRate : 60;
    auto frameEnd =
        now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(frameEnd);
  }
  engine.NotifyApplicationQuit();
  // The last run of the process: the exit frees its data faster than the engine would.
  if (!restart) engine.LeaveDataToExit();
  engine::Log::Info("Velorin", engine::Str("stopped after ", engine.clock().frameCount, " frames, ",
                                           engine.clock().time, " s of game time"));
  if (options.fpsReport) {
    std::printf("velorin: %s at %dx%d, quality %s\n", render->frameStats().Report().c_str(), engine.screen().width,
                engine.screen().height, render->quality().name.c_str());
    if (loads.count())
      std::printf("velorin: %zu scene loads, median %.1f ms (the frame that loads, compiles and first draws)\n",
                  loads.count(), loads.Median() * 1000.0f);
  }
  if (firstFailed) {
    std::fprintf(stderr, "velorin: the first scene, '%s', failed to build (the log says why)\n",
                 engine.scenes().NameOf(first).c_str());
    return 1;
  }
  int exitCode = 0;
  if (!options.screenshot.empty() && firstRun && !screenshotDone) {
    std::fprintf(stderr, "velorin: no screenshot %s: the run ended at %.2f s, before --at %.2f s\n",
                 options.screenshot.c_str(), engine.clock().time, options.screenshotAt);
    exitCode = 1;
  }
  if (!screenshotOk) exitCode = 1;
  return exitCode;
}

}  // namespace

int RunGame(const Options& options) {
  engine::Log::SetLevel(options.logLevel);
  const std::string assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
  if (options.checkAssets) return RunAssetCheck(assetsDir, std::cout, std::cerr);
  if (options.bakeNavMeshes) return RunNavMeshBake(assetsDir, std::cout, std::cerr);
  std::error_code ec;
  if (!std::filesystem::is_directory(assetsDir, ec)) {
    std::fprintf(stderr, "velorin: --assets %s: no such folder\n", assetsDir.c_str());
    return 1;
  }
  // A playtest is read whole before the game starts, so a typo costs no run.
  std::optional<PlaytestScript> playtest;
  if (!options.playScript.empty()) {
    std::vector<std::string> errors;
    playtest = LoadPlaytest(options.playScript, errors);
    for (const std::string& e : errors) std::cerr << e << "\n";
    if (!playtest) return 2;
  }
  std::string dataDir = options.dataDir.empty() ? engine::Application::DefaultDataDir() : options.dataDir;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    engine::Log::Error("Velorin", "cannot create the data folder " + dataDir + ": " + ec.message());
    return 1;
  }
  engine::Log::OpenFile(dataDir + "/velorin.log");

  bool captures = false;
  if (playtest)
    for (const PlaytestCommand& c : playtest->commands) captures = captures || c.verb == PlaytestVerb::Screenshot;
  std::unique_ptr<PlaytestRunner> runner;
  bool restart = false;
  int exitCode = 0;
  do {
    exitCode = RunOnce(options, assetsDir, dataDir, captures, playtest, runner, restart);
    if (restart) engine::Log::Info("Velorin", "the game starts again on the same data folder");
  } while (restart && exitCode == 0);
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
