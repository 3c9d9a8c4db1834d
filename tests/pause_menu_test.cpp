// The pause menu through whole loop turns on the headless kit: opening it over the finished
// picture, the paused frame, the cursor, resuming and quitting, and the run standing still.

#include "drive/pause_menu.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "driving_scene_support.h"
#include "scene_resources_support.h"

namespace {

// Everything of the run that a paused frame must leave as it was.
auto runValues(const GameState& game) {
  const TrainState& t = game.driving.train;
  const BrakeGauge& g = game.driving.gauge;
  const RunRecord& r = game.driving.record;
  const RunScore& s = game.driving.score;
  return std::tuple(t.brakeNotch, t.powerNotch, t.hour, t.minute, t.second, t.speed,
                    t.distanceToStop, g.brakingFrames, g.targetPressure, g.shownPressure,
                    r.lastNotchSum, r.notchChanges, r.maxOverspeed, r.emergencyWhileMoving,
                    r.powerNearStop, r.departedEarly, s.handlingScore, s.ruleScore,
                    game.run.tutorialStep, game.run.drivePhase, game.world.follower.trainZ,
                    game.world.follower.nextSegment);
}

class PauseMenu : public DrivingSceneTest {
 protected:
  // The last three pieces drawn into the desk this turn, where a paused frame puts its menu.
  std::vector<DrawRecord> lastDeskPieces() {
    std::vector<DrawRecord> pieces;
    for (const DrawRecord& d : draws())
      if (d.target == game.screens.compositionScreen && d.op != DrawOp::Clear) pieces.push_back(d);
    if (pieces.size() > 3) pieces.erase(pieces.begin(), pieces.end() - 3);
    return pieces;
  }

  bool menuDrawn() {
    const std::vector<DrawRecord> pieces = lastDeskPieces();
    return !pieces.empty() && pieces[0].x1 == 605 && pieces[0].y1 == 325;
  }

  int clicksThisTurn(PlayMode mode) {
    int clicks = 0;
    for (const SoundRecord& record : soundsThisTurn(SoundOp::Play))
      clicks += record.sound == soundOf(TrainSound::Notch) && record.mode == mode;
    return clicks;
  }
};

TEST_F(PauseMenu, CancelOnTheFirstFrameOpensTheMenuAndCancelAgainResumesWithNothingMoved) {
  startCourse(NormalRunTutorialStep, 1, ControlType::Lever);
  ASSERT_EQ(kit.padDeadZone, 0.0);
  press(KeyCode::Escape);

  // The toggle is the frame's last step: the copy is this frame's finished picture.
  EXPECT_EQ(game.driving.train.pauseSelection, 0);
  const std::vector<DrawRecord> frame = draws();
  ASSERT_EQ(frame.back().op, DrawOp::CopyBackBuffer);
  EXPECT_EQ(frame.back().image, game.screens.snapshotScreen);
  EXPECT_EQ(std::tie(frame.back().x1, frame.back().y1, frame.back().x2, frame.back().y2),
            std::tuple(0, 0, 1366, 768));
  EXPECT_EQ(frame[frame.size() - 2].image, game.screens.compositionScreen);
  const std::vector<SoundRecord> plays = soundsThisTurn(SoundOp::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].sound, soundOf(TrainSound::Notch));
  EXPECT_EQ(plays[0].volume, 153);
  EXPECT_EQ(kit.padDeadZone, 0.35);

  // Over a second of paused frames, one of them a clock tick's: nothing of the run moves.
  const auto before = runValues(game);
  for (int frame = 0; frame < 45; ++frame) {
    turn();
    ASSERT_EQ(runValues(game), before) << frame;
    ASSERT_EQ(game.driving.train.pauseSelection, 0);
  }
  press(KeyCode::Escape);
  EXPECT_EQ(game.driving.train.pauseSelection, NotPaused);
  EXPECT_EQ(runValues(game), before);
  EXPECT_EQ(kit.padDeadZone, 0.0);
  EXPECT_TRUE(menuDrawn()) << "the frame that resumes is still a paused one";
  turn();
  EXPECT_FALSE(menuDrawn());
  for (int frame = 0; frame < 30; ++frame) turn();
  EXPECT_EQ(game.driving.train.second, std::get<4>(before) + 1) << "the clock runs again";
}

TEST_F(PauseMenu, PausedFrameShowsTheFrozenPictureTheSilentLoopsAndTheDeskWithTheMenuOverIt) {
  startCourse(0);
  game.run.tutorialStep = 3;  // a tutorial run, its guide on the screen
  const ImageHandle guide = game.resources.course.tutorialSheet;
  ASSERT_NE(guide, NoHandle);
  press(KeyCode::Escape);
  ASSERT_EQ(game.driving.train.pauseSelection, 0);
  struct Case {
    ControlType controls;
    int32_t selection;
    int cursorY, cursorSourceY, hintSourceY;
  };
  const Case cases[] = {
      {ControlType::Keyboard, 0, 462, 2, 798},
      {ControlType::Keyboard, 1, 572, 72, 798},
      {ControlType::Pad, 0, 462, 2, 838},
      {ControlType::Lever, 1, 572, 72, 838},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.controls) * 10 + c.selection);
    game.settings.saveData.controlType = c.controls;
    game.driving.train.pauseSelection = c.selection;
    turn();
    std::vector<DrawRecord> frame;
    for (const DrawRecord& d : draws())
      if (d.op != DrawOp::Clear) frame.push_back(d);
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame.front().op, DrawOp::Image);
    EXPECT_EQ(frame.front().image, game.screens.snapshotScreen);
    EXPECT_EQ(frame.front().target, BackBuffer);
    EXPECT_FALSE(frame.front().transparent);
    EXPECT_EQ(frame.back().op, DrawOp::Stretched);
    EXPECT_EQ(frame.back().image, game.screens.compositionScreen);
    EXPECT_TRUE(frame.back().transparent);
    for (const DrawRecord& d : frame) {
      EXPECT_NE(d.op, DrawOp::Model) << "no world is drawn";
      EXPECT_NE(d.image, guide) << "nor the guide";
    }

    const std::vector<DrawRecord> menu = lastDeskPieces();
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(std::tie(menu[0].x1, menu[0].y1, menu[0].sourceX, menu[0].sourceY),
              std::tuple(605, 325, 0, 365));
    EXPECT_EQ(std::tie(menu[1].x1, menu[1].y1, menu[1].sourceX, menu[1].sourceY),
              std::tuple(818, c.cursorY, 508, c.cursorSourceY));
    EXPECT_EQ(std::tie(menu[2].x1, menu[2].y1, menu[2].sourceX, menu[2].sourceY),
              std::tuple(605, 675, 0, c.hintSourceY));

    // The loop has raised every slot to full volume; the loops are silenced again after it.
    for (TrainSound loop : {TrainSound::BrakeStop, TrainSound::Inverter}) {
      int last = -1;
      for (const SoundRecord& record : soundsThisTurn(SoundOp::Volume))
        if (record.sound == soundOf(loop)) last = record.value;
      EXPECT_EQ(last, 0);
      EXPECT_EQ(kit.isSoundPlaying(soundOf(loop)), 1) << "they keep running";
    }
  }
}

TEST_F(PauseMenu, UpAndDownClickAndMoveTheCursorButNotPastTheEntries) {
  startCourse(NormalRunTutorialStep);
  press(KeyCode::Escape);
  struct Step {
    std::initializer_list<int> keys;
    int32_t selection;
    int clicks;
  };
  const Step steps[] = {
      {{KeyCode::Up}, 0, 1},
      {{KeyCode::Down}, 1, 1},
      {{KeyCode::Down}, 1, 1},
      {{KeyCode::Up}, 0, 1},
      {{KeyCode::Up, KeyCode::Down}, 1, 2},
  };
  for (const Step& step : steps) {
    press(step.keys);
    EXPECT_EQ(game.driving.train.pauseSelection, step.selection);
    EXPECT_EQ(clicksThisTurn(PlayMode::Background), step.clicks);
    turn();
    EXPECT_EQ(clicksThisTurn(PlayMode::Background), 0) << "nothing repeats";
  }
}

// The cursor moves before Decide is read, so Decide carries out the entry chosen in its own frame.
TEST_F(PauseMenu, DecideTakesTheEntryChosenInTheSameFrame) {
  struct Case {
    int32_t from;
    int key;
    bool quits;
  };
  for (const Case& c : {Case{0, KeyCode::Down, true}, Case{1, KeyCode::Up, false}}) {
    SCOPED_TRACE(c.from);
    startCourse(NormalRunTutorialStep);
    press(KeyCode::Escape);
    game.driving.train.pauseSelection = c.from;
    press({c.key, KeyCode::Space});
    EXPECT_EQ(game.scene.id == SceneId::Splash, c.quits);
    if (!c.quits) {
      EXPECT_EQ(game.driving.train.pauseSelection, NotPaused);
    }
  }
}

// The 30-frame cycle runs on through paused frames, so the clock's first tick still comes on the
// course's 30th turn when a pause of ten frames falls between.
TEST_F(PauseMenu, TheThirtyFrameCycleCountsPausedFramesToo) {
  startCourse(NormalRunTutorialStep);
  const int32_t second = game.driving.train.second;
  press(KeyCode::Escape);  // the first turn opens the menu
  for (int frame = 0; frame < 9; ++frame) turn();
  press(KeyCode::Escape);  // the eleventh, still a paused frame, resumes
  ASSERT_EQ(game.driving.train.pauseSelection, NotPaused);
  for (int frame = 11; frame < 29; ++frame) turn();
  EXPECT_EQ(game.driving.train.second, second) << "no tick before the 30th turn";
  turn();
  EXPECT_EQ(game.driving.train.second, second + 1);
}

TEST_F(PauseMenu, DecideOnResumeHearsTheWholeClickThenTheRunGoesOn) {
  startCourse(NormalRunTutorialStep, 1, ControlType::Lever);
  kit.padCountValue = 1;
  kit.stickYValue = -1000;  // the lever in the emergency notch, as the run began
  press(KeyCode::Escape);
  turn();
  const int clockBefore = kit.clock;
  press(KeyCode::Space);
  EXPECT_EQ(clicksThisTurn(PlayMode::WaitUntilEnd), 1);
  EXPECT_GE(kit.clock - clockBefore, 100) << "the turn waited for the click";
  EXPECT_EQ(game.driving.train.pauseSelection, NotPaused);
  EXPECT_EQ(kit.padDeadZone, 0.0);
  EXPECT_EQ(game.scene.id, SceneId::Driving);
}

// Quitting from a tutorial run or from the second course of a scored run: the door, and the
// splash screen with no score and nothing of the run left loaded.
TEST_F(PauseMenu, QuitLeavesForTheSplashWithTheDoorAndNoResult) {
  struct Case {
    int32_t tutorialStep, courseNumber;
  };
  for (const Case& c : {Case{8, 1}, Case{NormalRunTutorialStep, 2}}) {
    SCOPED_TRACE(c.courseNumber);
    startCourse(c.tutorialStep, c.courseNumber);
    const RunScore score = game.driving.score;
    press(KeyCode::Escape);
    press(KeyCode::Down);
    const SoundHandle door = soundOf(TrainSound::Door);
    press(KeyCode::Space);

    const std::vector<SoundRecord> plays = soundsThisTurn(SoundOp::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].mode, PlayMode::WaitUntilEnd);
    EXPECT_EQ(plays[1].sound, door);
    EXPECT_EQ(plays[1].mode, PlayMode::Background);
    EXPECT_EQ(game.scene.id, SceneId::Splash);
    EXPECT_EQ(game.run.drivePhase, DrivePhase::Running);
    EXPECT_EQ(game.driving.score.positionScore, score.positionScore);
    for (SoundHandle sound : sceneSounds(game.resources)) EXPECT_EQ(sound, NoHandle);
    for (ImageHandle picture : sceneImages(game.resources)) EXPECT_EQ(picture, NoHandle);
    turn();
    EXPECT_EQ(game.scene.id, SceneId::Splash);
  }
}

// A lever player who presses Space and Escape together on "Quit the run" leaves with the front
// end's dead zone, so that a lever resting a little off the centre still counts as free there.
TEST_F(PauseMenu, QuitWithCancelOnTheSameFrameStillQuitsWithTheFrontEndsDeadZone) {
  startCourse(NormalRunTutorialStep, 1, ControlType::Lever);
  press(KeyCode::Escape);
  press(KeyCode::Down);
  press({KeyCode::Space, KeyCode::Escape});
  EXPECT_EQ(game.scene.id, SceneId::Splash);
  EXPECT_EQ(kit.padDeadZone, 0.35);
  EXPECT_EQ(game.driving.train.pauseSelection, 1);
}

// Cancel on the frame the stop is accepted still opens the menu's state; nothing reads it in the
// result screen or the closing messages, and both run on to their end.
TEST_F(PauseMenu, CancelOnTheFrameOfTheStopChangesNothingThatFollows) {
  struct Case {
    int32_t tutorialStep;
    DrivePhase phase;
  };
  for (const Case& c :
       {Case{NormalRunTutorialStep, DrivePhase::Results}, Case{11, DrivePhase::TutorialEnd}}) {
    SCOPED_TRACE(c.tutorialStep);
    startCourse(c.tutorialStep, 1, ControlType::Lever);
    kit.padCountValue = 1;
    kit.stickYValue = -211;  // the lever in B1
    haltNextFrame(2);
    press(KeyCode::Escape);

    EXPECT_EQ(game.run.drivePhase, c.phase);
    EXPECT_EQ(game.driving.train.pauseSelection, 0);
    EXPECT_EQ(copiesThisTurn(), 2) << "the stop's picture, taken again";
    EXPECT_EQ(clicksThisTurn(PlayMode::Background), 1);
    EXPECT_EQ(kit.padDeadZone, 0.35);

    // No pause menu over what follows; a scored run goes on to its second course.
    for (int frame = 0; game.scene.frameInScene < 200; ++frame) {
      ASSERT_LT(frame, 200) << "the scene's frames stopped counting";
      turn();
      ASSERT_FALSE(menuDrawn());
    }
    if (c.phase == DrivePhase::Results) {
      press(KeyCode::Space);
      turn();
      EXPECT_EQ(game.run.courseNumber, 2);
      EXPECT_EQ(game.run.drivePhase, DrivePhase::Running);
      EXPECT_EQ(game.driving.train.pauseSelection, NotPaused);
    } else {
      ASSERT_TRUE(turnWhile([&] { return game.scene.id == SceneId::Driving; }, 600))
          << "the closing sequence never left the driving scene";
      EXPECT_EQ(game.scene.frameInScene, -9);
    }
  }
}

TEST_F(PauseMenu, ATutorialStepDueThisFrameWaitsForTheRunToResume) {
  startCourse(8);
  TrainState& train = game.driving.train;
  std::tie(train.hour, train.minute, train.second) = std::tuple(11, 0, 20);
  train.brakeNotch = 0;
  train.speed = 45.0;
  game.driving.record.lastNotchSum = 0;
  train.pauseSelection = 0;
  for (int frame = 0; frame < 60; ++frame) turn();
  EXPECT_EQ(game.run.tutorialStep, 8);
  EXPECT_EQ(train.speed, 45.0);
  press(KeyCode::Escape);
  turn();
  EXPECT_EQ(game.run.tutorialStep, 9);
}

}  // namespace
