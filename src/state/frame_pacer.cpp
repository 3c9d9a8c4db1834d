#include "state/frame_pacer.h"

void startFrame(FramePacer& pacer, int32_t now) {
  if (pacer.framesInWindow == 0) pacer.windowStartTick = now;
  if (pacer.framesInWindow == FramesPerSecond) {
    pacer.windowStartTick = now;
    pacer.framesInWindow = 0;
  }
  pacer.framesInWindow++;
}

int32_t frameWait(const FramePacer& pacer, int32_t now) {
  // Measured in wrapping arithmetic, so the schedule holds when the millisecond counter wraps
  // after 24 days.
  const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) -
                                            static_cast<uint32_t>(pacer.windowStartTick));
  return pacer.framesInWindow * 1000 / FramesPerSecond - elapsed;
}
