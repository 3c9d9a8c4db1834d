/*
 * Covers the scenes between the menu and the driving. Run setup resets the run and picks the next
 * scene in a single turn; the inspection, reached only with lever control, shows its picture until
 * the stick reads -1000. The last test walks the whole way from the splash by key presses, so it
 * also depends on the menu's entries and load frame.
 */
#include <tuple>

#include "screens/run_setup.h"
#include "screens_test_support.h"

namespace {

class RunSetup : public FrontEndWithPadTest {};

TEST_F(RunSetup, OneBlackTurnChoosesInspectionOnlyForTheLever) {
  struct Case {
    ControlType control;
    SceneId next;
  };
  const Case cases[] = {{ControlType::Keyboard, SceneId::Driving},
                        {ControlType::Pad, SceneId::Driving},
                        {ControlType::Lever, SceneId::Inspection}};
  for (const Case& c : cases) {
    enterScene(SceneId::RunSetup);
    game.settings.saveData.controlType = c.control;
    // Course 2 and the results phase are leftovers of an earlier run, planted so that the reset to
    // course 1 and loading can be seen. The tutorial step must survive.
    game.run.courseNumber = 2;
    game.run.drivePhase = DrivePhase::Results;
    game.run.tutorialStep = 100;
    turn();
    EXPECT_EQ(game.scene.id, c.next);
    EXPECT_EQ(game.scene.frameInScene, -9);
    EXPECT_EQ(game.run.courseNumber, 1);
    EXPECT_EQ(game.run.drivePhase, DrivePhase::Loading);
    EXPECT_EQ(game.run.tutorialStep, 100) << "chosen by the menu";
    for (const DrawRecord& draw : drawsOfLastTurn())
      EXPECT_NE(draw.target, BackBuffer) << "only the veil is drawn";
  }
}

class Inspection : public RunSetup {
 protected:
  // The scene is entered but its load frame is not run, so each test spends that turn itself and
  // one can examine it.
  void SetUp() override {
    RunSetup::SetUp();
    game.settings.saveData.controlType = ControlType::Lever;
    enterScene(SceneId::Inspection);
  }
};

TEST_F(Inspection, ShowsThePictureUntilTheLeverIsAtItsEnd) {
  // The lever is at its end from the start, yet the scene may not leave before a frame has shown
  // the picture.
  kit.stickYValue = -1000;
  turn();
  EXPECT_EQ(game.scene.id, SceneId::Inspection) << "the load frame only loads";
  EXPECT_TRUE(drawsOfLastTurn().empty());

  struct Case {
    int stickY;
    SceneId scene;
  };
  // Only the exact end counts: -999 stays, and so does the opposite end. The leaving case comes
  // last because it ends the scene.
  const Case cases[] = {{0, SceneId::Inspection},
                        {1000, SceneId::Inspection},
                        {-999, SceneId::Inspection},
                        {-1000, SceneId::Driving}};
  // Copied up front so that the draws of the leaving turn can still be looked up by it.
  const ImageHandle picture = game.resources.inspection.picture;
  for (const Case& c : cases) {
    kit.stickYValue = c.stickY;
    turn({KeyCode::Space, KeyCode::Escape});
    EXPECT_EQ(game.scene.id, c.scene) << c.stickY;
    EXPECT_EQ(game.input.stickY, c.stickY);
    const std::vector<DrawRecord> draws = drawsOf(picture);
    ASSERT_EQ(draws.size(), 1u) << "the leaving frame still shows the picture";
    EXPECT_EQ(std::tie(draws[0].op, draws[0].target, draws[0].x1, draws[0].y1, draws[0].x2,
                       draws[0].y2, draws[0].transparent, draws[0].blend),
              std::tuple(DrawOp::Stretched, BackBuffer, 0, 0, 1366, 768, false, BlendMode::None));
  }
}

TEST_F(Inspection, ReadsTheStickAgainItself) {
  turn();
  // The loop read the lever off its end earlier in this turn; it reached the end meanwhile.
  game.input.stickY = 0;
  kit.stickYValue = -1000;
  // Called directly, since a whole turn would refresh the stick value first and hide whether the
  // scene reads the kit itself.
  runInspection(game, kit);
  EXPECT_EQ(game.scene.id, SceneId::Driving);
}

TEST_F(Inspection, OtherControlTypesPassStraightThrough) {
  turn();
  // Changed after the load frame, which shows that the control type is checked while the scene
  // runs.
  game.settings.saveData.controlType = ControlType::Pad;
  turn();
  EXPECT_EQ(game.scene.id, SceneId::Driving);
}

// From the splash to the start of a run by keyboard, as a player would press through it.
TEST_F(RunSetup, KeyboardReachesTheDrivingSceneThroughTheFrontEnd) {
  game.settings.saveData.controlType = ControlType::Keyboard;
  turn({KeyCode::Space});
  // The limit of 200 turns makes a splash that never ends fail the test instead of hanging it.
  ASSERT_TRUE(stepWhile([&] { return game.scene.id == SceneId::Splash; }, [&] { turn(); }, 200))
      << "the splash never gave way";
  turn();
  turn({KeyCode::Space});
  ASSERT_EQ(game.scene.id, SceneId::Menu);
  turn();  // the menu's load frame
  // Moves from entry 0 to entry 1, the one that sets the tutorial step to 100.
  turn({KeyCode::Down});
  turn({KeyCode::Space});
  ASSERT_EQ(game.scene.id, SceneId::RunSetup);
  EXPECT_EQ(game.run.tutorialStep, 100);
  turn();
  EXPECT_EQ(game.scene.id, SceneId::Driving);
  EXPECT_EQ(game.run.courseNumber, 1);
  // Every scene passed on the way must have released its sounds.
  EXPECT_EQ(kit.liveSounds(), 0);
}

}  // namespace
