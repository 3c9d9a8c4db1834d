#include "state/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

// The millisecond counter moves on, wrapping like the kit's.
int later(int now, int milliseconds) {
  return static_cast<int>(static_cast<uint32_t>(now) + static_cast<uint32_t>(milliseconds));
}

// Runs turns that each take workMilliseconds[i] and sleep as the pacer says; returns the end time
// of every turn.
std::vector<int> runTurns(FramePacer& pacer, int& now, const std::vector<int>& workMilliseconds) {
  std::vector<int> ends;
  for (int work : workMilliseconds) {
    startFrame(pacer, now);
    now = later(now, work);
    int wait = frameWait(pacer, now);
    if (wait > 0) now = later(now, wait);
    ends.push_back(now);
  }
  return ends;
}

TEST(FramePacer, FramesEndOnTheThirtiethsOfTheirWindow) {
  FramePacer pacer;
  int now = 5000;
  std::vector<int> ends = runTurns(pacer, now, std::vector<int>(30, 1));
  EXPECT_EQ(ends[0], 5033);
  EXPECT_EQ(ends[1], 5066);
  EXPECT_EQ(ends[2], 5100);
  EXPECT_EQ(ends[29], 6000);
  EXPECT_EQ(pacer.framesInWindow, 30);
}

TEST(FramePacer, ScheduleHoldsWhenTheMillisecondCounterWraps) {
  FramePacer pacer;
  int now = 2147483647 - 40;  // the counter wraps during the second frame
  std::vector<int> ends = runTurns(pacer, now, {1, 1, 1});
  const int start = 2147483647 - 40;
  EXPECT_EQ(ends[0], later(start, 33));
  EXPECT_EQ(ends[1], later(start, 66));
  EXPECT_EQ(ends[2], later(start, 100));
}

TEST(FramePacer, LateFrameIsCaughtUpWithinItsWindow) {
  FramePacer pacer;
  int now = 0;
  // The second frame takes 90 ms: the next ones do not sleep until the schedule is met again.
  std::vector<int> ends = runTurns(pacer, now, {1, 90, 1, 1, 1});
  EXPECT_EQ(ends[1], 123);
  EXPECT_EQ(ends[2], 124) << "behind its 100 ms mark: no sleep";
  EXPECT_EQ(ends[3], 133);
  EXPECT_EQ(ends[4], 166);
}

TEST(FramePacer, NewWindowDoesNotCarryLateness) {
  FramePacer pacer;
  int now = 0;
  std::vector<int> work(30, 1);
  work[29] = 200;  // the window's last frame overruns by far
  runTurns(pacer, now, work);
  const int lateEnd = now;
  EXPECT_GT(lateEnd, 1000);
  std::vector<int> ends = runTurns(pacer, now, {1, 1});
  EXPECT_EQ(pacer.framesInWindow, 2);
  EXPECT_EQ(pacer.windowStartTick, lateEnd);
  EXPECT_EQ(ends[0], lateEnd + 33);
  EXPECT_EQ(ends[1], lateEnd + 66);
}

}  // namespace
