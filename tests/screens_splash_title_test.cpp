/*
 * Drives the splash and title scenes turn by turn through the real loop on a headless kit, then
 * checks what the last turn drew and played and where it left the scene and its frame counter.
 * Splash cases run on from start-up or set the counter themselves, while Title cases begin on the
 * title's load frame. The draw and sound helpers look at the last turn alone, so its checks must
 * come before another turn is run. Resource handles are read after a load frame, which is when the
 * scenes fill them.
 */
#include <tuple>

#include "screens_test_support.h"

namespace {

class Splash : public FrontEndTest {};

// The cases must stay in rising order, because runUntilFrame only moves forward and each turn uses
// up a frame. Opacity moves by 17 a frame: frame 44 gives (44 - 30) * 17 = 238 on the way in,
// frame 119 gives (120 - 119) * 17 = 17 on the way out. Frame 105 already blends, although 15 * 17
// is still 255.
TEST_F(Splash, LogoFadesInAndOutOnItsTimeline) {
  struct Case {
    int32_t frame;
    bool logoDrawn;
    BlendMode blend;
    int opacity;
  };
  const Case cases[] = {
      {29, false, BlendMode::None, 255},  {30, true, BlendMode::Alpha, 0},
      {31, true, BlendMode::Alpha, 17},   {44, true, BlendMode::Alpha, 238},
      {45, true, BlendMode::None, 255},   {104, true, BlendMode::None, 255},
      {105, true, BlendMode::Alpha, 255}, {119, true, BlendMode::Alpha, 17},
      {120, false, BlendMode::None, 255}, {179, false, BlendMode::None, 255},
  };
  turn();
  const ImageHandle logo = game.resources.splash.logo;
  ASSERT_NE(logo, NoHandle);
  EXPECT_TRUE(drawsOfLastTurn().empty()) << "the load frame is black";
  for (const Case& c : cases) {
    runUntilFrame(c.frame);
    turn();
    const std::vector<DrawRecord> draws = drawsOf(logo);
    ASSERT_EQ(draws.size(), c.logoDrawn ? 1u : 0u) << c.frame;
    if (!c.logoDrawn) continue;
    EXPECT_EQ(draws[0].target, BackBuffer);
    EXPECT_FALSE(draws[0].transparent);
    EXPECT_EQ(std::tie(draws[0].blend, draws[0].opacity), std::tie(c.blend, c.opacity)) << c.frame;
  }
  // The turn for frame 179 has left the counter at 180, so no idle turn runs here; the turn below
  // is the one that sees 180 and changes the scene.
  runUntilFrame(180);
  EXPECT_EQ(game.scene.id, SceneId::Splash);
  turn();
  EXPECT_EQ(game.scene.id, SceneId::Title);
  EXPECT_EQ(game.scene.frameInScene, -9);
  EXPECT_EQ(kit.image(logo), nullptr) << "released in the turn of the change";
}

// Adding 301 and 110 to the rows gives (640, 360), (683, 384) and (960, 540), so the logo's corner
// stays at one distance from the window's centre whatever the screen mode.
TEST_F(Splash, LogoKeepsItsSizeAroundTheWindowCentre) {
  struct Case {
    int screenMode, x, y;
  };
  const Case cases[] = {{4, 339, 250}, {3, 382, 274}, {1, 659, 430}};
  for (const Case& c : cases) {
    WorkingDirectory caseFolder;
    writeFrontEndAssets();
    // The settings and pictures must be in the new folder before startUp, and each case needs its
    // own kit and game because the mode is taken from this file at the start.
    writeBytes("savedata", saveBytes({1, 0, 0, 0, c.screenMode, 3, 0, 0, 0, 0, 0, 0}));
    HeadlessKit caseKit;
    GameState caseGame;
    ASSERT_TRUE(startUp(caseGame, caseKit));
    runTurn(caseGame, caseKit);
    // The turn above was the load frame. Frame 50 lies in the fully opaque stretch from 45 to 104,
    // so the fade need not be run through.
    caseGame.scene.frameInScene = 50;
    runTurn(caseGame, caseKit);
    const DrawRecord& logo = caseKit.currentTurn().draws.back();
    EXPECT_EQ(logo.op, DrawOp::Image) << "drawn unscaled, never stretched";
    EXPECT_EQ(std::tie(logo.x1, logo.y1), std::tie(c.x, c.y)) << c.screenMode;
  }
}

// A press up to frame 105 puts the counter at 105 and the turn's own step makes it 106; from 119
// on the counter just steps by one. The load frame case comes first because it has no idle turn
// before its press, and a key must be seen released before it counts again.
TEST_F(Splash, DecideSkipsToTheFadeOutUntilTheFadeOutHasBegun) {
  struct Case {
    int32_t pressFrame;      // -10 is the load frame
    int32_t frameAfterTurn;  // what the next turn sees
  };
  const Case cases[] = {{-10, 106}, {1, 106},   {29, 106}, {104, 106},
                        {105, 106}, {119, 120}, {150, 151}};
  for (const Case& c : cases) {
    enterScene(SceneId::Splash);
    runUntilFrame(c.pressFrame);
    turn({KeyCode::Space});
    EXPECT_EQ(game.scene.frameInScene, c.frameAfterTurn) << c.pressFrame;
  }
}

// Frame 106 is drawn at (120 - 106) * 17 = 238. That turn is already counted when the loop starts
// at 1, and the loop adds the 74 turns for frames 107 to 180, which makes 75.
TEST_F(Splash, SkipOnTheLoadFrameStillEndsWithTwoSecondsOfBlack) {
  game.input.padPresent = true;
  kit.padCountValue = 1;
  turn({}, PadBit::Button3);
  ASSERT_EQ(game.scene.frameInScene, 106);
  turn();
  ASSERT_EQ(drawsOf(game.resources.splash.logo).size(), 1u);
  EXPECT_EQ(drawsOf(game.resources.splash.logo)[0].opacity, 238);
  int turnsToTitle = 1;
  for (; game.scene.id == SceneId::Splash; turnsToTitle++) {
    ASSERT_LT(turnsToTitle, 100) << "the splash never gave way to the title";
    turn();
  }
  EXPECT_EQ(turnsToTitle, 75) << "frames 106 to 180";
}

class Title : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    enterScene(SceneId::Title);
  }
};

TEST_F(Title, LoadFrameComposesThePictureStripAndVersionAndShowsBlack) {
  struct Case {
    ControlType control;
    int stripSourceY;
  };
  const Case cases[] = {
      {ControlType::Keyboard, 0}, {ControlType::Pad, 100}, {ControlType::Lever, 100}};
  for (const Case& c : cases) {
    enterScene(SceneId::Title);
    // The control type has to be set before the turn, since the strip is chosen while the load
    // frame composes the picture.
    game.settings.saveData.controlType = c.control;
    turn();
    const ImageHandle composition = game.screens.compositionScreen;
    const std::vector<DrawRecord> draws = drawsOfLastTurn();
    ASSERT_EQ(draws.size(), 3u);
    for (const DrawRecord& draw : draws) EXPECT_EQ(draw.target, composition);

    EXPECT_EQ(draws[0].op, DrawOp::Image);
    EXPECT_EQ(draws[0].image, game.resources.title.picture);
    EXPECT_EQ(std::tie(draws[0].x1, draws[0].y1, draws[0].transparent), std::tuple(0, 0, false));
    EXPECT_EQ(draws[0].blend, BlendMode::None);

    EXPECT_EQ(draws[1].op, DrawOp::RectImage);
    EXPECT_EQ(draws[1].image, game.resources.title.promptSheet);
    EXPECT_EQ(std::tie(draws[1].x1, draws[1].y1, draws[1].sourceX, draws[1].sourceY, draws[1].width,
                       draws[1].height, draws[1].transparent),
              std::tuple(360, 600, 0, c.stripSourceY, 1200, 100, true));

    EXPECT_EQ(draws[2].op, DrawOp::Text);
    EXPECT_EQ(draws[2].text, "Version 2.0.0");
    EXPECT_EQ(std::tie(draws[2].x1, draws[2].y1), std::tuple(15, 1042));
    EXPECT_EQ(draws[2].colour, makeColour(245, 245, 245));
    EXPECT_EQ(draws[2].blend, BlendMode::None);
    EXPECT_EQ(kit.fontFace, "ＭＳ ゴシック");
    EXPECT_EQ(std::tie(kit.fontSize, kit.fontThickness, kit.fontType),
              std::tuple(24, 6, FontType::AntiAliased8x8));
    // The target must be back on the window, or the next turn would draw into the composition
    // itself.
    EXPECT_EQ(kit.drawTarget(), BackBuffer);
  }
}

TEST_F(Title, LaterFramesStretchTheCompositionOverTheWindow) {
  turn();
  turn();
  const std::vector<DrawRecord> draws = drawsOfLastTurn();
  ASSERT_EQ(draws.size(), 1u) << "composed once, on the load frame";
  EXPECT_EQ(draws[0].op, DrawOp::Stretched);
  EXPECT_EQ(draws[0].image, game.screens.compositionScreen);
  EXPECT_EQ(draws[0].target, BackBuffer);
  EXPECT_EQ(std::tie(draws[0].x1, draws[0].y1, draws[0].x2, draws[0].y2),
            std::tuple(0, 0, 1366, 768));
  EXPECT_FALSE(draws[0].transparent);
  EXPECT_EQ(draws[0].blend, BlendMode::None);
}

TEST_F(Title, DecideGoesToTheMenuAfterTheConfirmSound) {
  turn({KeyCode::Space});
  EXPECT_EQ(game.scene.id, SceneId::Title) << "the load frame reads no input";
  // An idle turn lets the game see Space released; without it the second press would count as the
  // first one still held.
  turn();
  // Copied before the press, because the scene change resets the field to NoHandle.
  const SoundHandle confirm = game.resources.title.confirmSound;
  const int clockBefore = kit.clock;
  turn({KeyCode::Space});
  const std::vector<SoundRecord> plays = soundsOfLastTurn(SoundOp::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].sound, confirm);
  EXPECT_EQ(plays[0].mode, PlayMode::WaitUntilEnd);
  EXPECT_EQ(plays[0].volume, 153);
  EXPECT_GE(kit.clock - clockBefore, DecideSoundMilliseconds);
  EXPECT_EQ(game.scene.id, SceneId::Menu);
  EXPECT_EQ(game.scene.frameInScene, -9);
  EXPECT_EQ(game.resources.title.confirmSound, NoHandle);
}

// Both actions leave their mark on the one turn: decide releases the title's resources, and cancel
// has the last word on the scene, so it ends at Quit and not at Menu.
TEST_F(Title, DecideAndCancelOnOneFramePlayTwiceThenQuitAfterTheRelease) {
  turn();
  const int imagesBefore = kit.liveImages();
  turn({KeyCode::Space, KeyCode::Escape});
  const std::vector<SoundRecord> plays = soundsOfLastTurn(SoundOp::Play);
  ASSERT_EQ(plays.size(), 2u);
  for (const SoundRecord& play : plays) EXPECT_EQ(play.mode, PlayMode::WaitUntilEnd);
  EXPECT_EQ(game.scene.id, SceneId::Quit);
  EXPECT_EQ(kit.liveImages(), imagesBefore - 2) << "the title's pictures were released";
  EXPECT_EQ(kit.liveSounds(), 0);
  // Asked directly, because turn() asserts that the loop goes on.
  EXPECT_FALSE(continueLoop(game, kit));
}

// Without decide nothing is released, so the image count stays where the load frame left it.
TEST_F(Title, CancelAloneQuitsWithoutARelease) {
  turn();
  const int imagesBefore = kit.liveImages();
  turn({KeyCode::Escape});
  EXPECT_EQ(soundsOfLastTurn(SoundOp::Play).size(), 1u);
  EXPECT_EQ(game.scene.id, SceneId::Quit);
  EXPECT_EQ(kit.liveImages(), imagesBefore);
}

}  // namespace
