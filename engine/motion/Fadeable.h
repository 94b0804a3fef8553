#pragma once
// Something whose opacity a fade tween can drive: a UI group's opacity, an
// image's or a text's colour alpha. Implemented by components, so a fade
// ends silently when its target is destroyed.

namespace engine {

class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
