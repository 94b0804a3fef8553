#pragma once
// The drawable surface: the window's size in pixels (or the offscreen target's
// in headless runs), and the 2D lists submitted for this frame.

#include <vector>

#include "engine/core/DrawList2D.h"

namespace engine {

class Screen {
 public:
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
  // Whether this frame will be drawn. The renderer says so at the start of
  // each frame; the 2D lists are built only for drawn frames, which lets a
  // headless run skip them.
  bool drawn = true;

  // Lists stay owned by their submitter and must live until the frame ends.
  void Submit(const DrawList2D* list) { lists_.push_back(list); }
  const std::vector<const DrawList2D*>& submitted() const { return lists_; }
  void ClearSubmitted() { lists_.clear(); }

 private:
  std::vector<const DrawList2D*> lists_;
};

}  // namespace engine
