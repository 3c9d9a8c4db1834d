/*
 * Runs the whole game on the headless kit and checks start-up, the turn loop, the ways the loop
 * ends and the release step after a scene change. Some tests call startUp and then step the game
 * by hand with runTurn; others hand the kit to runGame and steer it from the beforeTurn hook,
 * which gets the number of the turn about to begin. Start-up reads the savedata file and the
 * assets from the working directory, so each test prepares its files before starting. Afterwards
 * the tests read the kit's records and the game's state.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "app/release_step.h"
#include "platform/headless/headless_kit.h"
#include "state/scene_control.h"
#include "test_support.h"

namespace {

// The fifth value is the screen mode, where 3 means a window of 1366 by 768, and the seventh is
// the control type, where 2 means the lever. The start-up tests below vary these two.
const std::vector<unsigned char> DefaultBytes = saveBytes({1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0});
// Scene numbers without a scene run only the loop's own chores.
constexpr SceneId IdleScene = static_cast<SceneId>(5);

// A game in a fresh working directory on the headless kit; tests prepare the folder and the kit,
// then start it up.
class GameLoop : public ::testing::Test {
 protected:
  // A failed assertion here leaves only this helper: the test is marked as failed but its body
  // goes on.
  void start() { ASSERT_TRUE(startUp(game, kit)); }

  // Members are built in this order and destroyed in reverse, so the fresh folder is in place
  // before the kit and the game exist, and outlasts them both.
  WorkingDirectory folder;
  HeadlessKit kit;
  GameState game;
};

// For tables whose every case needs a game of its own.
struct FreshGame {
  // Built anew inside each loop body, so neither the savedata file nor the state of the kit
  // carries over from one case to the next.
  WorkingDirectory folder;
  HeadlessKit kit;
  GameState game;
};

TEST_F(GameLoop, FirstRunOpensTheDefaultWindowAndWritesTheDefaults) {
  writeTestWav("Assets/Sound/A.wav", 441);
  start();
  EXPECT_EQ(kit.window.width, 1366);
  EXPECT_EQ(kit.window.height, 768);
  EXPECT_FALSE(kit.window.fullScreen);
  EXPECT_STREQ(kit.window.caption, "Velmarod");
  EXPECT_EQ(readBytes("savedata"), DefaultBytes);
  EXPECT_EQ(game.scene.id, SceneId::Splash);
  // Scenes begin at -10, and each turn adds one unless the scene resets the counter.
  EXPECT_EQ(game.scene.frameInScene, -10);

  const HeadlessImage* veil = kit.image(game.screens.veilScreen);
  const HeadlessImage* snapshot = kit.image(game.screens.snapshotScreen);
  const HeadlessImage* composition = kit.image(game.screens.compositionScreen);
  ASSERT_TRUE(veil && snapshot && composition);
  EXPECT_EQ(std::tie(veil->width, veil->height, veil->withAlpha), std::tuple(1920, 1080, true));
  // In this mode the snapshot has the size of the window, while the veil and the composition have
  // 1920 by 1080.
  EXPECT_EQ(std::tie(snapshot->width, snapshot->height, snapshot->withAlpha),
            std::tuple(1366, 768, false));
  EXPECT_EQ(std::tie(composition->width, composition->height, composition->withAlpha),
            std::tuple(1920, 1080, true));

  // The default master volume reaches a scene sound at the next turn.
  game.scene.id = IdleScene;
  game.resources.title.confirmSound = kit.loadSound("Assets\\Sound\\A.wav");
  runTurn(game, kit);
  // This is 3 steps of 51; the volume test at the end gets 102 for step 2 and 0 for step 0.
  EXPECT_EQ(kit.sound(game.resources.title.confirmSound)->volume, 153);
}

TEST(StartUp, ScreenModeChoosesTheWindow) {
  struct Case {
    int screenMode, width, height;
    bool fullScreen;
  };
  // Modes 0 and 1 share a size and differ only in full screen. The values 5 and -1 lie outside the
  // known modes and must fall back to the same window as mode 3.
  const Case cases[] = {
      {0, 1920, 1080, true}, {1, 1920, 1080, false}, {2, 1600, 900, false},  {3, 1366, 768, false},
      {4, 1280, 720, false}, {5, 1366, 768, false},  {-1, 1366, 768, false},
  };
  for (const Case& c : cases) {
    FreshGame run;
    // The file has to be there before startUp, which reads the mode from it.
    writeBytes("savedata", saveBytes({1, 0, 0, 0, c.screenMode, 3, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(startUp(run.game, run.kit));
    EXPECT_EQ(run.kit.window.width, c.width) << c.screenMode;
    EXPECT_EQ(run.kit.window.height, c.height) << c.screenMode;
    EXPECT_EQ(run.kit.window.fullScreen, c.fullScreen) << c.screenMode;
    EXPECT_EQ(std::tie(run.game.settings.windowWidth, run.game.settings.windowHeight),
              std::tie(c.width, c.height));
  }
}

TEST(StartUp, LeverWithoutAPadPlaysByKeyboardAndKeepsTheFile) {
  const std::vector<unsigned char> lever = saveBytes({1, 0, 0, 0, 3, 3, 2, 0, 0, 0, 0, 0});
  // The same file is started without and with a pad, so the pad alone decides whether the lever is
  // kept.
  for (int pads : {0, 1}) {
    FreshGame run;
    writeBytes("savedata", lever);
    run.kit.padCountValue = pads;
    ASSERT_TRUE(startUp(run.game, run.kit));
    EXPECT_EQ(run.game.input.padPresent, pads == 1);
    EXPECT_EQ(run.game.settings.saveData.controlType,
              pads ? ControlType::Lever : ControlType::Keyboard);
    // The fallback to the keyboard is held in memory only. If it were written back, the player's
    // choice of the lever would be lost after one start without the pad.
    EXPECT_EQ(readBytes("savedata"), lever);
  }
}

TEST_F(GameLoop, KitThatCannotStartEndsWithMinusOne) {
  kit.startFails = true;
  EXPECT_EQ(runGame(kit), -1);
  // A kit that never started must not be shut down.
  EXPECT_FALSE(kit.shutDown);
}

TEST_F(GameLoop, ClosingTheWindowEndsTheGameWithStatusZero) {
  kit.beforeTurn = [](HeadlessKit& k, int turn) {
    // The hook runs inside the pump that would begin turn 60, so that same pump already reports
    // the close.
    if (turn == 60) k.windowClosed = true;
  };
  EXPECT_EQ(runGame(kit), 0);
  EXPECT_TRUE(kit.shutDown);
  EXPECT_EQ(kit.turnNumber(), 59) << "the closing pump starts no turn";
  // Each turn presents once itself and once more in the test before the next turn; the very
  // first test presents before any turn.
  EXPECT_EQ(kit.presentCount(), 1 + 2 * 59);
  // 59 paced turns: two full windows of 1000 ms minus the last frame of the second.
  EXPECT_EQ(kit.clock, 1000 + 29 * 1000 / 30);
}

TEST(GameLoopEnd, AFailingPresentOrClearEndsTheGameWithStatusZero) {
  for (bool failPresent : {true, false}) {
    FreshGame run;
    run.kit.beforeTurn = [&](HeadlessKit& k, int turn) {
      // Just one of the two calls fails in each case, and it goes on failing from turn 10.
      k.presentFails = turn >= 10 && failPresent;
      k.clearDrawTargetFails = turn >= 10 && !failPresent;
      k.windowClosed = turn == 20;  // a loop that ignored the failure ends here
    };
    // This form of runGame takes the game from the caller, so its state can be read once the loop
    // has ended.
    EXPECT_EQ(runGame(run.kit, run.game), 0);
    EXPECT_TRUE(run.kit.shutDown);
    // The clear follows the pump that would begin turn 10, so that turn never runs; a failing
    // present lets turn 10 run and stops the test before the next pump.
    EXPECT_EQ(run.game.scene.frameInScene, failPresent ? 10 : 9) << failPresent;
  }
}

TEST_F(GameLoop, ClosingTheWindowDuringAConfirmSoundEndsTheGameAfterThatTurn) {
  writeTestWav("Assets/Sound/Decide.wav", 44100);  // one second
  // Stays at -1 unless the hook reaches turn 183, so the assertion after the run proves that the
  // key was pressed.
  int confirmTurn = -1;
  kit.beforeTurn = [&](HeadlessKit& k, int turn) {
    // The splash hands over after 181 turns; the title shows from its second turn on.
    k.keys[KeyCode::Space] = turn == 183;
    if (turn == 183) {
      confirmTurn = turn;
      // The sound lasts 1000 ms and the window closes 200 ms into it, so the close falls within
      // the wait for the sound's end.
      k.closeWindowAt = k.clock + 200;
    }
  };
  EXPECT_EQ(runGame(kit), 0);
  ASSERT_EQ(confirmTurn, 183);
  EXPECT_EQ(kit.turnNumber(), 183) << "no turn after the one whose wait saw the close";
  const TurnRecord& last = kit.turn(183);
  // back() needs a list that is not empty, so a turn without sounds has to stop the test here.
  ASSERT_FALSE(last.sounds.empty());
  EXPECT_EQ(last.sounds.back().op, SoundOp::Play);
  EXPECT_EQ(last.sounds.back().mode, PlayMode::WaitUntilEnd);
  // The scene still changed in that turn: its release step blackened the veil.
  ASSERT_FALSE(last.draws.empty());
  EXPECT_EQ(last.draws.back().op, DrawOp::Box);
}

TEST_F(GameLoop, QuitEndsTheLoopBeforeTheNextTurn) {
  start();
  // The loop can go on at first, so the refusal at the end is due to the change to Quit.
  ASSERT_TRUE(continueLoop(game, kit));
  runTurn(game, kit);
  const int32_t frameBefore = game.scene.frameInScene;
  changeScene(game.scene, SceneId::Quit);
  EXPECT_EQ(game.scene.frameInScene, frameBefore) << "the change to Quit leaves the counter alone";
  EXPECT_FALSE(game.scene.releasePending);
  EXPECT_FALSE(continueLoop(game, kit));
}

TEST_F(GameLoop, FrameCountersAdvanceAfterTheSceneAndAcrossChanges) {
  start();
  game.scene.id = IdleScene;
  // The counter goes from -10 to 21 in 31 turns, and the cycle of 30 ends at 31 - 30 = 1.
  for (int turn = 0; turn < 31; ++turn) runTurn(game, kit);
  EXPECT_EQ(game.scene.frameInScene, 21) << "scenes that never reset it keep counting";
  EXPECT_EQ(game.scene.frameCycle, 1) << "wrapped from 29 to 0 and went on";

  changeScene(game.scene, SceneId::Menu);
  // No turn runs here. The advance alone leaves releasePending false, so a release step that goes
  // by it has to come earlier in the turn.
  advanceFrameCounters(game.scene);
  EXPECT_EQ(game.scene.frameInScene, -9) << "the new scene's load frame sees -9";
  EXPECT_FALSE(game.scene.releasePending);
  EXPECT_EQ(game.scene.frameCycle, 2) << "the cycle ignores scene changes";
}

TEST(GameLoopInput, StickAndControlsFreeAreReadEveryTurn) {
  struct Case {
    ControlType control;
    int padsAtStart, padsLater, stickY;
    bool controlsFree;
  };
  // The controls count as not free in just one case, the lever with its stick away from 0. Under
  // the pad or the keyboard a deflected stick does not matter.
  const Case cases[] = {
      {ControlType::Lever, 1, 1, -250, false},
      {ControlType::Lever, 1, 1, 0, true},
      {ControlType::Pad, 1, 1, 1000, true},
      {ControlType::Keyboard, 0, 0, 0, true},
      // A pad plugged in after start-up: its buttons stay unread, its stick does not.
      {ControlType::Keyboard, 0, 1, 500, true},
  };
  for (const Case& c : cases) {
    FreshGame run;
    run.kit.padCountValue = c.padsAtStart;
    ASSERT_TRUE(startUp(run.game, run.kit));
    run.kit.padCountValue = c.padsLater;
    run.kit.stickXValue = 17;
    run.kit.stickYValue = c.stickY;
    // Set after startUp, so that the fallback to the keyboard there cannot change the control type
    // of the case.
    run.game.settings.saveData.controlType = c.control;
    runTurn(run.game, run.kit);
    EXPECT_EQ(run.game.input.stickY, c.stickY);
    // The kit is given 17 in every case, but without a pad the game must read 0.
    EXPECT_EQ(run.game.input.stickX, c.padsLater ? 17 : 0);
    EXPECT_EQ(run.game.input.controlsFree, c.controlsFree);
  }
}

class ReleaseStep : public GameLoop {
 protected:
  void SetUp() override {
    writePngHeader("Assets/Image/A.png", 64, 32);
    writeTestWav("Assets/Sound/A.wav", 4410);
    // The first five are the common track models, which are loaded at start-up, so their files
    // must exist before start(). The last one is for the tests to load themselves.
    for (const char* model : {"Rail", "Rail_WallL", "Rail_WallR", "Rail_WallLR", "Pole", "A"})
      writeEmptyModel(std::string("Assets/Model/") + model + ".mqo");
    start();
    // With an idle scene a turn loads and draws nothing of its own, so the counts and records in
    // the tests come from the loop's chores.
    game.scene.id = IdleScene;
  }
};

TEST_F(ReleaseStep, EmptySlotsOnlyBlackenTheVeil) {
  const int imagesBefore = kit.liveImages();
  kit.setBlendMode(BlendMode::Alpha, 68);  // as a fading scene may leave it
  // Going from the idle scene to itself still counts as a change and sets off the release step.
  changeScene(game.scene, IdleScene);
  runTurn(game, kit);
  EXPECT_EQ(kit.liveImages(), imagesBefore) << "shared screens are never released";
  const DrawRecord& last = kit.currentTurn().draws.back();
  EXPECT_EQ(last.op, DrawOp::Box);
  EXPECT_EQ(last.target, game.screens.veilScreen);
  EXPECT_EQ(std::tie(last.x1, last.y1, last.x2, last.y2), std::tuple(0, 0, 1920, 1080));
  EXPECT_EQ(last.colour, makeColour(0, 0, 0));
  EXPECT_TRUE(last.filled);
  // The box must not inherit the Alpha blend at 68 set above, or the veil would come out only
  // partly black.
  EXPECT_EQ(std::tie(last.blend, last.opacity), std::tuple(BlendMode::None, 255)) << "opaque";
  EXPECT_EQ(kit.drawTarget(), BackBuffer);
}

TEST_F(ReleaseStep, TheLeftScenesRecordIsUnloadedInTheTurnOfTheChange) {
  SceneResources& r = game.resources;
  CourseResources& course = r.course;
  struct Case {
    SceneId scene;
    std::vector<ImageHandle*> pictures;
    std::vector<SoundHandle*> sounds;
  };
  // The table points at the slots in the game's own records, so the loop can fill them and later
  // see them emptied. All cases share one game, so a handle left behind by one would upset the
  // counts of the next.
  const Case cases[] = {
      {SceneId::Splash, {&r.splash.logo}, {}},
      {SceneId::Title, {&r.title.picture, &r.title.promptSheet}, {&r.title.confirmSound}},
      {SceneId::Menu,
       {&r.menu.picture, &r.menu.highlightSheet},
       {&r.menu.confirmSound, &r.menu.cursorSound, &r.menu.theme}},
      {SceneId::Settings,
       {&r.settings.background, &r.settings.spriteSheet},
       {&r.settings.confirmSound, &r.settings.cursorSound}},
      {SceneId::Inspection, {&r.inspection.picture}, {}},
      // A course with the result screen in the places of the cab's sheet and first sounds.
      {SceneId::Driving,
       {&course.sky, &course.cab, &course.departurePlate, &course.arrivalPlate,
        &course.departureBoard, &course.arrivalBoard, &course.tutorialSheet, &r.result.sheet},
       {&r.result.sounds[0], &r.result.sounds[1], &r.result.sounds[2], &course.trainSounds[3],
        &course.trainSounds[TrainSoundCount - 1]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << static_cast<int>(c.scene));
    const int imagesBefore = kit.liveImages();
    for (ImageHandle* picture : c.pictures) *picture = kit.loadImage("Assets\\Image\\A.png");
    for (SoundHandle* sound : c.sounds) *sound = kit.loadSound("Assets\\Sound\\A.wav");
    // Checked before the change, because loads that failed would leave nothing to release and the
    // test would pass without proving anything.
    ASSERT_EQ(kit.liveImages(), imagesBefore + static_cast<int>(c.pictures.size()));
    ASSERT_EQ(kit.liveSounds(), static_cast<int>(c.sounds.size()));

    // Written straight to the field, so that entering the scene is not itself a change; only the
    // changeScene call below is.
    game.scene.id = c.scene;
    changeScene(game.scene, IdleScene);
    runTurn(game, kit);
    EXPECT_EQ(kit.liveImages(), imagesBefore);
    EXPECT_EQ(kit.liveSounds(), 0);
    for (ImageHandle* picture : c.pictures) EXPECT_EQ(*picture, NoHandle);
    for (SoundHandle* sound : c.sounds) EXPECT_EQ(*sound, NoHandle);
    // The change sets the counter to -10 and the same turn advances it once.
    EXPECT_EQ(game.scene.frameInScene, -9);
  }
}

TEST_F(ReleaseStep, NothingIsReleasedWithoutASceneChange) {
  game.resources.menu.theme = kit.loadSound("Assets\\Sound\\A.wav");
  // No changeScene comes first. A release step that ran in every turn would take the theme away
  // while its scene is still in use.
  runTurn(game, kit);
  EXPECT_NE(kit.sound(game.resources.menu.theme), nullptr);
}

TEST_F(ReleaseStep, EveryCourseModelGoesAndTheCommonTrackModelsStay) {
  // Counted after start-up, so this holds only the common track models, which must outlive every
  // course.
  const int commonModels = kit.liveModels();
  const ModelHandle source = kit.loadModel("Assets\\Model\\A.mqo");
  ASSERT_NE(source, NoHandle);
  WorldState& world = game.world;
  std::vector<ModelHandle*> slots = {&world.course.floorModel,
                                     &world.course.departurePlatformModel};
  for (ModelHandle& slot : world.course.backgroundModels) slots.push_back(&slot);
  for (ModelHandle& slot : world.course.arrivalPlatformModels) slots.push_back(&slot);
  // In this list the ring arrays decay to plain pointers and lose their lengths, so the inner
  // loops take the slot counts from the constants.
  for (ModelHandle* ring : {world.rings.mainRing, world.rings.sideRing})
    for (int k = 0; k < TrackRingSlots; ++k) slots.push_back(&ring[k]);
  for (ModelHandle* ring : {world.rings.mainPlatformRing, world.rings.sidePlatformRing})
    for (int k = 0; k < PlatformRingSlots; ++k) slots.push_back(&ring[k]);
  for (SceneryRecord& record : world.scenery) slots.push_back(&record.model);
  // Each slot gets a copy of its own, so a single slot that is missed leaves the count one too
  // high.
  for (ModelHandle* slot : slots) *slot = kit.copyModel(source);
  // A loaded model, not a copy, like the stop marker.
  kit.releaseModel(world.scenery[99].model);
  // The source moves into the slot whose copy was just released. With N slots that makes N - 1
  // copies and the source, so N models beyond the common ones, as the next assertion expects.
  world.scenery[99].model = source;
  ASSERT_EQ(kit.liveModels(), commonModels + static_cast<int>(slots.size()));

  game.scene.id = SceneId::Driving;
  changeScene(game.scene, IdleScene);
  runTurn(game, kit);
  for (ModelHandle* slot : slots) EXPECT_EQ(*slot, NoHandle);
  EXPECT_EQ(kit.liveModels(), commonModels);
  // Ties the count to the five handles checked below, so no other model can hide in it.
  ASSERT_EQ(commonModels, 5);
  for (ModelHandle common :
       {world.common.railModel, world.common.wallLeftModel, world.common.wallRightModel,
        world.common.wallBothModel, world.common.poleModel})
    EXPECT_NE(kit.model(common), nullptr);
}

TEST_F(ReleaseStep, MasterVolumeIsSetOnEverySceneSoundEachTurn) {
  SceneResources& r = game.resources;
  // One sound of each record; the result screen's and the course's are held together on its
  // frames, and the result screen's come first, as they always have.
  SoundHandle* const sounds[] = {&r.title.confirmSound, &r.menu.theme, &r.settings.cursorSound,
                                 &resultSound(r.result, ResultSound::Total),
                                 &trainSound(r.course, TrainSound::Inverter)};
  for (SoundHandle* sound : sounds) *sound = kit.loadSound("Assets\\Sound\\A.wav");
  game.settings.saveData.volumeStep = 2;
  // The pump opens a new turn record, so the volume calls read below are those of this turn alone.
  kit.pumpMessages();
  runTurn(game, kit);
  // Only volume calls are gathered, in the order they were made, because the order is part of what
  // is checked.
  std::vector<SoundHandle> order;
  for (const SoundRecord& record : kit.currentTurn().sounds)
    if (record.op == SoundOp::Volume) order.push_back(record.sound);
  std::vector<SoundHandle> expected;
  for (SoundHandle* sound : sounds) expected.push_back(*sound);
  EXPECT_EQ(order, expected);
  for (SoundHandle* sound : sounds) EXPECT_EQ(kit.sound(*sound)->volume, 102);
  game.settings.saveData.volumeStep = 0;
  runTurn(game, kit);
  // Read from the sounds themselves and not from the records, since no pump came before this
  // second turn.
  for (SoundHandle* sound : sounds) EXPECT_EQ(kit.sound(*sound)->volume, 0);
}

}  // namespace
