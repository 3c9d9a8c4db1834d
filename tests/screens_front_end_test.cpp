/*
 * Checks that the menu and the settings screen, with lever control chosen and the stick off zero,
 * draw one notice into the composition and swallow every key and button. Each case blocks the
 * input first, then lets the stick return to zero and presses again.
 */
#include <tuple>

#include "screens_test_support.h"

namespace {

class LeverNotice : public FrontEndWithPadTest {};

TEST_F(LeverNotice, MenuAndSettingsShowItAndIgnoreEveryKeyUntilTheLeverIsBack) {
  struct Case {
    SceneId scene;
    // Input before this frame is ignored in any case, so an earlier press would prove nothing
    // about the lever.
    int32_t firstInputFrame;
    int stickY;
  };
  const Case cases[] = {
      {SceneId::Menu, 1, -300},
      {SceneId::Settings, 25, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scene));
    game.settings.saveData = SaveData{};
    game.settings.saveData.controlType = ControlType::Lever;
    enterScene(c.scene);
    runUntilFrame(c.firstInputFrame);
    // With both cursors on 1, the closing Down must give 2 on either screen.
    game.cursors.menuCursor = 1;
    game.cursors.settingsCursor = 1;
    kit.stickYValue = c.stickY;
    // Each of these would move the cursor, change a setting or leave the screen.
    turn({KeyCode::Down, KeyCode::Left, KeyCode::Space, KeyCode::Escape}, PadBit::Button3);
    EXPECT_EQ(game.scene.id, c.scene);
    EXPECT_EQ(std::tie(game.cursors.menuCursor, game.cursors.settingsCursor), std::tuple(1, 1));
    EXPECT_EQ(game.settings.saveData.controlType, ControlType::Lever);
    EXPECT_TRUE(soundsOfLastTurn(SoundOp::Play).empty());
    EXPECT_TRUE(soundsOfLastTurn(SoundOp::Stop).empty());
    const std::vector<DrawRecord> notice = drawsOf(game.screens.leverNoticeImage);
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(std::tie(notice[0].x1, notice[0].y1, notice[0].transparent, notice[0].target),
              std::tuple(640, 405, true, game.screens.compositionScreen));

    kit.stickYValue = 0;
    // This turn without keys releases Down, so the next one is a fresh press.
    turn();
    turn({KeyCode::Down});
    const int32_t cursor =
        c.scene == SceneId::Menu ? game.cursors.menuCursor : game.cursors.settingsCursor;
    EXPECT_EQ(cursor, 2) << "a fresh press counts once the lever is back";
    EXPECT_TRUE(drawsOf(game.screens.leverNoticeImage).empty());
  }
}

}  // namespace
