#pragma once
// The tween library's named eases: maps of normalised time in [0, 1] to
// progress, 0 at the start and 1 at the end. Back and elastic eases
// overshoot outside [0, 1] on the way.

#include <string>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;

// Progress at normalised time t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

// The member's name as written in scene files ("OutQuad").
const char* EaseName(Ease ease);
// False (and `out` untouched) for an unknown name.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
