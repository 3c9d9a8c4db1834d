/*
 * Spaces frames against the start of a window of FramesPerSecond frames, not the previous frame,
 * so rounding does not add up.
 */
#include "app/frame_pacer.h"

void startFrame(FramePacer& pacer, int32_t now) {
  if (pacer.framesInWindow == 0) pacer.windowStartTick = now;
  if (pacer.framesInWindow == FramesPerSecond) {
    pacer.windowStartTick = now;
    pacer.framesInWindow = 0;
  }
  pacer.framesInWindow++;
}

int32_t frameWait(const FramePacer& pacer, int32_t now) {
  // Negative when the frame is already late.
  return pacer.framesInWindow * 1000 / FramesPerSecond + pacer.windowStartTick - now;
}
