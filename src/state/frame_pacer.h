#pragma once

#include <cstdint>

// Paces the loop at 30 frames per second in windows of 30 frames: frame n of a window does not
// end before the window's start + n × 1000 / 30 ms. A late frame is caught up later in the same
// window; each window starts when its first frame does, so lateness never carries over.
constexpr int FramesPerSecond = 30;

struct FramePacer {
  int32_t windowStartTick = 0;
  int32_t framesInWindow = 0;  // 0 before the first turn, then 1..30
};

void startFrame(FramePacer& pacer, int32_t now);
// Milliseconds the turn should still sleep; 0 or less means none.
int32_t frameWait(const FramePacer& pacer, int32_t now);
