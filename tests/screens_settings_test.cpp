/*
 * Exercises the settings screen: its opening animation, the pieces it draws, how keys edit the
 * three values, and how the record is saved on leaving. The fixture runs the load frame and keeps
 * the two sound handles. Most tests then run to frame 25, the first that takes input, set the row
 * and values directly and press keys for one turn at a time. Outcomes are read from the recorded
 * draws and sounds, the game state and the save file in the working directory.
 */
#include <filesystem>
#include <tuple>

#include "screens_test_support.h"

namespace {

// One draw from the sprite sheet: where it lands, then the source rectangle. The defaulted
// equality lets a whole frame be compared with a list in one expectation.
struct Piece {
  int x, y, sourceX, sourceY, width, height;
  bool operator==(const Piece&) const = default;
};

// GoogleTest prints values through this operator when an expectation fails, and would otherwise
// show raw bytes. It must stay in the same namespace as the type to be found.
std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << "(" << p.x << ", " << p.y << " from " << p.sourceX << ", " << p.sourceY << " "
             << p.width << "x" << p.height << ")";
}

class Settings : public FrontEndWithPadTest {
 protected:
  void SetUp() override {
    FrontEndWithPadTest::SetUp();
    enterScene(SceneId::Settings);
    // The load frame has to come first, as the sound handles below are filled in by it.
    turn();
    cursorSound = game.resources.settings.cursorSound;
    confirmSound = game.resources.settings.confirmSound;
  }

  // The sheet pieces the last turn drew into the composition, in order.
  std::vector<Piece> piecesOfLastTurn() {
    std::vector<Piece> pieces;
    // Only sheet draws become pieces; the background and the final stretch use other images.
    // Transparency and target are checked here for every piece, so tests that compare lists need
    // not repeat it.
    for (const DrawRecord& draw : drawsOf(game.resources.settings.spriteSheet)) {
      EXPECT_TRUE(draw.transparent);
      EXPECT_EQ(draw.target, game.screens.compositionScreen);
      pieces.push_back({draw.x1, draw.y1, draw.sourceX, draw.sourceY, draw.width, draw.height});
    }
    return pieces;
  }

  std::vector<SoundRecord> cursorSoundsOfLastTurn() {
    std::vector<SoundRecord> plays;
    for (const SoundRecord& play : soundsOfLastTurn(SoundOp::Play))
      if (play.sound == cursorSound) plays.push_back(play);
    return plays;
  }

  SoundHandle cursorSound = NoHandle;
  SoundHandle confirmSound = NoHandle;
};

TEST_F(Settings, HeaderSlidesInWhileInputWaits) {
  struct Case {
    int32_t frame;
    bool header;
    int headerX;
    BlendMode blend;
    int opacity;
  };
  // From frame 10 the header moves 10 pixels and gains 17 opacity per frame. Frame 24 is 14 steps
  // in: -150 + 140 = -10, and 14 * 17 = 238. At 25 it rests at 0 and is drawn without blending.
  const Case cases[] = {
      {1, false, 0, BlendMode::None, 255},    {9, false, 0, BlendMode::None, 255},
      {10, true, -150, BlendMode::Alpha, 0},  {11, true, -140, BlendMode::Alpha, 17},
      {24, true, -10, BlendMode::Alpha, 238}, {25, true, 0, BlendMode::None, 255},
  };
  enterScene(SceneId::Settings);
  // Down is pressed on the load frame itself and must be lost, not kept for later.
  turn({KeyCode::Down});
  EXPECT_TRUE(drawsOfLastTurn().empty()) << "the load frame is black";
  EXPECT_EQ(game.cursors.settingsCursor, 0);
  for (const Case& c : cases) {
    // Entering again restarts the slide for each case. The sounds are loaded anew as well, so the
    // handle is refreshed or the count below could look for an old one.
    enterScene(SceneId::Settings);
    turn();
    cursorSound = game.resources.settings.cursorSound;
    runUntilFrame(c.frame);
    // The counter stands at the case's frame, so this turn is the one that draws it. Down is
    // pressed every time to find the first frame that listens.
    turn({KeyCode::Down});
    const std::vector<DrawRecord> draws = drawsOfLastTurn();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(
        std::tie(draws[0].image, draws[0].target, draws[0].transparent),
        std::tuple(game.resources.settings.background, game.screens.compositionScreen, false));
    const std::vector<DrawRecord> sheet = drawsOf(game.resources.settings.spriteSheet);
    ASSERT_EQ(sheet.empty(), !c.header) << c.frame;
    if (c.header) {
      EXPECT_EQ(std::tie(sheet[0].x1, sheet[0].y1), std::tuple(c.headerX, 50)) << c.frame;
      EXPECT_EQ(std::tie(sheet[0].blend, sheet[0].opacity), std::tie(c.blend, c.opacity));
    }
    // The last draw puts the composition on screen without blending, so the fade belongs to the
    // header alone.
    const DrawRecord& shown = draws.back();
    EXPECT_EQ(std::tie(shown.op, shown.image, shown.target, shown.blend, shown.transparent),
              std::tuple(DrawOp::Stretched, game.screens.compositionScreen, BackBuffer,
                         BlendMode::None, false));
    // At frame 24 the cursor stays on 0 in silence; at 25 the same press moves it to 1 with one
    // sound.
    EXPECT_EQ(game.cursors.settingsCursor, c.frame < 25 ? 0 : 1) << c.frame;
    EXPECT_EQ(cursorSoundsOfLastTurn().size(), c.frame < 25 ? 0u : 1u) << c.frame;
  }
}

TEST_F(Settings, SettledScreenDrawsEveryPieceInOrder) {
  game.settings.saveData.screenMode = 2;
  game.settings.saveData.volumeStep = 3;
  game.settings.saveData.controlType = ControlType::Lever;
  game.cursors.settingsCursor = 2;
  runUntilFrame(25);
  turn();
  // Order matters because later pieces cover earlier ones. After the header come three row bars
  // 150 apart, then the cursor's frame, three inner panels, three labels, three values and the
  // help line. With the cursor on row 2, its frame at 102, 562 surrounds the bar at 105, 565 by 3
  // pixels on each side, hence 1716 by 136 against 1710 by 130.
  const std::vector<Piece> expected = {
      {0, 50, 0, 0, 925, 165},         {105, 265, 15, 165, 1710, 130},
      {105, 415, 15, 165, 1710, 130},  {105, 565, 15, 165, 1710, 130},
      {102, 562, 12, 302, 1716, 136},  {120, 280, 30, 450, 1680, 100},
      {120, 430, 30, 450, 1680, 100},  {120, 580, 30, 450, 1680, 100},
      {150, 295, 20, 565, 600, 70},    {150, 445, 20, 635, 600, 70},
      {150, 595, 20, 705, 600, 70},    {1077, 293, 675, 703, 495, 70},
      {1077, 443, 1200, 775, 495, 70}, {1045, 593, 1195, 703, 560, 70},
      {20, 1015, 0, 1050, 1200, 45},
  };
  EXPECT_EQ(piecesOfLastTurn(), expected);
  const std::vector<DrawRecord> draws = drawsOfLastTurn();
  EXPECT_EQ(std::tie(draws[0].image, draws[0].transparent, draws[0].blend),
            std::tuple(game.resources.settings.background, false, BlendMode::None));
  for (const DrawRecord& draw : draws) EXPECT_EQ(draw.blend, BlendMode::None);
}

// Each step is one value as wide as the screen mode's, in its place on the row below.
TEST_F(Settings, VolumeShowsOnePiecePerStepWhereTheScreenModeShowsItsValue) {
  // The destination never changes, only the source: steps 0 to 2 lie 70 apart in one column of the
  // sheet and steps 3 to 5 in another. Step 4 is at 775 + 70 = 845.
  const Piece expected[] = {
      {1077, 443, 20, 780, 495, 70},   {1077, 443, 20, 850, 495, 70},
      {1077, 443, 20, 920, 495, 70},   {1077, 443, 1200, 775, 495, 70},
      {1077, 443, 1200, 845, 495, 70}, {1077, 443, 1200, 915, 495, 70},
  };
  runUntilFrame(25);
  for (int step = 0; step <= 5; ++step) {
    game.settings.saveData.volumeStep = step;
    turn();
    const std::vector<Piece> pieces = piecesOfLastTurn();
    // Twelve pieces come before the volume and two after it.
    ASSERT_EQ(pieces.size(), 15u);
    // Index 12 follows the header, three bars, the frame, three panels, three labels and the
    // screen mode's value at index 11.
    EXPECT_EQ(pieces[12], expected[step]) << step;
    EXPECT_EQ(pieces[12].x, pieces[11].x) << "the screen mode's value";
    EXPECT_EQ(pieces[12].width, pieces[11].width) << "the screen mode's value";
  }
}

// The three settings the screen edits.
struct Values {
  int32_t screenMode, volumeStep;
  ControlType controlType;
  // Comparing all three values at once also catches a key that changes a row other than the chosen
  // one.
  bool operator==(const Values&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Values& v) {
  return out << "(mode " << v.screenMode << ", volume " << v.volumeStep << ", control "
             << static_cast<int>(v.controlType) << ")";
}

TEST_F(Settings, KeysMoveTheCursorAndChangeTheChosenValueUpToItsEnds) {
  constexpr ControlType Keyboard = ControlType::Keyboard;
  struct Case {
    int32_t row;
    Values before;
    int key;
    int32_t rowAfter;
    Values after;
  };
  // Nothing wraps round. Screen mode stops at 0 and 4, volume at 0 and 5, control type at keyboard
  // and lever with the pad between them, and the cursor at rows 0 and 2.
  const Case cases[] = {
      {0, {0, 3, Keyboard}, KeyCode::Left, 0, {0, 3, Keyboard}},
      {0, {4, 3, Keyboard}, KeyCode::Right, 0, {4, 3, Keyboard}},
      {0, {3, 3, Keyboard}, KeyCode::Right, 0, {4, 3, Keyboard}},
      {1, {3, 0, Keyboard}, KeyCode::Left, 1, {3, 0, Keyboard}},
      {1, {3, 5, Keyboard}, KeyCode::Right, 1, {3, 5, Keyboard}},
      {1, {3, 1, Keyboard}, KeyCode::Left, 1, {3, 0, Keyboard}},
      {2, {3, 3, Keyboard}, KeyCode::Left, 2, {3, 3, Keyboard}},
      {2, {3, 3, ControlType::Lever}, KeyCode::Right, 2, {3, 3, ControlType::Lever}},
      {2, {3, 3, ControlType::Pad}, KeyCode::Right, 2, {3, 3, ControlType::Lever}},
      {0, {1, 3, Keyboard}, KeyCode::Up, 0, {1, 3, Keyboard}},
      {2, {3, 1, Keyboard}, KeyCode::Down, 2, {3, 1, Keyboard}},
      {1, {3, 2, Keyboard}, KeyCode::Down, 2, {3, 2, Keyboard}},
  };
  runUntilFrame(25);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " " << c.before << " key " << c.key);
    game.cursors.settingsCursor = c.row;
    SaveData& settings = game.settings.saveData;
    settings.screenMode = c.before.screenMode;
    settings.volumeStep = c.before.volumeStep;
    settings.controlType = c.before.controlType;
    turn({c.key});
    EXPECT_EQ(game.cursors.settingsCursor, c.rowAfter);
    EXPECT_EQ((Values{settings.screenMode, settings.volumeStep, settings.controlType}), c.after);
    // Every move and change is heard at once, without holding the screen up.
    const std::vector<SoundRecord> plays = cursorSoundsOfLastTurn();
    // The expected sound follows from the table: a press against an end changes nothing and must
    // be silent.
    const bool changed = c.rowAfter != c.row || c.after != c.before;
    EXPECT_EQ(plays.size(), changed ? 1u : 0u);
    for (const SoundRecord& play : plays) EXPECT_EQ(play.mode, PlayMode::Background);
    // Releases the key, since neighbouring cases repeat the same one and a held key would not
    // count again.
    turn();
  }
}

TEST_F(Settings, UpAndLeftOnOneFrameMoveFirstThenChangeTheNewRow) {
  runUntilFrame(25);
  game.cursors.settingsCursor = 1;
  // Up reaches row 0 first, then Left lowers the screen mode from 3 to 2. In the other order the
  // volume would have dropped to 2 instead.
  turn({KeyCode::Up, KeyCode::Left});
  EXPECT_EQ(game.cursors.settingsCursor, 0);
  EXPECT_EQ(game.settings.saveData.screenMode, 2);
  EXPECT_EQ(game.settings.saveData.volumeStep, 3);
  EXPECT_EQ(cursorSoundsOfLastTurn().size(), 2u);
}

TEST_F(Settings, VolumeChangeIsHeardOnItsOwnSound) {
  runUntilFrame(25);
  game.cursors.settingsCursor = 1;
  struct Case {
    int key, volume;
  };
  // A step is worth 51: from 3, Right gives 4 * 51 = 204 and Left returns to 3 * 51 = 153. The
  // sound that announces the change must already carry the new volume.
  for (const Case& c : {Case{KeyCode::Right, 204}, Case{KeyCode::Left, 153}}) {
    turn({c.key});
    const std::vector<SoundRecord> plays = cursorSoundsOfLastTurn();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].volume, c.volume);
    turn();
  }
}

TEST_F(Settings, ControlTypeSwitchesTheHelpLineAtOnce) {
  runUntilFrame(25);
  game.cursors.settingsCursor = 2;
  struct Case {
    int key, helpSourceY;
  };
  // The presses go from keyboard to pad, lever, pad and back to keyboard. Pad and lever share the
  // help line at 1050; the keyboard has its own at 1005.
  for (const Case& c : {Case{KeyCode::Right, 1050}, Case{KeyCode::Right, 1050},
                        Case{KeyCode::Left, 1050}, Case{KeyCode::Left, 1005}}) {
    turn({c.key});
    // This turn releases the key, so the second Right is a new press, and it draws the help line
    // that is checked.
    turn();
    EXPECT_EQ(piecesOfLastTurn().back().sourceY, c.helpSourceY)
        << static_cast<int>(game.settings.saveData.controlType);
  }
}

TEST_F(Settings, LeverIsOfferedOnlyWithAPad) {
  // Without a pad the list ends at the pad type, so Right from there neither changes the value nor
  // makes a sound.
  game.input.padPresent = false;
  runUntilFrame(25);
  game.cursors.settingsCursor = 2;
  game.settings.saveData.controlType = ControlType::Pad;
  turn({KeyCode::Right});
  EXPECT_EQ(game.settings.saveData.controlType, ControlType::Pad);
  EXPECT_TRUE(cursorSoundsOfLastTurn().empty());
}

TEST_F(Settings, DecideSavesTheWholeRecordAndReturnsToTheMenu) {
  // The values around the three edited ones differ from each other, so a save that lost or moved
  // any of them would show in the final comparison.
  writeBytes("savedata", saveBytes({9, 8, 7, 6, 3, 3, 0, 5, 4, 3, 2, 1}));
  game.settings.saveData = SaveData{};
  // Loading puts the file's values into the game, so the edits below start from 3, 3, 0.
  loadOrCreate(game.settings.saveData);
  runUntilFrame(25);
  game.cursors.settingsCursor = 0;
  // Right takes the screen mode from 3 to 4, two on the next row take the volume from 3 to 5, and
  // one on the last takes the control type from 0 to 1. The empty turns release the keys so that
  // repeats count.
  for (int key : {KeyCode::Right, NoKey, KeyCode::Down, NoKey, KeyCode::Right, NoKey,
                  KeyCode::Right, NoKey, KeyCode::Down, NoKey, KeyCode::Right, NoKey})
    turn({key});
  std::vector<unsigned char> fileWhenTheConfirmSoundEnded;
  // Reads the file at the moment the blocking sound ends, which is the only point where the order
  // of sound and write can be seen.
  kit.whenSoundWaitEnds = [&](HeadlessKit&) {
    fileWhenTheConfirmSoundEnded = readBytes("savedata");
  };
  const int clockBefore = kit.clock;
  turn({KeyCode::Space});
  EXPECT_EQ(fileWhenTheConfirmSoundEnded, saveBytes({9, 8, 7, 6, 3, 3, 0, 5, 4, 3, 2, 1}))
      << "written only once the confirm sound has played to its end";
  EXPECT_EQ(readBytes("savedata"), saveBytes({9, 8, 7, 6, 4, 5, 1, 5, 4, 3, 2, 1}));
  const std::vector<SoundRecord> plays = soundsOfLastTurn(SoundOp::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(std::tie(plays[0].sound, plays[0].mode),
            std::tuple(confirmSound, PlayMode::WaitUntilEnd));
  EXPECT_GE(kit.clock - clockBefore, NotchSoundMilliseconds);
  EXPECT_EQ(game.scene.id, SceneId::Menu);
  EXPECT_EQ(game.scene.frameInScene, -9);
}

TEST_F(Settings, UnwritableFileStillLeavesForTheMenuWithTheNewValues) {
  // A directory under the save file's name cannot be opened for writing, so the save fails. Any
  // existing file has to go first, or the directory could not be created.
  std::filesystem::remove("savedata");
  std::filesystem::create_directory("savedata");
  runUntilFrame(25);
  game.cursors.settingsCursor = 1;
  turn({KeyCode::Left});
  turn({KeyCode::Space});
  EXPECT_EQ(game.scene.id, SceneId::Menu);
  // The failed save must not undo the edit: Left took the volume from 3 to 2 and it stays there in
  // memory.
  EXPECT_EQ(game.settings.saveData.volumeStep, 2);
  EXPECT_TRUE(std::filesystem::is_directory("savedata"));
}

}  // namespace
