/*
 * Checks the bookkeeping that tells whether a turn's picture depends on what earlier turns left in
 * its targets, and the bitwise comparison of draw commands. The first two tests feed target uses
 * to a TurnDrawing and look at its flag; the last packs values into commands and reads them back.
 */
#include "platform/sdl/turn_drawing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

constexpr ImageHandle Screen{7};
constexpr ImageHandle OtherScreen{9};

struct UseCase {
  const char* what;
  // The list does not own its pairs; they live as long as the cases array that the braces
  // initialise, so a UseCase must not outlive it.
  std::initializer_list<std::pair<ImageHandle, TargetUse>> uses;
  bool buildsOnEarlierTurns;
};

// Whether a turn's picture could come out otherwise than its commands say, from what earlier
// turns left in its targets.
TEST(TurnDrawing, ATurnBuildsOnEarlierTurnsUnlessEachTargetIsFirstClearedOrCovered) {
  using enum TargetUse;
  // Order matters: Screen cleared first gives false, but read and then cleared gives true. Cover
  // settles the colours but not the depth, so DrawModel after it still needs a Clear.
  const UseCase cases[] = {
      {"cleared, then drawn", {{BackBuffer, Clear}, {BackBuffer, Draw}}, false},
      {"drawn onto what was there", {{BackBuffer, Draw}}, true},
      {"covered, then drawn", {{Screen, Cover}, {Screen, Draw}}, false},
      {"covered, then a model against the old depth", {{Screen, Cover}, {Screen, DrawModel}}, true},
      {"covered, cleared, then a model",
       {{Screen, Cover}, {Screen, Clear}, {Screen, DrawModel}},
       false},
      {"a model drawn first", {{Screen, DrawModel}}, true},
      {"only read", {{Screen, Read}, {BackBuffer, Clear}}, false},
      {"read, then drawn into", {{Screen, Read}, {Screen, Draw}}, true},
      {"read, then cleared", {{Screen, Read}, {Screen, Clear}}, true},
      {"composed, then read", {{Screen, Clear}, {Screen, Draw}, {Screen, Read}}, false},
      {"each target on its own", {{Screen, Clear}, {OtherScreen, Draw}, {BackBuffer, Clear}}, true},
  };
  for (const UseCase& useCase : cases) {
    TurnDrawing turn;
    for (auto [target, use] : useCase.uses) noteTargetUse(turn, target, use);
    EXPECT_EQ(turn.buildsOnEarlierTurns, useCase.buildsOnEarlierTurns) << useCase.what;
    startTurnDrawing(turn);
    EXPECT_FALSE(turn.buildsOnEarlierTurns) << useCase.what << ", after a new turn began";
  }
}

TEST(TurnDrawing, MoreTargetsThanCanBeFollowedAreNeverTakenForUnchanged) {
  TurnDrawing turn;
  // Each target is only cleared, which alone would leave the flag false; it turns true because 40
  // targets exceed what a turn can follow.
  for (int32_t target = 0; target < 40; ++target)
    noteTargetUse(turn, ImageHandle{target}, TargetUse::Clear);
  EXPECT_TRUE(turn.buildsOnEarlierTurns);
}

TEST(TurnDrawing, CommandsAreEqualOnlyWithTheSameBits) {
  EXPECT_EQ(DrawCommand{CommandOp::Line}.put(1.5f), DrawCommand{CommandOp::Line}.put(1.5f));
  // As floats these two compare equal; only the sign bit differs.
  EXPECT_NE(DrawCommand{CommandOp::Line}.put(0.0f), DrawCommand{CommandOp::Line}.put(-0.0f));
  EXPECT_NE(DrawCommand{CommandOp::Box}.put(1), DrawCommand{CommandOp::Line}.put(1));
  const DrawCommand wide = DrawCommand{CommandOp::RectRotated}.put(-2.25).put(makeColour(1, 2, 3));
  // Values come back in the order they were put, the double through wide().
  DrawCommandReader read{wide};
  EXPECT_EQ(read.wide(), -2.25);
  EXPECT_EQ(read.colour(), makeColour(1, 2, 3));
}

}  // namespace
