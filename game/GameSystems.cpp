#include "game/GameSystems.h"

#include <memory>

#include "engine/model/ModelTypes.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/ui/UISystem.h"
#include "game/GameAssets.h"

namespace velorin {
namespace {
constexpr const char* kFocusFrameSprite = "ui/panel_outline.png";
}  // namespace

GameSystems InstallGameSystems(engine::Engine& engine, const std::string& assetsDir, engine::AudioOptions audio) {
  GameSystems s;
  engine::InstallMotion(engine);
  if (audio.libraryPath.empty()) audio.libraryPath = assetsDir + "/" + kSoundBankFile;
  s.audio = engine.AddSystem(std::make_unique<engine::AudioManager>(engine, audio));
  // Timelines' sound cues play as 3D sounds where the cue is.
  engine::AnimationSystem::Of(engine).SetSoundHook([](const std::string& group, const engine::Vec3& at) {
    if (engine::AudioManager::instance) engine::AudioManager::instance->PlaySound3DAtPoint(group, at);
  });
  s.ui = engine::ui::UISystem::Install(engine, assetsDir);
  // The keyboard's and pad's focus: the windows' own outline, brighter.
  engine::ui::UISystem::Get(engine).focus().frameSprite = kFocusFrameSprite;
  s.assets = InstallGameAssets(engine, assetsDir);
  s.physics = engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
  // After physics: mesh colliders take their triangles from models through it.
  engine::InstallModels(engine, assetsDir);
  return s;
}

}  // namespace velorin
