#pragma once
// Runs the model gallery: turns every model on its turntable, shows the
// models a page at a time, keeps each name label under its model on screen,
// and has Rod play each of his clips in turn, naming the clip playing.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
class GameObject;
class LegacyAnimation;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace velorin::app {

class GalleryDirector final : public engine::Component {
 public:
  const char* typeName() const override { return "GalleryDirector"; }

  struct Slot {
    engine::Handle<engine::Transform> turntable;
    engine::Handle<engine::ui::Text> label;
    int page = 0;
  };
  std::vector<Slot> slots;
  engine::Handle<engine::Camera> camera;
  engine::Handle<engine::LegacyAnimation> rod;
  engine::Handle<engine::ui::Text> rodLabel;
  float pageSeconds = 8.0f;
  float turnSeconds = 8.0f;  // one turn of a turntable
  float clipPause = 0.4f;    // between two of Rod's clips

  int pageCount() const;
  int currentPage() const { return page_; }
  // The clip Rod plays now ("" before the first).
  const std::string& rodClip() const { return rodClip_; }

  void Update() override;
  void LateUpdate() override;

 private:
  void ShowPage(int page);
  void NextClip();

  int page_ = -1;
  std::size_t clipIndex_ = 0;
  std::string rodClip_;
  double clipEnds_ = -1;
};

}  // namespace velorin::app
