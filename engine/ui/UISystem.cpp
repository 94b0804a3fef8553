#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {

UISystem& UISystem::Get(Engine& engine) {
  if (auto* ui = engine.GetSystem<UISystem>()) return *ui;
  return *engine.AddSystem(std::make_unique<UISystem>(engine));
}

bool UISystem::Install(Engine& engine, const std::string& assetsFolder) {
  Get(engine);
  SpriteLibrary::Get(engine).SetRoot(assetsFolder);
  return Localization::Get(engine).LoadTerms(assetsFolder + "/localization/terms.csv");
}

UISystem::UISystem(Engine& engine) : engine_(engine), events_(*this), focus_(*this, engine) {
  // What the UI reaches for while it draws and handles input: made now, so
  // no system is added in the middle of another one's step.
  FontLibrary::Get(engine);
  Localization::Get(engine);
  SpriteLibrary::Get(engine);
}

void UISystem::Register(Canvas* canvas) {
  for (auto& h : canvases_)
    if (h.get() == canvas) return;
  canvases_.emplace_back(canvas);
  TouchLayout();  // the drawing order of equal sort orders is the order of registration
}

UiRevision UISystem::revision() const {
  return CurrentRevision(engine_.screen());
}

void UISystem::Unregister(Canvas* canvas) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [canvas](const Handle<Canvas>& h) { return !h || h.get() == canvas; }),
                  canvases_.end());
  TouchLayout();
}

std::vector<Canvas*> UISystem::DrawOrder() const {
  std::vector<Canvas*> out;
  for (auto& h : canvases_)
    if (Canvas* c = h.get(); c && !c->destroying() && c->isActiveAndEnabled() && c->drawsOwnList()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->effectiveSortOrder() < b->effectiveSortOrder(); });
  return out;
}

void UISystem::UpdateLayouts() {
  for (auto& h : canvases_)
    if (Canvas* c = h.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayout();
}

void UISystem::Update() {
  const Input* input = Input::Of(engine_);
  if (input) FeedPointers(*input, events_);
  events_.ProcessQueued();
  // After the pointers: a click that opened a window this frame moves the focus into it.
  focus_.Update(input);
}

void UISystem::LateUpdate() {
  UpdateLayouts();
  if (!engine_.screen().drawn) return;
  for (Canvas* c : DrawOrder()) {
    c->BuildDrawList();
    engine_.screen().Submit(&c->drawList());
  }
}

}  // namespace engine::ui
