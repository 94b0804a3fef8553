#pragma once
// The frame-time overlay: a small panel in the top right corner with the
// median and 99th-percentile frame time of the last frames, what the last
// frame drew, and a bar graph (one bar a frame, the line at 16.7 ms).

#include "engine/core/DrawList2D.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GLRenderer.h"

namespace engine {

// Fills `out` (cleared first) for a screen of the given size.
void BuildFrameTimeOverlay(const FrameStats& stats, const RenderCounters& counters, int screenWidth, int screenHeight,
                           DrawList2D& out);

}  // namespace engine
