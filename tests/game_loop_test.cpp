#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "app/scene_control.h"
#include "platform/headless/headless_kit.h"
#include "test_support.h"

namespace {

const std::vector<unsigned char> DefaultBytes = saveBytes({1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0});
// Scene numbers without a scene run only the loop's own chores.
constexpr SceneId IdleScene = static_cast<SceneId>(5);

TEST(StartUp, FirstRunOpensTheDefaultWindowAndWritesTheDefaults) {
  WorkingDirectory folder;
  HeadlessKit kit;
  GameState game;
  ASSERT_TRUE(startUp(game, kit));
  EXPECT_EQ(kit.window.width, 1366);
  EXPECT_EQ(kit.window.height, 768);
  EXPECT_FALSE(kit.window.fullScreen);
  EXPECT_STREQ(kit.window.caption, "Velmarod");
  EXPECT_EQ(readBytes("savedata"), DefaultBytes);
  EXPECT_EQ(game.saveData.volumeStep * 51, 153);
  EXPECT_EQ(game.scene, SceneId::Splash);
  EXPECT_EQ(game.frameInScene, -10);

  const HeadlessImage* veil = kit.image(game.screens.veilScreen);
  const HeadlessImage* snapshot = kit.image(game.screens.snapshotScreen);
  const HeadlessImage* composition = kit.image(game.screens.compositionScreen);
  ASSERT_TRUE(veil && snapshot && composition);
  EXPECT_EQ(std::tie(veil->width, veil->height, veil->withAlpha), std::tuple(1920, 1080, true));
  EXPECT_EQ(std::tie(snapshot->width, snapshot->height, snapshot->withAlpha),
            std::tuple(1366, 768, false));
  EXPECT_EQ(std::tie(composition->width, composition->height, composition->withAlpha),
            std::tuple(1920, 1080, true));
}

TEST(StartUp, ScreenModeChoosesTheWindow) {
  struct Case {
    int screenMode, width, height;
    bool fullScreen;
  };
  const Case cases[] = {
      {0, 1920, 1080, true}, {1, 1920, 1080, false}, {2, 1600, 900, false},  {3, 1366, 768, false},
      {4, 1280, 720, false}, {5, 1366, 768, false},  {-1, 1366, 768, false},
  };
  for (const Case& c : cases) {
    WorkingDirectory folder;
    writeBytes("savedata", saveBytes({1, 0, 0, 0, c.screenMode, 3, 0, 0, 0, 0, 0, 0}));
    HeadlessKit kit;
    GameState game;
    ASSERT_TRUE(startUp(game, kit));
    EXPECT_EQ(kit.window.width, c.width) << c.screenMode;
    EXPECT_EQ(kit.window.height, c.height) << c.screenMode;
    EXPECT_EQ(kit.window.fullScreen, c.fullScreen) << c.screenMode;
    EXPECT_EQ(std::tie(game.windowWidth, game.windowHeight), std::tie(c.width, c.height));
  }
}

TEST(StartUp, LeverWithoutAPadPlaysByKeyboardAndKeepsTheFile) {
  const std::vector<unsigned char> lever = saveBytes({1, 0, 0, 0, 3, 3, 2, 0, 0, 0, 0, 0});
  for (int pads : {0, 1}) {
    WorkingDirectory folder;
    writeBytes("savedata", lever);
    HeadlessKit kit;
    kit.padCountValue = pads;
    GameState game;
    ASSERT_TRUE(startUp(game, kit));
    EXPECT_EQ(game.padPresent, pads == 1);
    EXPECT_EQ(game.saveData.controlType, pads ? ControlType::Lever : ControlType::Keyboard);
    EXPECT_EQ(readBytes("savedata"), lever);
  }
}

TEST(GameLoop, KitThatCannotStartEndsWithMinusOne) {
  WorkingDirectory folder;
  HeadlessKit kit;
  kit.startFails = true;
  EXPECT_EQ(runGame(kit), -1);
  EXPECT_FALSE(kit.shutDown);
}

TEST(GameLoop, ClosingTheWindowEndsTheGameWithStatusZero) {
  WorkingDirectory folder;
  HeadlessKit kit;
  kit.keepTurns(60);
  kit.beforeTurn = [](HeadlessKit& k, int turn) {
    if (turn == 60) k.windowClosed = true;
  };
  EXPECT_EQ(runGame(kit), 0);
  EXPECT_TRUE(kit.shutDown);
  EXPECT_EQ(kit.turnNumber(), 59) << "the closing pump starts no turn";
  // Each turn presents once itself and once more in the test before the next turn.
  EXPECT_EQ(kit.turn(1).presents, 2);
  // 59 paced turns: two full windows of 1000 ms minus the last frame of the second.
  EXPECT_EQ(kit.clock, 1000 + 29 * 1000 / 30);
}

TEST(GameLoop, ClosingTheWindowDuringAConfirmSoundEndsTheGameAfterThatTurn) {
  WorkingDirectory folder;
  writeTestWav("Assets/Sound/Decide.wav", 44100);  // one second
  HeadlessKit kit;
  int confirmTurn = -1;
  kit.beforeTurn = [&](HeadlessKit& k, int turn) {
    // The splash hands over after 181 turns; the title shows from its second turn on.
    k.keys[KeyCode::Space] = turn == 183;
    if (turn == 183) {
      confirmTurn = turn;
      k.closeWindowAt = k.clock + 200;
    }
  };
  EXPECT_EQ(runGame(kit), 0);
  ASSERT_EQ(confirmTurn, 183);
  EXPECT_EQ(kit.turnNumber(), 183) << "no turn after the one whose wait saw the close";
  const TurnRecord& last = kit.turn(183);
  ASSERT_FALSE(last.sounds.empty());
  EXPECT_EQ(last.sounds.back().op, SoundOp::Play);
  EXPECT_EQ(last.sounds.back().mode, PlayMode::WaitUntilEnd);
  // The scene still changed in that turn: its release step blackened the veil.
  ASSERT_FALSE(last.draws.empty());
  EXPECT_EQ(last.draws.back().op, DrawOp::Box);
}

TEST(GameLoop, QuitEndsTheLoopBeforeTheNextTurn) {
  WorkingDirectory folder;
  HeadlessKit kit;
  GameState game;
  ASSERT_TRUE(startUp(game, kit));
  ASSERT_TRUE(continueLoop(game, kit));
  runTurn(game, kit);
  const int32_t frameBefore = game.frameInScene;
  changeScene(game, SceneId::Quit);
  EXPECT_EQ(game.frameInScene, frameBefore) << "the change to Quit leaves the counter alone";
  EXPECT_FALSE(game.releasePending);
  EXPECT_FALSE(continueLoop(game, kit));
}

TEST(GameLoop, FrameCountersAdvanceAfterTheSceneAndAcrossChanges) {
  WorkingDirectory folder;
  HeadlessKit kit;
  GameState game;
  ASSERT_TRUE(startUp(game, kit));
  game.scene = IdleScene;
  for (int turn = 0; turn < 31; ++turn) runTurn(game, kit);
  EXPECT_EQ(game.frameInScene, 21) << "scenes that never reset it keep counting";
  EXPECT_EQ(game.frameCycle, 1) << "wrapped from 29 to 0 and went on";

  changeScene(game, SceneId::Menu);
  advanceFrameCounters(game);
  EXPECT_EQ(game.frameInScene, -9) << "the new scene's load frame sees -9";
  EXPECT_FALSE(game.releasePending);
  EXPECT_EQ(game.frameCycle, 2) << "the cycle ignores scene changes";
}

TEST(GameLoop, StickAndControlsFreeAreReadEveryTurn) {
  struct Case {
    ControlType control;
    int pads, stickY;
    bool controlsFree;
  };
  const Case cases[] = {
      {ControlType::Lever, 1, -250, false},
      {ControlType::Lever, 1, 0, true},
      {ControlType::Pad, 1, 1000, true},
      {ControlType::Keyboard, 0, 0, true},
  };
  for (const Case& c : cases) {
    WorkingDirectory folder;
    HeadlessKit kit;
    kit.padCountValue = c.pads;
    kit.stickXValue = 17;
    kit.stickYValue = c.stickY;
    GameState game;
    ASSERT_TRUE(startUp(game, kit));
    game.saveData.controlType = c.control;
    runTurn(game, kit);
    EXPECT_EQ(game.stickY, c.stickY);
    EXPECT_EQ(game.stickX, c.pads ? 17 : 0);
    EXPECT_EQ(game.controlsFree, c.controlsFree);
  }
}

class ReleaseStep : public ::testing::Test {
 protected:
  void SetUp() override {
    writePngHeader("Assets/Image/A.png", 64, 32);
    writeTestWav("Assets/Sound/A.wav", 4410);
    ASSERT_TRUE(startUp(game, kit));
    game.scene = IdleScene;
  }
  WorkingDirectory folder;
  HeadlessKit kit;
  GameState game;
};

TEST_F(ReleaseStep, EmptySlotsOnlyBlackenTheVeil) {
  const int imagesBefore = kit.liveImages();
  changeScene(game, IdleScene);
  runTurn(game, kit);
  EXPECT_EQ(kit.liveImages(), imagesBefore) << "shared screens are never released";
  const DrawRecord& last = kit.currentTurn().draws.back();
  EXPECT_EQ(last.op, DrawOp::Box);
  EXPECT_EQ(last.target, game.screens.veilScreen);
  EXPECT_EQ(std::tie(last.x1, last.y1, last.x2, last.y2), std::tuple(0, 0, 1920, 1080));
  EXPECT_EQ(last.colour, makeColour(0, 0, 0));
  EXPECT_TRUE(last.filled);
  EXPECT_EQ(kit.drawTarget(), BackBuffer);
}

TEST_F(ReleaseStep, FilledSlotsAreReleasedAndEmptiedInTheTurnOfTheChange) {
  const int imagesBefore = kit.liveImages();
  game.resources.sceneImages[1] = kit.loadImage("Assets\\Image\\A.png");
  game.resources.sheetImages[15] = kit.loadImage("Assets\\Image\\A.png");
  game.resources.sceneSounds[0] = kit.loadSound("Assets\\Sound\\A.wav");
  ASSERT_NE(game.resources.sceneSounds[0], NoHandle);
  ASSERT_EQ(kit.liveImages(), imagesBefore + 2);

  runTurn(game, kit);
  EXPECT_EQ(kit.liveSounds(), 1) << "nothing is released without a scene change";

  changeScene(game, IdleScene);
  runTurn(game, kit);
  EXPECT_EQ(kit.liveImages(), imagesBefore);
  EXPECT_EQ(kit.liveSounds(), 0);
  EXPECT_EQ(game.resources.sceneImages[1], NoHandle);
  EXPECT_EQ(game.resources.sheetImages[15], NoHandle);
  EXPECT_EQ(game.resources.sceneSounds[0], NoHandle);
  EXPECT_EQ(game.frameInScene, -9);
}

TEST_F(ReleaseStep, MasterVolumeIsSetOnEverySceneSoundEachTurn) {
  game.resources.sceneSounds[3] = kit.loadSound("Assets\\Sound\\A.wav");
  game.saveData.volumeStep = 2;
  runTurn(game, kit);
  EXPECT_EQ(kit.sound(game.resources.sceneSounds[3])->volume, 102);
  game.saveData.volumeStep = 0;
  runTurn(game, kit);
  EXPECT_EQ(kit.sound(game.resources.sceneSounds[3])->volume, 0);
}

}  // namespace
