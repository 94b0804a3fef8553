#pragma once
// SDL's input events in the engine's terms: the window hands every event to
// FeedSdlEvent, which injects what it means into Input. Kept apart from the
// window so that tests feed the same SDL events a player's devices make.

#include <string>

union SDL_Event;

namespace engine {

class Input;

// What the translation needs to know about the window.
struct SdlInputView {
  float pixelScale = 1.0f;  // drawable pixels per window unit (high-DPI screens)
  int drawableWidth = 1280;
  int drawableHeight = 720;
};

// Injects the input an SDL event carries; false when it carries none
// (window, quit and other events are the window's business).
bool FeedSdlEvent(const SDL_Event& event, Input& input, const SdlInputView& view);

// SDL's scancode name as the engine's key name ("Left Shift" -> "left shift").
std::string SdlKeyName(const char* sdlScancodeName);

}  // namespace engine
