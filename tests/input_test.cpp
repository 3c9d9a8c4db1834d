/*
 * Checks how held keys and pad buttons become single presses. Each updateCounters call is one
 * frame: it samples the kit and raises the counter of what is down or zeroes that of what is up.
 * pressed then reads those counters, so it must follow the update of the same frame.
 */
#include "state/input.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_kit.h"

namespace {

TEST(Input, HeldKeyCountsUpTo1801ThenStartsOver) {
  HeadlessKit kit;
  InputState input;
  kit.keys[KeyCode::Space] = true;
  int presses = 0;
  for (int frame = 1; frame <= 1803; ++frame) {
    updateCounters(input, kit);
    if (frame <= 1801) {
      ASSERT_EQ(input.keyCounters[KeyCode::Space], frame);
    }
    if (pressed(input, Action::Decide)) presses++;
  }
  // Frames 1..1801 count up, frame 1802 drops to 0, frame 1803 is a new press.
  EXPECT_EQ(input.keyCounters[KeyCode::Space], 1);
  // Frame 1 and frame 1803, the two frames on which the counter reads 1.
  EXPECT_EQ(presses, 2);
  kit.keys[KeyCode::Space] = false;
  updateCounters(input, kit);
  EXPECT_EQ(input.keyCounters[KeyCode::Space], 0);
}

TEST(Input, TapBetweenFramesIsNeverSeen) {
  HeadlessKit kit;
  InputState input;
  updateCounters(input, kit);
  kit.keys[KeyCode::Escape] = true;  // down and up again before the next frame reads it
  // Only the state at the moment of updateCounters matters, so this leaves nothing to count.
  kit.keys[KeyCode::Escape] = false;
  updateCounters(input, kit);
  EXPECT_FALSE(pressed(input, Action::Cancel));
}

TEST(Input, KeyAndPadOnOneFrameAreOneAction) {
  HeadlessKit kit;
  kit.padCountValue = 1;
  InputState input;
  // Needed for the pad to be read at all; the kit's pad count alone does not do it.
  input.padPresent = true;
  kit.keys[KeyCode::Space] = true;
  kit.padMaskValue = PadBit::Button3;
  updateCounters(input, kit);
  EXPECT_TRUE(pressed(input, Action::Decide));
  updateCounters(input, kit);
  EXPECT_FALSE(pressed(input, Action::Decide)) << "held, not pressed again";
  // Releasing only the key leaves the pad held: still no new press.
  kit.keys[KeyCode::Space] = false;
  // The key's counter falls to 0 while the pad's goes on to 3, so the action is still held.
  updateCounters(input, kit);
  EXPECT_FALSE(pressed(input, Action::Decide));
}

TEST(Input, EveryActionHasItsKeyAndPadBit) {
  struct Case {
    Action action;
    int key;
    int padBit;
  };
  // Keys and bits are plain numbers here, so the test does not follow a changed constant.
  const Case cases[] = {
      {Action::Decide, 0x39, 0x40}, {Action::Cancel, 0x01, 0x1000}, {Action::Up, 0xC8, 0x8},
      {Action::Down, 0xD0, 0x1},    {Action::Left, 0xCB, 0x2},      {Action::Right, 0xCD, 0x4},
  };
  for (const Case& c : cases) {
    HeadlessKit kit;
    kit.padCountValue = 1;
    InputState byKey;
    byKey.padPresent = true;
    kit.keys[c.key] = true;
    updateCounters(byKey, kit);
    EXPECT_TRUE(pressed(byKey, c.action)) << c.key;

    // Released before the pad's turn, or the key alone could make the second check pass. The new
    // InputState likewise starts without the key's count.
    kit.keys[c.key] = false;
    kit.padMaskValue = c.padBit;
    InputState byPad;
    byPad.padPresent = true;
    updateCounters(byPad, kit);
    EXPECT_TRUE(pressed(byPad, c.action)) << c.padBit;
  }
}

TEST(Input, WithoutAPadAtStartUpThePadIsNotRead) {
  HeadlessKit kit;
  kit.padCountValue = 1;  // plugged in after start-up
  kit.padMaskValue = PadBit::Button3 | PadBit::Up;
  // padPresent keeps its default, so the two buttons held down must leave every pad counter at 0.
  InputState input;
  updateCounters(input, kit);
  for (int counter : input.padCounters) EXPECT_EQ(counter, 0);
  EXPECT_FALSE(pressed(input, Action::Decide));
}

}  // namespace
