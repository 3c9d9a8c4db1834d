// The result screen through whole loop turns on the headless kit: what each frame of its timeline
// draws and plays, and where Decide leads after each course.

#include "hud/result_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "app/game.h"
#include "drive/train_sounds.h"
#include "scene_resources_support.h"
#include "world_test_support.h"

namespace {

constexpr int TestSoundFrames = 441;

// A scored course 1 that has just been stopped: the course's pictures are loaded, the run's sounds
// fill the first sound slots, and the score and the stop are set by hand.
class ResultScreen : public ::testing::Test {
 protected:
  // The asset files have to exist before startUp and the load frame run in stopCourse. They are
  // written with relative paths, so they rely on the folder member having been constructed
  // already.
  void SetUp() override {
    writeCourseAssets();
    for (const AssetFile& picture : {Asset::CabPicture, Asset::CabSheet, Asset::ResultSheet})
      writeStandIn(picture);
    for (const AssetFile& sound :
         {Asset::DoorSound, Asset::FlangeSound, Asset::BrakeDecompressSound, Asset::DecideSound,
          Asset::CursorSound, Asset::TotalSound})
      writeStandIn(sound, TestSoundFrames);
  }

  // Brings the game to the first frame of the results. The load turn must come before the sounds,
  // score and stop are set, since these overwrite what loading left behind. The ASSERT inside ends
  // only this helper, not the test that called it.
  void stopCourse(int32_t courseNumber, ControlType controls) {
    ASSERT_TRUE(startUp(game, kit));
    game.settings.saveData.controlType = controls;
    game.run.tutorialStep = NormalRunTutorialStep;
    game.run.courseNumber = courseNumber;
    game.run.drivePhase = DrivePhase::Loading;
    changeScene(game.scene, SceneId::Driving);
    advanceFrameCounters(game.scene);
    turn();  // the load frame
    const char* runSounds[] = {"Door", "Flange", "BrakeDecompress"};
    for (int slot = 0; slot < 3; ++slot) {
      // The handle from loading is released before its slot is overwritten, so the kit does not
      // keep a sound that nothing refers to.
      kit.releaseSound(game.resources.course.trainSounds[slot]);
      game.resources.course.trainSounds[slot] =
          kit.loadSound((std::string("Assets\\Sound\\") + runSounds[slot] + ".wav").c_str());
    }
    // The four scores add up to 71, the total that the row tests expect at the bottom of the
    // panel.
    game.driving.score = RunScore{20, 18, 12, 21};
    stopAt(5, -7);
    game.run.drivePhase = DrivePhase::Results;
    // The counter names the frame that the next turn will show, so the first turn after stopCourse
    // shows frame 1.
    game.scene.frameInScene = 1;
  }

  // d metres short of the marker, t seconds early for the arrival (11:01:00 or 11:02:20).
  void stopAt(int32_t d, int32_t t) {
    // The course number is read from the train, so a course must be loaded first. The clock is
    // worked out from the arrival in seconds since midnight: with t = -7 on course 1 it is 39660 +
    // 7 = 39667, which splits into 11:01:07. The same t goes into arrivalOffset so that the clock
    // and the score agree.
    TrainState& train = game.driving.train;
    const int32_t arrival = train.courseNumber == 1 ? 39660 : 39740;
    const int32_t clock = arrival - t;
    train.distanceToStop = d;
    std::tie(train.hour, train.minute, train.second) =
        std::tuple(clock / 3600, clock / 60 % 60, clock % 60);
    train.speed = 0.0;
    game.driving.score.arrivalOffset = t;
  }

  void turn() {
    kit.pumpMessages();
    runTurn(game, kit);
  }

  // Runs the turns up to and including the one that shows frame f, one frame a turn.
  void runThrough(int32_t f) {
    // Showing frame f leaves the counter at f + 1, so from counter 1 frame 29 takes 29 turns. A
    // frame already shown takes none: this cannot go back, and tests that repeat a frame set the
    // counter themselves.
    const int turns = std::max(0, f - game.scene.frameInScene + 1);
    ASSERT_TRUE(stepWhile([&] { return game.scene.frameInScene <= f; }, [&] { turn(); }, turns))
        << "frame " << f << " never came";
  }

  std::vector<DrawRecord> drawsInto(ImageHandle target) {
    std::vector<DrawRecord> found;
    // Clears are left out, so an empty result means that nothing was drawn, even if the target was
    // wiped. A test that cares about the clear has to search the turn's draws itself.
    for (const DrawRecord& d : kit.currentTurn().draws)
      if (d.target == target && d.op != DrawOp::Clear) found.push_back(d);
    return found;
  }
  std::vector<DrawRecord> panelDraws() { return drawsInto(game.screens.compositionScreen); }
  std::vector<DrawRecord> windowDraws() { return drawsInto(BackBuffer); }

  // Finds a text by its exact characters and its top edge, leaving x for the caller to check. The
  // pointer leads into the current turn's record, so it is used before another turn is run.
  const DrawRecord* text(const std::string& shown, int y) {
    for (const DrawRecord& d : kit.currentTurn().draws)
      if (d.op == DrawOp::Text && d.text == shown && d.y1 == y) return &d;
    return nullptr;
  }
  // A part of a sheet is known by its source corner alone; the image handle is not compared.
  const DrawRecord* piece(int sourceX, int sourceY) {
    for (const DrawRecord& d : kit.currentTurn().draws)
      if (d.op == DrawOp::RectImage && d.sourceX == sourceX && d.sourceY == sourceY) return &d;
    return nullptr;
  }

  std::vector<std::string> playedThisTurn() {
    std::vector<std::string> played;
    for (const SoundRecord& record : kit.currentTurn().sounds)
      if (record.op == SoundOp::Play) played.push_back(soundName(record.sound));
    return played;
  }
  // The slot must hold a loaded sound, because the kit's answer is dereferenced without a check.
  const HeadlessSound& sound(TrainSound slot) {
    return *kit.sound(trainSound(game.resources.course, slot));
  }
  // A handle the kit no longer knows gives an empty name. Since names are looked up after the
  // turn, a sound that was played and freed within it would be listed as "".
  std::string soundName(SoundHandle sound) {
    const HeadlessSound* found = kit.sound(sound);
    return found ? found->path.substr(found->path.find_last_of('\\') + 1) : "";
  }

  // The folder is declared first so that it is constructed before the kit and the game and
  // destroyed after them.
  WorkingDirectory folder;
  HeadlessKit kit;
  GameState game;
};

TEST_F(ResultScreen, TheStopStaysOnTheScreenUntilFrame30TakesOverTheSheetsAndSounds) {
  stopCourse(1, ControlType::Keyboard);
  // These handles are noted now because frame 30 replaces or clears the fields they come from;
  // afterwards they serve to show that the old objects are gone from the kit.
  const ImageHandle instruments = game.screens.compositionScreen;
  const ImageHandle cabSheet = game.resources.course.cabSheet;
  const SoundHandle door = trainSound(game.resources.course, TrainSound::Door);
  runThrough(29);
  EXPECT_TRUE(panelDraws().empty());
  std::vector<DrawRecord> window = windowDraws();
  // Back to front: the snapshot of the view, the veil at opacity 0, the desk and the instruments.
  // The last two are transparent so that the layers beneath them show through.
  ASSERT_EQ(window.size(), 4u);
  EXPECT_EQ(std::tie(window[0].op, window[0].image, window[0].x1, window[0].y1),
            std::tuple(DrawOp::Image, game.screens.snapshotScreen, 0, 0));
  EXPECT_FALSE(window[0].transparent);
  EXPECT_EQ(std::tie(window[1].image, window[1].blend, window[1].opacity),
            std::tuple(game.screens.veilScreen, BlendMode::Alpha, 0));
  EXPECT_EQ(std::tie(window[2].op, window[2].image),
            std::tuple(DrawOp::Image, game.screens.deskScreen));
  EXPECT_EQ(std::tie(window[3].image, window[3].x2, window[3].y2),
            std::tuple(instruments, 1366, 768));
  EXPECT_TRUE(window[2].transparent && window[3].transparent);

  runThrough(30);
  const ImageHandle panel = game.screens.compositionScreen;
  ASSERT_NE(kit.image(panel), nullptr);
  // The panel gets a screen of its own, 1920 by 1080 with alpha, under the same compositionScreen
  // field, and the instruments' screen is freed.
  EXPECT_NE(panel, instruments);
  EXPECT_EQ(kit.image(instruments), nullptr);
  EXPECT_EQ(std::tie(kit.image(panel)->width, kit.image(panel)->height), std::tuple(1920, 1080));
  EXPECT_TRUE(kit.image(panel)->withAlpha);
  EXPECT_EQ(kit.image(cabSheet), nullptr);
  EXPECT_EQ(game.resources.course.cabSheet, NoHandle);
  EXPECT_EQ(kit.image(game.resources.result.sheet)->path, "Assets\\Image\\ResultMap.png");
  EXPECT_EQ(kit.sound(door), nullptr);
  const ResultResources& result = game.resources.result;
  EXPECT_EQ(soundName(resultSound(result, ResultSound::Decide)), "Decide.wav");
  EXPECT_EQ(soundName(resultSound(result, ResultSound::Row)), "Result1.wav");
  EXPECT_EQ(soundName(resultSound(result, ResultSound::Total)), "Result2.wav");
  for (TrainSound freed : {TrainSound::Door, TrainSound::Flange, TrainSound::BrakeDecompress})
    EXPECT_EQ(trainSound(game.resources.course, freed), NoHandle);
  // The veil starts to darken; the empty panel is not shown yet.
  window = windowDraws();
  // Only the snapshot and the veil are left: the desk and the instruments have gone from the
  // window.
  ASSERT_EQ(window.size(), 2u);
  EXPECT_EQ(window[1].opacity, 0);
}

TEST_F(ResultScreen, WithNoRoomForAFreshScreenThePanelIsBuiltInTheOldOneCleared) {
  stopCourse(1, ControlType::Keyboard);
  const ImageHandle instruments = game.screens.compositionScreen;
  runThrough(29);
  // The failure is switched on for frame 30 alone, the turn in which the fresh screen is asked
  // for.
  kit.makeScreenFails = true;
  runThrough(30);
  kit.makeScreenFails = false;
  ASSERT_EQ(game.screens.compositionScreen, instruments);
  ASSERT_NE(kit.image(instruments), nullptr);
  const std::vector<DrawRecord> frame = kit.currentTurn().draws;
  // The old screen still holds the instruments, so it must be cleared before the panel is built in
  // it, or they would remain behind the rows.
  EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [&](const DrawRecord& d) {
    return d.op == DrawOp::Clear && d.target == instruments;
  }));
  runThrough(110);
  EXPECT_NE(text("20", 92), nullptr);
  EXPECT_EQ(windowDraws().back().image, instruments);
}

TEST_F(ResultScreen, TheVeilDarkensToHalfOverFifteenFrames) {
  stopCourse(1, ControlType::Keyboard);
  // The opacity rises by 128 / 15 a frame from frame 30, cut to a whole number: one step gives 8,
  // fourteen give 119 and fifteen give 128. Frame 200 shows that it then stays there.
  const std::pair<int, int> opacities[] = {{31, 8}, {44, 119}, {45, 128}, {200, 128}};
  for (auto [frame, opacity] : opacities) {
    runThrough(frame);
    EXPECT_EQ(windowDraws()[1].opacity, opacity) << frame;
  }
}

TEST_F(ResultScreen, TheBannerSlidesInAloneAndThePiecesFadeInAfterIt) {
  stopCourse(1, ControlType::Keyboard);
  struct Banner {
    int frame, x, opacity;
  };
  // The banner moves 10 pixels a frame, from -150 at frame 50 to -10 at frame 64, while its
  // opacity grows by 17 a frame: 14 * 17 = 238.
  for (const Banner& banner : {Banner{50, -150, 0}, Banner{64, -10, 238}}) {
    runThrough(banner.frame);
    const std::vector<DrawRecord> panel = panelDraws();
    ASSERT_EQ(panel.size(), 1u) << banner.frame;
    EXPECT_EQ(std::tie(panel[0].x1, panel[0].y1, panel[0].sourceX, panel[0].sourceY, panel[0].width,
                       panel[0].height),
              std::tuple(banner.x, 50, 0, 0, 925, 165));
    EXPECT_EQ(std::tie(panel[0].blend, panel[0].opacity),
              std::tuple(BlendMode::Alpha, banner.opacity));
    EXPECT_EQ(windowDraws().back().image, game.screens.compositionScreen) << banner.frame;
  }

  runThrough(85);
  const std::vector<DrawRecord> panel = panelDraws();
  // The order is the banner, the departure board, the arrow and the arrival board. A piece that
  // has finished fading is drawn with BlendMode::None, and 127 is half of 255 rounded down.
  ASSERT_EQ(panel.size(), 4u);
  EXPECT_EQ(std::tie(panel[0].x1, panel[0].y1, panel[0].blend), std::tuple(0, 50, BlendMode::None));
  // The departure board stands, the arrow has just stopped fading, the arrival board is halfway.
  EXPECT_EQ(std::tie(panel[1].image, panel[1].x1, panel[1].y1, panel[1].blend),
            std::tuple(game.resources.course.departureBoard, 260, 275, BlendMode::None));
  EXPECT_FALSE(panel[1].transparent);
  EXPECT_EQ(std::tie(panel[2].x1, panel[2].y1, panel[2].sourceX, panel[2].blend),
            std::tuple(463, 538, 936, BlendMode::None));
  EXPECT_EQ(std::tie(panel[3].image, panel[3].x1, panel[3].y1, panel[3].blend, panel[3].opacity),
            std::tuple(game.resources.course.arrivalBoard, 260, 645, BlendMode::Alpha, 127));

  // The score panel's last fade step is 229; frame 100 lays it down opaque.
  runThrough(100);
  const DrawRecord scorePanel = panelDraws().back();
  EXPECT_EQ(std::tie(scorePanel.x1, scorePanel.y1, scorePanel.sourceX, scorePanel.sourceY,
                     scorePanel.width, scorePanel.height, scorePanel.blend),
            std::tuple(980, 50, 0, 170, 925, 1130, BlendMode::None));
}

TEST_F(ResultScreen, RowsAppearOnTheirFramesRightAlignedWithTheirSounds) {
  stopCourse(1, ControlType::Keyboard);
  runThrough(101);
  EXPECT_TRUE(panelDraws().empty()) << "after frame 100 only every tenth frame draws";

  runThrough(110);
  // The kit's stand-in width is half the font size per character.
  const DrawRecord* position = text("20", 92);
  ASSERT_NE(position, nullptr);
  // Numbers end at x = 1715, so the left edge is 1715 less the text's width. Two characters at 50
  // each give 100 here; the distance below has four characters at 36 each.
  EXPECT_EQ(position->x1, 1715 - 100);
  EXPECT_EQ(position->colour, makeColour(0, 0, 0));
  const DrawRecord* distance = text("5.00", 202);
  ASSERT_NE(distance, nullptr);
  EXPECT_EQ(distance->x1, 1715 - 4 * 36);
  EXPECT_EQ(distance->colour, makeColour(97, 97, 97));
  ASSERT_NE(piece(937, 167), nullptr) << "short of the marker";
  EXPECT_EQ(std::tie(piece(937, 167)->x1, piece(937, 167)->y1), std::tuple(1352, 202));
  // The time score has its turn at frame 120, so it must still be missing here.
  EXPECT_EQ(text("18", 312), nullptr);
  EXPECT_EQ(playedThisTurn(), std::vector<std::string>{"Result1.wav"});

  runThrough(160);
  EXPECT_NE(text("20", 92), nullptr) << "the panel is drawn again whole";
  ASSERT_NE(text("18", 312), nullptr);
  // The offset is shown without its sign: -7 becomes "7", and the label beside it says that it was
  // late.
  const DrawRecord* late = text("7", 422);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->x1, 1715 - 36);
  EXPECT_EQ(std::tie(piece(937, 447)->x1, piece(937, 447)->y1), std::tuple(1352, 422));
  EXPECT_NE(text("12", 562), nullptr);
  EXPECT_NE(text("21", 682), nullptr);
  const DrawRecord* total = text("71", 860);
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->x1, 1715 - 160);
  EXPECT_EQ(kit.fontFace, "Arial Black");
  ASSERT_NE(piece(0, 1240), nullptr);
  EXPECT_EQ(std::tie(piece(0, 1240)->x1, piece(0, 1240)->y1), std::tuple(40, 1016));
  EXPECT_EQ(playedThisTurn(), std::vector<std::string>{"Result2.wav"});

  // The panel is finished: nothing more is drawn into it, but it is still shown.
  runThrough(179);
  EXPECT_TRUE(panelDraws().empty());
  EXPECT_EQ(windowDraws().back().image, game.screens.compositionScreen);
}

TEST_F(ResultScreen, TheTicksAreHeardAtTheFullVolumeAfterASoftJointClick) {
  // Ticks that last several frames, so that a volume set after their start would be heard.
  writeTestWav("Assets/Sound/Result1.wav", 44100 / 2);
  // The longer file replaces the one from SetUp and has to be in place before frame 30 loads the
  // result sounds.
  stopCourse(1, ControlType::Keyboard);
  // The stop's last click was a soft one, 15 m past the marker, and still plays.
  game.driving.train.distanceToStop = -15;
  playStreamSounds(kit, game.resources.course, game.settings.saveData, game.driving, -14);
  // The soft click leaves its slot at 78, well under the full 153 that the ticks must be heard at.
  // Without this check the test could pass with no soft sound before the ticks.
  ASSERT_EQ(sound(TrainSound::Flange).volume, 78);
  stopAt(5, -7);

  runThrough(109);
  const SoundHandle tick = resultSound(game.resources.result, ResultSound::Row);
  for (int32_t f = 110; f < 118; ++f) {
    runThrough(f);
    // The tick must still be playing in each of these frames, otherwise its heard volume would say
    // nothing about a late change.
    ASSERT_EQ(kit.isSoundPlaying(tick), 1) << f;
    EXPECT_EQ(kit.sound(tick)->heardVolume, 153) << "frame " << f;
  }
}

TEST_F(ResultScreen, FromFrame110To160EveryTenthFrameAddsItsRowsWithOneSound) {
  stopCourse(1, ControlType::Keyboard);
  // The rows in the order they come in, with the stop of stopCourse: y and text.
  const std::pair<int, std::string> rows[] = {
      {92, "20"}, {202, "5.00"}, {312, "18"}, {422, "7"}, {562, "12"}, {682, "21"}, {860, "71"},
  };
  const int labels[] = {167, 447};  // short of the marker, late
  // The counts are running totals, because each of these frames draws the whole panel again: 120
  // shows its own two rows together with the two from 110. Frame 150 redraws the panel but adds no
  // row and plays no sound.
  struct Frame {
    int32_t frame;
    size_t rows, labels;
    bool prompt;
    const char* sound;
  };
  // Every frame between these draws nothing into the panel and plays nothing.
  // clang-format off
  const Frame frames[] = {
      {110, 2, 1, false, "Result1.wav"},
      {120, 4, 2, false, "Result1.wav"},
      {130, 5, 2, false, "Result1.wav"},
      {140, 6, 2, false, "Result1.wav"},
      {150, 6, 2, false, nullptr},
      {160, 7, 2, true, "Result2.wav"},
  };
  // clang-format on
  runThrough(109);
  // Points at the next frame expected to draw. It moves on only when that frame is reached, so the
  // check after the loop proves that all the listed frames came.
  const Frame* next = frames;
  for (int32_t f = 110; f <= 160; ++f) {
    SCOPED_TRACE(testing::Message() << "frame " << f);
    runThrough(f);
    // Makes sure that one pass is one turn; a skipped frame would otherwise go unnoticed.
    ASSERT_EQ(game.scene.frameInScene, f + 1);
    const std::vector<DrawRecord> panel = panelDraws();
    if (next == std::end(frames) || next->frame != f) {
      EXPECT_TRUE(panel.empty());
      EXPECT_TRUE(playedThisTurn().empty());
      continue;
    }
    const Frame& expected = *next++;
    std::vector<std::pair<int, std::string>> texts;
    std::vector<int> labelsDrawn;
    int prompts = 0;
    for (const DrawRecord& d : panel) {
      if (d.op == DrawOp::Text) texts.emplace_back(d.y1, d.text);
      // The labels lie at source x 937. The arrow starts at 936, one pixel to the left, and so is
      // not counted among them.
      if (d.op == DrawOp::RectImage && d.sourceX == 937) labelsDrawn.push_back(d.sourceY);
      if (d.op == DrawOp::RectImage && d.sourceY == 1240) ++prompts;
    }
    // The vectors are compared whole, so the order of drawing counts as well as the rows
    // themselves.
    EXPECT_EQ(texts, std::vector(rows, rows + expected.rows));
    EXPECT_EQ(labelsDrawn, std::vector(labels, labels + expected.labels));
    EXPECT_EQ(prompts, expected.prompt ? 1 : 0);
    const std::vector<std::string> sound =
        expected.sound ? std::vector<std::string>{expected.sound} : std::vector<std::string>{};
    EXPECT_EQ(playedThisTurn(), sound);

    // The departure board and the score panel have long finished fading in: both stand opaque.
    const auto board = std::find_if(panel.begin(), panel.end(), [&](const DrawRecord& d) {
      return d.op == DrawOp::Image && d.image == game.resources.course.departureBoard;
    });
    const auto scorePanel = std::find_if(panel.begin(), panel.end(), [](const DrawRecord& d) {
      return d.op == DrawOp::RectImage && d.sourceX == 0 && d.sourceY == 170;
    });
    ASSERT_NE(board, panel.end());
    ASSERT_NE(scorePanel, panel.end());
    EXPECT_EQ(std::tie(board->x1, board->y1, board->blend, board->opacity),
              std::tuple(260, 275, BlendMode::None, 255));
    EXPECT_EQ(std::tie(scorePanel->x1, scorePanel->y1, scorePanel->blend, scorePanel->opacity),
              std::tuple(980, 50, BlendMode::None, 255));
  }
  EXPECT_EQ(next, std::end(frames));
}

TEST_F(ResultScreen, LabelsFollowTheSignsOfDistanceAndTime) {
  struct Case {
    int32_t d, t;
    const char* distance;
    const char* offset;
    int positionLabelY, timeLabelY;
  };
  // Each label has its own strip of the sheet, 70 pixels apart: short, past and exact at 167, 237
  // and 307, then early, late and on time at 377, 447 and 517. The numbers beside them are shown
  // without a sign.
  const Case cases[] = {
      {3, 5, "3.00", "5", 167, 377},
      {-14, -75, "14.00", "75", 237, 447},
      {0, 0, "0.00", "0", 307, 517},
  };
  stopCourse(1, ControlType::Keyboard);
  runThrough(120);
  for (const Case& c : cases) {
    stopAt(c.d, c.t);
    // Frame 120 is the first that draws both the distance and the time rows. Setting the counter
    // back lets the same panel be drawn afresh for each case.
    game.scene.frameInScene = 120;
    turn();
    EXPECT_NE(text(c.distance, 202), nullptr) << c.d;
    EXPECT_NE(text(c.offset, 422), nullptr) << c.t;
    EXPECT_NE(piece(937, c.positionLabelY), nullptr) << c.d;
    EXPECT_NE(piece(937, c.timeLabelY), nullptr) << c.t;
  }
}

TEST_F(ResultScreen, ThePromptNamesTheKeyboardOnlyForAKeyboardPlayer) {
  stopCourse(1, ControlType::Keyboard);
  runThrough(160);
  const std::pair<ControlType, int> prompts[] = {
      {ControlType::Keyboard, 0}, {ControlType::Pad, 540}, {ControlType::Lever, 540}};
  for (auto [controls, sourceX] : prompts) {
    game.settings.saveData.controlType = controls;
    game.scene.frameInScene = 160;
    turn();
    EXPECT_NE(piece(sourceX, 1240), nullptr) << static_cast<int>(controls);
    // The subtraction gives the other prompt's source x, 540 for 0 and 0 for 540, so each case
    // also checks that the wrong prompt is absent.
    EXPECT_EQ(piece(540 - sourceX, 1240), nullptr) << static_cast<int>(controls);
  }
}

TEST_F(ResultScreen, DecideHeldSinceBeforeFrame180DoesNothingAFreshPressLoadsCourseTwo) {
  stopCourse(1, ControlType::Keyboard);
  runThrough(178);
  // The key goes down before the turn for frame 179 and stays down through frame 185. The counter
  // reaching 186 shows that holding it did not leave the screen.
  kit.keys[KeyCode::Space] = true;
  runThrough(185);
  EXPECT_EQ(game.scene.frameInScene, 186);
  // The release has to be seen by some turns, here frames 186 to 189, before the key can count as
  // newly pressed.
  kit.keys[KeyCode::Space] = false;
  runThrough(189);

  kit.keys[KeyCode::Space] = true;
  turn();
  ASSERT_EQ(game.scene.id, SceneId::Driving);
  EXPECT_EQ(game.scene.frameInScene, -9);
  EXPECT_EQ(game.run.courseNumber, 2);
  EXPECT_EQ(game.run.drivePhase, DrivePhase::Loading);
  EXPECT_EQ(game.run.tutorialStep, NormalRunTutorialStep);
  const std::vector<SoundRecord>& sounds = kit.currentTurn().sounds;
  ASSERT_FALSE(sounds.empty());
  // The turn's last sound is played to its end before the call returns, so it is not cut off when
  // the result sounds are unloaded in the same turn.
  EXPECT_EQ(sounds.back().mode, PlayMode::WaitUntilEnd);
  // The release step has unloaded the finished course and the result screen.
  for (ImageHandle picture : sceneImages(game.resources)) EXPECT_EQ(picture, NoHandle);
  for (SoundHandle sound : sceneSounds(game.resources)) EXPECT_EQ(sound, NoHandle);

  kit.keys[KeyCode::Space] = false;
  // This one turn loads course 2 and starts it running. The scores of 25 show that nothing of the
  // finished course's score was carried over.
  turn();
  EXPECT_EQ(game.run.drivePhase, DrivePhase::Running);
  EXPECT_EQ(std::tie(game.driving.train.courseNumber, game.driving.train.distanceToStop),
            std::tuple(2, 320));
  const RunScore& score = game.driving.score;
  EXPECT_EQ(std::tie(score.handlingScore, score.ruleScore), std::tuple(25, 25));
}

TEST_F(ResultScreen, AfterCourseTwoDecideReturnsToTheSplash) {
  // The pad has to be present before stopCourse starts the game up.
  kit.padCountValue = 1;
  stopCourse(2, ControlType::Pad);
  // This leaves the counter at 180, the first frame in which a press of Decide is taken.
  runThrough(179);
  kit.padMaskValue = PadBit::Button3;
  turn();
  EXPECT_EQ(game.scene.id, SceneId::Splash);
  EXPECT_EQ(game.scene.frameInScene, -9);
}

}  // namespace
