// The tutorial run: its steps by the driver's actions, the guide's panel in the running frames,
// and the stop that ends it in three closing messages and the splash screen.

#include "drive/tutorial.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "driving_scene_support.h"

namespace {

TEST(TutorialSteps, EachLessonLearntPassesOnAtOnceAndSeveralCanPassTogether) {
  struct Case {
    int32_t step;
    int32_t brakeNotch, powerNotch;
    double speed;
    int32_t distanceToStop;
    int32_t expected;
  };
  const Case cases[] = {
      // The clock's steps and the stop's are left alone, and so is a scored run.
      {0, 0, 5, 60.0, 100, 0},
      {5, 0, 5, 60.0, 100, 5},
      {11, 0, 0, 0.0, 0, 11},
      {100, 0, 0, 0.0, 0, 100},
      // Departure: the brake off, then power.
      {6, 1, 0, 0.0, 455, 6},
      {6, 0, 0, 0.0, 455, 7},
      {6, 0, 1, 0.0, 455, 8},
      {7, 0, 0, 0.0, 455, 7},
      // 44 km/h with the power off; power kept on, or too slow, stays.
      {8, 0, 1, 50.0, 300, 8},
      {8, 0, 0, 43.99, 300, 8},
      {8, 1, 0, 44.0, 300, 9},
      {8, 0, 0, 44.0, 180, 10},
      // The approach at 180 m, and 5 km/h.
      {9, 0, 0, 30.0, 181, 9},
      {9, 0, 0, 30.0, 180, 10},
      {9, 0, 0, 5.0, 180, 11},
      {10, 3, 0, 5.01, 40, 10},
      {10, 3, 0, 5.0, 40, 11},
  };
  for (const Case& c : cases) {
    TrainState train;
    train.brakeNotch = c.brakeNotch;
    train.powerNotch = c.powerNotch;
    train.speed = c.speed;
    train.distanceToStop = c.distanceToStop;
    EXPECT_EQ(advanceTutorialStep(c.step, train), c.expected)
        << "step " << c.step << " B" << c.brakeNotch << " P" << c.powerNotch << " " << c.speed
        << " km/h " << c.distanceToStop << " m";
  }
}

TEST(TutorialPanel, TheBackgroundThenTheStepsLinesAtTheirPlaces) {
  struct Case {
    int32_t step;
    std::vector<std::pair<int, int>> lines;  // source y, drawn y
  };
  // Every step that shows the panel, in order: one line stands at 515, two at 490 and 540, three
  // at 465, 515 and 565.
  // clang-format off
  const Case cases[] = {
      {1, {{200, 515}}},
      {2, {{250, 465}, {300, 515}, {350, 565}}},
      {3, {{400, 465}, {450, 515}, {500, 565}}},
      {4, {{550, 490}, {600, 540}}},
      {5, {{650, 490}, {700, 540}}},
      {6, {{750, 515}}},
      {7, {{800, 515}}},
      {8, {{850, 515}}},
      {9, {{900, 515}}},
      {10, {{950, 515}}},
      {11, {}},
      {12, {{1000, 515}}},
      {13, {{1050, 490}, {1100, 540}}},
      {14, {{1150, 515}}},
  };
  // clang-format on
  HeadlessKit kit;
  const ImageHandle composition = kit.makeScreen(1920, 1080, true);
  const ImageHandle sheet = kit.makeScreen(1000, 1200, true);
  for (int32_t step = 1; step <= 14; ++step) {
    const Case& c = cases[step - 1];
    ASSERT_EQ(c.step, step);
    kit.pumpMessages();
    drawTutorialMessage(kit, composition, sheet, c.step);
    const std::vector<DrawRecord>& draws = kit.currentTurn().draws;
    ASSERT_EQ(draws.size(), c.lines.size() + 1) << c.step;
    const DrawRecord& panel = draws[0];
    EXPECT_EQ(std::tie(panel.x1, panel.y1, panel.sourceX, panel.sourceY, panel.width, panel.height),
              std::tuple(460, 440, 0, 0, 1000, 200));
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const DrawRecord& line = draws[i + 1];
      EXPECT_EQ(std::tie(line.x1, line.y1, line.sourceX, line.sourceY, line.width, line.height),
                std::tuple(460, c.lines[i].second, 0, c.lines[i].first, 1000, 50))
          << c.step;
    }
    for (const DrawRecord& d : draws) {
      EXPECT_EQ(d.target, composition);
      EXPECT_EQ(d.image, sheet);
      EXPECT_TRUE(d.transparent);
    }
    EXPECT_EQ(kit.drawTarget(), BackBuffer);
  }
}

class TutorialRun : public DrivingSceneTest {
 protected:
  // A tutorial run's course, its guide sheet kept in mind past the release of its slot.
  void startTutorial(int32_t step, ControlType controls = ControlType::Keyboard) {
    startCourse(0, 1, controls);
    sheet = game.resources.course.tutorialSheet;
    ASSERT_NE(sheet, NoHandle);
    game.run.tutorialStep = step;
    // Past the departure the clock sets no step of its own.
    if (step >= 6) setClock(11, 0, 10);
  }

  // From 10:59:58 at step 5 with the brake released early, and power in or not, to the first
  // frame of 11:00:00.
  void departEarlyReleased(int32_t powerNotch) {
    startTutorial(5);
    setClock(10, 59, 58);
    TrainState& train = game.driving.train;
    train.brakeNotch = 0;
    train.powerNotch = powerNotch;
    game.driving.record.lastNotchSum = powerNotch;
    for (int frame = 0; train.minute == 59; ++frame) {
      ASSERT_LT(frame, 90) << "the clock never reached 11:00:00";
      turn();
      if (train.minute == 59) {
        ASSERT_EQ(game.run.tutorialStep, 5);
        ASSERT_EQ(linesDrawn(), (std::vector<int>{650, 700}));
      }
    }
    // The departure's own message is the one drawn in that frame.
    EXPECT_EQ(linesDrawn(), std::vector<int>{750});
  }

  // The source y of each guide line drawn this turn, the background left out.
  std::vector<int> linesDrawn() {
    std::vector<int> lines;
    for (const DrawRecord& d : drawsOf(sheet))
      if (d.sourceY > 0) lines.push_back(d.sourceY);
    return lines;
  }

  void setClock(int hour, int minute, int second) {
    std::tie(game.driving.train.hour, game.driving.train.minute, game.driving.train.second) =
        std::tuple(hour, minute, second);
  }

  ImageHandle sheet = NoHandle;
};

TEST_F(TutorialRun, NoPanelUntilTheFirstMessageAt10_59_22ThenOneOnEveryRunningFrame) {
  startTutorial(0);
  const TrainState& train = game.driving.train;
  turn();
  for (int frame = 1; train.second != 22; ++frame) {
    ASSERT_LT(frame, 90) << "the clock never reached 10:59:22";
    ASSERT_TRUE(drawsOf(sheet).empty()) << train.second;
    ASSERT_EQ(game.run.tutorialStep, 0);
    turn();
  }
  // The clock's step is shown in the frame of its tick, in the desk between the desk's own pieces
  // and the desk's compose over the world.
  EXPECT_EQ(game.run.tutorialStep, 1);
  EXPECT_EQ(linesDrawn(), std::vector<int>{200});
  const std::vector<DrawRecord> frame = draws();
  const auto panel = std::find_if(frame.begin(), frame.end(),
                                  [&](const DrawRecord& d) { return d.image == sheet; });
  ASSERT_NE(panel, frame.end());
  EXPECT_EQ(panel->target, game.screens.compositionScreen);
  const auto compose = std::find_if(frame.begin(), frame.end(), [&](const DrawRecord& d) {
    return d.op == DrawOp::Stretched && d.image == game.screens.compositionScreen;
  });
  EXPECT_LT(panel, compose);
  for (int frame = 0; frame < 40; ++frame) {
    turn();
    EXPECT_EQ(drawsOf(sheet).size(), 2u);
  }
}

TEST_F(TutorialRun, AnEarlyReleaseSkipsNothingAndTheDepartureMovesOnInItsOwnFrame) {
  departEarlyReleased(0);
  EXPECT_EQ(game.run.tutorialStep, 7);
  turn();
  EXPECT_EQ(linesDrawn(), std::vector<int>{800});
}

TEST_F(TutorialRun, BrakeOffAndPowerOnBeforeTheDeparturePassTwoStepsInItsFrame) {
  departEarlyReleased(1);
  EXPECT_EQ(game.run.tutorialStep, 8);
  turn();
  EXPECT_EQ(linesDrawn(), std::vector<int>{850});
}

TEST_F(TutorialRun, ADriverWhoNeverCoastsStaysAtStepEightPastTheMarker) {
  startTutorial(8);
  TrainState& train = game.driving.train;
  train.brakeNotch = 0;
  // Short of 44 km/h in P1: the overrun brake takes the power off below it.
  train.powerNotch = 1;
  train.speed = 40.0;
  train.distanceToStop = 40;
  game.driving.record.lastNotchSum = 1;
  for (int frame = 0; frame < 900; ++frame) {
    turn();
    ASSERT_EQ(game.run.tutorialStep, 8) << frame;
    ASSERT_EQ(linesDrawn(), std::vector<int>{850}) << frame;
  }
  // Held in the emergency notch past the marker: a standing train with a brake in, and still no
  // end.
  EXPECT_LT(train.distanceToStop, -10);
  EXPECT_EQ(train.brakeNotch, 9);
  EXPECT_EQ(train.speed, 0.0);
  EXPECT_EQ(game.run.drivePhase, DrivePhase::Running);
}

TEST_F(TutorialRun, CoastingToTheApproachAtWalkingPacePassesTheLastMessageUnseen) {
  startTutorial(9);
  TrainState& train = game.driving.train;
  train.brakeNotch = 0;
  train.speed = 4.0;
  train.distanceToStop = 182;
  game.driving.record.lastNotchSum = 0;
  std::vector<int32_t> steps;
  for (int frame = 0; train.distanceToStop > 178; ++frame) {
    ASSERT_LT(frame, 200) << "the train never coasted to 178 m";
    turn();
    EXPECT_NE(linesDrawn(), std::vector<int>{950});
    if (steps.empty() || steps.back() != game.run.tutorialStep)
      steps.push_back(game.run.tutorialStep);
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{9, 11}));
  // The stop lesson has no panel.
  turn();
  EXPECT_TRUE(drawsOf(sheet).empty());
}

TEST_F(TutorialRun, FastPastTheApproachShowsTheBrakingMessageUntilWalkingPace) {
  startTutorial(9);
  TrainState& train = game.driving.train;
  train.brakeNotch = 0;
  train.speed = 30.0;
  train.distanceToStop = 181;
  ASSERT_TRUE(turnWhile([&] { return train.distanceToStop > 179; }, 20));
  EXPECT_EQ(game.run.tutorialStep, 10);
  train.brakeNotch = 8;
  game.driving.record.lastNotchSum = 8;
  for (int frame = 0; game.run.tutorialStep == 10; ++frame) {
    ASSERT_LT(frame, 300) << "the braking message never gave way";
    turn();
    EXPECT_EQ(linesDrawn(), std::vector<int>{950});
  }
  EXPECT_LE(train.speed, 5.0);
  EXPECT_GT(train.speed, 4.0);
}

TEST_F(TutorialRun, TheStopEndsTheRunInThreeClosingMessagesAndTheSplash) {
  startTutorial(11, ControlType::Lever);
  ASSERT_EQ(kit.padDeadZone, 0.0);
  haltNextFrame(3);
  kit.padCountValue = 1;
  kit.stickYValue = -211;  // the lever in B1
  turn();

  ASSERT_EQ(game.run.drivePhase, DrivePhase::TutorialEnd);
  EXPECT_EQ(game.scene.frameInScene, 1) << "the first closing frame sees 1";
  EXPECT_EQ(copiesThisTurn(), 1);
  std::vector<SoundHandle> stopped;
  for (const SoundRecord& record : soundsThisTurn(SoundOp::Stop)) stopped.push_back(record.sound);
  EXPECT_EQ(stopped, (std::vector<SoundHandle>{soundOf(TrainSound::BrakeStop),
                                               soundOf(TrainSound::Inverter)}));
  EXPECT_EQ(game.driving.score.positionScore, 0) << "a tutorial is not scored";
  EXPECT_EQ(kit.padDeadZone, 0.0);
  const TrainState atStop = game.driving.train;

  // Every key the driver might press is ignored; the sequence always lasts 710 frames.
  const int keys[] = {KeyCode::Escape, KeyCode::Space, KeyCode::Left, KeyCode::Down};
  std::vector<std::tuple<int32_t, int32_t>> changes;  // frame, step
  int32_t step = 11;
  for (int turns = 0; game.scene.id == SceneId::Driving; ++turns) {
    ASSERT_LT(turns, 710) << "the closing sequence never left the driving scene";
    const int32_t f = game.scene.frameInScene;
    ASSERT_LE(f, 710);
    kit.keys[keys[f % 4]] = f % 8 < 4;
    turn();
    if (game.run.tutorialStep != step) {
      step = game.run.tutorialStep;
      changes.emplace_back(f, step);
    }
    // The loop clears the window, the release step on leaving blacks the veil; nothing clears the
    // kept instruments.
    std::vector<DrawRecord> frame;
    for (const DrawRecord& d : draws()) {
      ASSERT_FALSE(d.op == DrawOp::Clear && d.target == game.screens.compositionScreen) << f;
      if (d.op != DrawOp::Clear && d.target != game.screens.veilScreen) frame.push_back(d);
    }
    ASSERT_GE(frame.size(), 2u);
    // The picture of the stop, then the messages over the kept instruments, then the desk and
    // the instruments over both.
    EXPECT_EQ(frame.front().op, DrawOp::Image);
    EXPECT_EQ(frame.front().image, game.screens.snapshotScreen);
    EXPECT_FALSE(frame.front().transparent);
    EXPECT_EQ(frame.back().op, DrawOp::Stretched);
    EXPECT_EQ(frame.back().image, game.screens.compositionScreen);
    EXPECT_TRUE(frame.back().transparent);
    EXPECT_EQ(frame[frame.size() - 2].image, game.screens.deskScreen);
    EXPECT_EQ(frame.size(), step >= 12 ? 4u + (step == 13 ? 2u : 1u) : 3u) << f;
    if (f == 710) {
      EXPECT_EQ(linesDrawn(), std::vector<int>{1150});
    }
  }
  EXPECT_EQ(changes, (std::vector<std::tuple<int32_t, int32_t>>{{10, 12}, {190, 13}, {430, 14}}));
  EXPECT_EQ(game.scene.id, SceneId::Splash);
  EXPECT_EQ(game.driving.train.pauseSelection, NotPaused);
  EXPECT_EQ(std::tie(game.driving.train.brakeNotch, game.driving.train.second),
            std::tie(atStop.brakeNotch, atStop.second));
  // The release step has emptied the run's slots; the lever has the front end's dead zone back.
  EXPECT_EQ(game.resources.course.tutorialSheet, NoHandle);
  EXPECT_EQ(kit.padDeadZone, 0.35);
}

}  // namespace
