#pragma once
// The player's pointers for the UI: each frame the UI system reads the
// engine's input and hands the event system what changed. The left mouse
// button is pointer kMousePointerId; each finger is its touch id. In touch
// mode the mouse already is a finger, so only the touches count.

#include "engine/input/Input.h"

namespace engine::ui {

class EventSystem;

inline constexpr int kMousePointerId = -1;

void FeedPointers(const Input& input, EventSystem& events);

}  // namespace engine::ui
