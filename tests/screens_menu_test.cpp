/*
 * Runs the menu scene turn by turn and compares its draws, sounds and state changes with tables.
 * The fixture enters the scene and spends its load frame, so a test body starts on the first frame
 * that takes input. Tests then place the cursor directly and press keys for single turns; since
 * only fresh presses count, the order of keys between turns matters.
 */
#include <tuple>

#include "screens_test_support.h"

namespace {

struct MenuSounds {
  SoundHandle confirm, cursor, theme;
};

class Menu : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    enterMenu();
  }

  // Enters the menu and runs its load frame with the given keys held on it.
  void enterMenu(std::initializer_list<int> heldKeys = {}) {
    enterScene(SceneId::Menu);
    // Starting at 3 makes the reset visible: after the load frame the cursor must be 0.
    game.cursors.menuCursor = 3;
    turn(heldKeys);
    // The handles are read after the turn because the load frame is what fills them in.
    const MenuResources& menu = game.resources.menu;
    sounds = {menu.confirmSound, menu.cursorSound, menu.theme};
  }

  int cursorSoundsOfLastTurn() {
    int count = 0;
    // Matching both handle and mode keeps the theme and the confirm sound out of the count.
    for (const SoundRecord& play : soundsOfLastTurn(SoundOp::Play))
      if (play.sound == sounds.cursor && play.mode == PlayMode::Background) count++;
    return count;
  }

  MenuSounds sounds{};
};

TEST_F(Menu, LoadFrameStartsTheThemeKeepsThePreviousPictureAndIgnoresInput) {
  // Keys pressed during the title's blocking confirm sound are fresh on the menu's load frame.
  game.run.tutorialStep = 55;
  enterMenu({KeyCode::Down, KeyCode::Space});
  // Proves that both presses registered, so the unchanged scene and step below show input being
  // ignored and not keys that never arrived.
  ASSERT_TRUE(pressed(game.input, Action::Down) && pressed(game.input, Action::Decide));
  EXPECT_EQ(game.scene.id, SceneId::Menu);
  EXPECT_EQ(game.run.tutorialStep, 55);
  EXPECT_EQ(game.scene.frameInScene, 1);
  // Neither 3, as set on entry, nor 1, which Down would give after the reset.
  EXPECT_EQ(game.cursors.menuCursor, 0);
  const std::vector<SoundRecord> plays = soundsOfLastTurn(SoundOp::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].sound, sounds.theme);
  EXPECT_EQ(plays[0].mode, PlayMode::Loop);
  EXPECT_EQ(plays[0].volume, 153) << "at the player's volume from its first frame";

  const std::vector<DrawRecord> draws = drawsOfLastTurn();
  ASSERT_EQ(draws.size(), 1u) << "nothing new is composed";
  EXPECT_EQ(draws[0].op, DrawOp::Stretched);
  // The composition still holds what was last composed, so stretching it again keeps the earlier
  // picture up while the menu loads.
  EXPECT_EQ(draws[0].image, game.screens.compositionScreen);
  EXPECT_EQ(std::tie(draws[0].target, draws[0].x2, draws[0].y2, draws[0].transparent),
            std::tuple(BackBuffer, 1366, 768, false));

  turn();
  EXPECT_TRUE(soundsOfLastTurn(SoundOp::Play).empty()) << "the theme is not restarted";
}

TEST_F(Menu, EachFrameComposesPictureAndHighlightThenShowsThem) {
  struct Highlight {
    int x, y, sourceX, sourceY, width, height;
  };
  // Entries 0 and 1 are wide bars stacked 200 apart. Entries 2 and 3 share the row below: the
  // first spans 260 to 950 and the second starts at 970.
  const Highlight highlights[] = {
      {260, 335, 0, 0, 1400, 190},
      {260, 535, 0, 200, 1400, 190},
      {260, 740, 0, 400, 690, 100},
      {970, 740, 700, 400, 690, 100},
  };
  for (int entry = 0; entry < 4; ++entry) {
    game.cursors.menuCursor = entry;
    turn();
    const std::vector<DrawRecord> draws = drawsOfLastTurn();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(std::tie(draws[0].op, draws[0].image, draws[0].target, draws[0].transparent),
              std::tuple(DrawOp::Image, game.resources.menu.picture, game.screens.compositionScreen,
                         false));
    // The highlight is drawn between the opaque picture and the final stretch; drawn earlier it
    // would be covered, later it would miss the screen.
    const DrawRecord& highlight = draws[1];
    const Highlight& h = highlights[entry];
    EXPECT_EQ(highlight.image, game.resources.menu.highlightSheet);
    EXPECT_EQ(std::tie(highlight.x1, highlight.y1, highlight.sourceX, highlight.sourceY,
                       highlight.width, highlight.height, highlight.transparent),
              std::tuple(h.x, h.y, h.sourceX, h.sourceY, h.width, h.height, true))
        << entry;
    EXPECT_EQ(std::tie(draws[2].op, draws[2].target, draws[2].blend),
              std::tuple(DrawOp::Stretched, BackBuffer, BlendMode::None));
  }
}

TEST_F(Menu, NavigationFromEveryEntry) {
  struct Case {
    int32_t from;
    int key;
    int32_t to;
  };
  // The moves follow the layout and stop at its edges. Up from 2 or 3 leads to 1, while Down from
  // 1 leads to 2, so 3 is reached only by Right from 2. No two neighbouring cases use the same
  // key, which makes each press fresh without a blank turn between them.
  const Case cases[] = {
      {0, KeyCode::Up, 0}, {0, KeyCode::Down, 1}, {0, KeyCode::Left, 0}, {0, KeyCode::Right, 0},
      {1, KeyCode::Up, 0}, {1, KeyCode::Down, 2}, {1, KeyCode::Left, 1}, {1, KeyCode::Right, 1},
      {2, KeyCode::Up, 1}, {2, KeyCode::Down, 2}, {2, KeyCode::Left, 2}, {2, KeyCode::Right, 3},
      {3, KeyCode::Up, 1}, {3, KeyCode::Down, 3}, {3, KeyCode::Left, 2}, {3, KeyCode::Right, 3},
  };
  for (const Case& c : cases) {
    game.cursors.menuCursor = c.from;
    turn({c.key});
    EXPECT_EQ(game.cursors.menuCursor, c.to) << c.from << " key " << c.key;
    EXPECT_EQ(cursorSoundsOfLastTurn(), c.to != c.from ? 1 : 0) << c.from << " key " << c.key;
  }
}

TEST_F(Menu, PadDirectionsMoveTheCursorToo) {
  game.input.padPresent = true;
  kit.padCountValue = 1;
  // The zeros release the button so that the second Down counts. The cursor goes from 0 to 1, 2
  // and then 3.
  for (int direction : {PadBit::Down, 0, PadBit::Down, 0, PadBit::Right}) turn({}, direction);
  EXPECT_EQ(game.cursors.menuCursor, 3);
}

// Both orders of handling end at 1 again, through 0 or through 2, so it is the two cursor sounds
// that show both moves took place.
TEST_F(Menu, UpAndDownOnOneFrameFromEntryOneMoveTwice) {
  game.cursors.menuCursor = 1;
  turn({KeyCode::Up, KeyCode::Down});
  EXPECT_EQ(game.cursors.menuCursor, 1);
  EXPECT_EQ(cursorSoundsOfLastTurn(), 2);
}

// The move is applied before the decision: from 1, Up with Space acts on entry 0. Entries 0 and 1
// both start a run and set the tutorial step to 0 or 100; entries 2 and 3 leave the planted 55
// alone.
TEST_F(Menu, DecideActsOnTheEntryAfterThatFramesMove) {
  struct Case {
    int32_t from;
    int move;
    SceneId scene;
    int32_t tutorialStep;
  };
  const Case cases[] = {
      {1, KeyCode::Up, SceneId::RunSetup, 0},    {0, KeyCode::Down, SceneId::RunSetup, 100},
      {1, KeyCode::Down, SceneId::Settings, 55}, {2, KeyCode::Right, SceneId::Splash, 55},
      {3, KeyCode::Left, SceneId::Settings, 55},
  };
  for (const Case& c : cases) {
    // The previous case left the menu, so each one enters it afresh. The load turn also releases
    // Space, and the handles are copied after it because the sounds are loaded again.
    enterScene(SceneId::Menu);
    turn();
    game.cursors.menuCursor = c.from;
    game.run.tutorialStep = 55;
    const SoundHandle theme = game.resources.menu.theme;
    const SoundHandle confirm = game.resources.menu.confirmSound;
    const SoundHandle cursor = game.resources.menu.cursorSound;
    turn({c.move, KeyCode::Space});
    EXPECT_EQ(game.scene.id, c.scene) << c.from;
    EXPECT_EQ(game.run.tutorialStep, c.tutorialStep) << c.from;
    // The load frame leaves this counter at 1; -9 shows that the change of scene has reset it.
    EXPECT_EQ(game.scene.frameInScene, -9);

    // The theme stops before the confirm sound, which plays to its end before the change.
    std::vector<SoundRecord> order;
    // Each case also moves the cursor, so its sound is left out to keep only the stop and the
    // confirm sound.
    for (const SoundRecord& sound : lastTurn().sounds)
      if (sound.op == SoundOp::Stop || (sound.op == SoundOp::Play && sound.sound != cursor))
        order.push_back(sound);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(std::tie(order[0].op, order[0].sound), std::tuple(SoundOp::Stop, theme));
    EXPECT_EQ(std::tie(order[1].op, order[1].sound, order[1].mode),
              std::tuple(SoundOp::Play, confirm, PlayMode::WaitUntilEnd));
    EXPECT_EQ(kit.sound(theme), nullptr) << "released in the turn of the change";
  }
}

TEST_F(Menu, ConfirmSoundIsHeardBeforeTheNextScene) {
  // The clock is compared across the turn because a blocking play must let the sound's length pass
  // before the turn ends.
  const int clockBefore = kit.clock;
  turn({KeyCode::Space});
  EXPECT_GE(kit.clock - clockBefore, NotchSoundMilliseconds);
  EXPECT_EQ(game.scene.id, SceneId::RunSetup);
}

}  // namespace
