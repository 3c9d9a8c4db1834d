/*
 * Checks what the cab display draws, down to the pixel, by reading back the draw calls a headless
 * kit records instead of looking at any image. The fixture loads the pictures, makes the
 * composition and desk screens and holds the train, pressure and settings that tests change before
 * drawing. A helper starts a new turn, calls the display code and returns that turn's records,
 * which are reduced to comparable pieces and matched against literal coordinates. The tests follow
 * the display's own stages: preparing the fixed desk, drawing the instruments into the
 * composition, then composing both over the window.
 */
#include "hud/cab_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "layouts/cab_sheet.h"
#include "platform/headless/headless_kit.h"
#include "test_support.h"

namespace {

// What one draw of a picture put where: the op, the picture, its place and its piece.
struct Piece {
  // The member order matters, because the expected pieces are written as plain brace lists in this
  // order.
  DrawOp op;
  ImageHandle image;
  int x, y;
  int sourceX = 0, sourceY = 0, width = 0, height = 0;
  // The defaulted comparison covers all members, so a piece matches only if op, picture, place,
  // source and size agree. Angle, pivot, target and blend are not part of it and need checks of
  // their own.
  bool operator==(const Piece&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints readable pieces when a
// comparison of pieces, or of vectors of them, fails.
std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << "(op " << static_cast<int>(p.op) << " " << p.image << " at " << p.x << ", " << p.y
             << " from " << p.sourceX << ", " << p.sourceY << " " << p.width << "x" << p.height
             << ")";
}

// Only the two ops that cut a rectangle out of a picture carry over source and size.
Piece pieceOf(const DrawRecord& draw) {
  if (draw.op == DrawOp::RectImage || draw.op == DrawOp::RectRotated)
    return {draw.op,      draw.image,   draw.x1,    draw.y1,
            draw.sourceX, draw.sourceY, draw.width, draw.height};
  // For other ops the source fields stay zero, so an expected piece such as {DrawOp::Image,
  // picture, 1346, 850} can be written with four values and still compare equal.
  return {draw.op, draw.image, draw.x1, draw.y1};
}

// The station times of the line, passed in as the game passes its timetable.
constexpr TimetableEntry LineTimetable[StationCount] = {
    {u"Kestrin", 10, 59, 40, 11, 0, 0},
    {u"Dovrel", 11, 1, 0, 11, 1, 20},
    {u"Vantry", 11, 2, 20, 11, 2, 40},
};

// GoogleTest builds a new fixture for each test, so a test may change the train or the settings
// without putting them back. Within one test the changes stay, which is why table loops set every
// field that varies between their cases.
class CabDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The picture files have to be written before the kit loads them by path below.
    for (const AssetFile& picture :
         {Asset::CabPicture, Asset::CabSheet, Asset::DeparturePlate1, Asset::ArrivalPlate2})
      writeStandIn(picture);
    pictures.cabImage = kit.loadImage(Asset::CabPicture.path);
    pictures.sheet = kit.loadImage(Asset::CabSheet.path);
    pictures.departurePlate = kit.loadImage(Asset::DeparturePlate1.path);
    pictures.arrivalPlate = kit.loadImage(Asset::ArrivalPlate2.path);
    composition = kit.makeScreen(1920, 1080, true);
    desk = kit.makeScreen(1366, 768, true);
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so no test runs
    // with a missing sheet or screen.
    ASSERT_NE(pictures.sheet, NoHandle);
    ASSERT_NE(composition, NoHandle);
    ASSERT_NE(desk, NoHandle);
    // The first running frame of a normal run's course 1.
    train.hour = 10;
    train.minute = 59;
    train.second = 35;
    // Three digits long; the draw order test relies on that for both its piece list and its index
    // of the needle.
    train.distanceToStop = 455;
  }

  // The draws of one call, in a turn of its own.
  std::vector<DrawRecord> drawDesk() {
    // Starting a new turn first keeps the records of earlier calls out of the result, so a test
    // can draw many times in a loop.
    kit.pumpMessages();
    drawCabDisplay(kit, composition, pictures, shownPressure, settings, train);
    // Returned by value, so the caller's list stays as it was when later calls start new turns.
    return kit.currentTurn().draws;
  }

  std::vector<DrawRecord> prepareDeskOfCourse() {
    kit.pumpMessages();
    // The course number indexes the timetable directly: course 1 picks Dovrel and course 2 Vantry,
    // the station where that course arrives. A test must keep it within the table.
    prepareDesk(kit, desk, composition, pictures, LineTimetable[train.courseNumber], 1366, 768);
    return kit.currentTurn().draws;
  }

  // The sheet pieces of the instruments whose piece starts on the given row of the sheet.
  std::vector<Piece> sheetPiecesFromRow(int sourceY) {
    return sheetPiecesFromRow(drawDesk(), sourceY);
  }

  // Takes draws already recorded, so the result of preparing the desk can be filtered too, and one
  // recording can be searched for several rows.
  std::vector<Piece> sheetPiecesFromRow(const std::vector<DrawRecord>& draws, int sourceY) {
    std::vector<Piece> pieces;
    // Only the top edge of the source piece is compared, and rotated pieces are passed over. The
    // drawing order is kept.
    for (const DrawRecord& draw : draws)
      if (draw.op == DrawOp::RectImage && draw.sourceY == sourceY) pieces.push_back(pieceOf(draw));
    return pieces;
  }

  // The one draw of an op in one call.
  DrawRecord onlyDrawOf(DrawOp op) {
    std::vector<DrawRecord> found;
    for (const DrawRecord& draw : drawDesk())
      if (draw.op == op) found.push_back(draw);
    // ASSERT can't be used in a function that returns a value, so the check is an EXPECT and an
    // empty result yields a default record instead of reading the front of an empty vector.
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? DrawRecord{} : found.front();
  }

  Piece sheetPiece(int x, int y, int sourceX, int sourceY, int width, int height) {
    return {DrawOp::RectImage, pictures.sheet, x, y, sourceX, sourceY, width, height};
  }

  // Place and source come from the Sprite constant itself, so a change to that constant changes
  // the expectation with it.
  Piece spritePiece(const Sprite& sprite) {
    return sheetPiece(sprite.x, sprite.y, sprite.sourceX, sprite.sourceY, sprite.width,
                      sprite.height);
  }

  // Members are constructed in the order declared and destroyed in reverse, so this one exists
  // before the kit and outlives it.
  WorkingDirectory folder;
  HeadlessKit kit;
  CabPictures pictures;
  ImageHandle composition = NoHandle;
  ImageHandle desk = NoHandle;
  // SetUp sets only the clock and the distance. The tests also lean on the defaults: course 1, the
  // emergency notch and no pause menu.
  TrainState train;
  int32_t shownPressure = 0;
  SaveData settings;
};

TEST_F(CabDisplay, DeskHoldsWhatStaysPutStretchedOnceToTheWindowAndLeavesTheCompositionEmpty) {
  std::vector<DrawRecord> draws = prepareDeskOfCourse();
  std::vector<Piece> intoComposition;
  // Clears are left out, and so is the final stretch, whose target is the desk.
  for (const DrawRecord& draw : draws)
    if (draw.target == composition && draw.op != DrawOp::Clear)
      intoComposition.push_back(pieceOf(draw));
  const Piece expected[] = {
      {DrawOp::Image, pictures.cabImage, 0, 0},
      {DrawOp::Image, pictures.departurePlate, 1346, 850},
      {DrawOp::Image, pictures.arrivalPlate, 1534, 840},
      // arriving at Dovrel 11:01:00
      sheetPiece(1539, 795, 20, 45, 20, 32),
      sheetPiece(1559, 795, 20, 45, 20, 32),
      sheetPiece(1597, 795, 0, 45, 20, 32),
      sheetPiece(1617, 795, 20, 45, 20, 32),
      sheetPiece(1652, 802, 0, 110, 15, 25),
      sheetPiece(1667, 802, 0, 110, 15, 25),
  };
  EXPECT_EQ(intoComposition, std::vector<Piece>(std::begin(expected), std::end(expected)));

  // The composition, stretched into the cleared desk just as it is stretched over the window;
  // then emptied for the instruments.
  ASSERT_GE(draws.size(), 4u);
  // Counted from the end, the last three draws are: clear the desk, stretch the composition into
  // it, clear the composition. Clearing the composition before the stretch would leave the desk
  // without its contents.
  const DrawRecord& stretched = draws[draws.size() - 2];
  EXPECT_EQ(stretched.op, DrawOp::Stretched);
  EXPECT_EQ(stretched.image, composition);
  EXPECT_EQ(stretched.target, desk);
  EXPECT_TRUE(stretched.transparent);
  EXPECT_EQ(std::vector<int>({stretched.x1, stretched.y1, stretched.x2, stretched.y2}),
            std::vector<int>({0, 0, 1366, 768}));
  EXPECT_EQ(draws[draws.size() - 3].op, DrawOp::Clear);
  EXPECT_EQ(draws[draws.size() - 3].target, desk);
  EXPECT_EQ(draws.back().op, DrawOp::Clear);
  EXPECT_EQ(draws.back().target, composition);
  EXPECT_EQ(kit.drawTarget(), BackBuffer);
}

TEST_F(CabDisplay, DrawsTheInstrumentsInOrderIntoTheCompositionAndEndsOnTheBackBuffer) {
  std::vector<DrawRecord> draws = drawDesk();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws[0].op, DrawOp::Clear);
  std::vector<Piece> pieces;
  for (const DrawRecord& draw : draws) {
    EXPECT_EQ(draw.target, composition);
    // The needle's line is no sheet piece, so it is found by index further down: one clear, six
    // clock digits, three distance digits and the notch plate take 0 to 10, which puts the line at
    // 11.
    if (draw.op == DrawOp::Clear || draw.op == DrawOp::LineAA) continue;
    EXPECT_TRUE(draw.transparent);
    EXPECT_EQ(draw.blend, BlendMode::None);
    pieces.push_back(pieceOf(draw));
  }
  // Clock digits are 30 wide on the sheet, so digit d starts at 30 × d: the 9 of 10:59:35 is cut
  // from 270. The smaller distance digits step by 20, so a 4 starts at 80.
  const Piece expected[] = {
      // 10:59:35
      sheetPiece(1560, 722, 30, 0, 30, 42),
      sheetPiece(1590, 722, 0, 0, 30, 42),
      sheetPiece(1650, 722, 150, 0, 30, 42),
      sheetPiece(1680, 722, 270, 0, 30, 42),
      sheetPiece(1738, 722, 90, 0, 30, 42),
      sheetPiece(1768, 722, 150, 0, 30, 42),
      // 455 m, units first
      sheetPiece(1740, 895, 100, 77, 20, 32),
      sheetPiece(1720, 895, 100, 77, 20, 32),
      sheetPiece(1700, 895, 80, 77, 20, 32),
      // the emergency notch
      sheetPiece(1396, 982, 306, 320, 90, 40),
      // the speed needle's line comes here, then its hub
      sheetPiece(1058, 828, 0, 146, 130, 115),
      {DrawOp::RectRotated, pictures.sheet, 832, 878, 134, 150, 32, 134},
      sheetPiece(814, 864, 0, 265, 36, 36),
      // the pilot lamps of a train standing in the emergency notch
      spritePiece(PantographLamp),
      spritePiece(EmergencyBrakeLamp),
      spritePiece(BrakeLamp),
  };
  EXPECT_EQ(pieces, std::vector<Piece>(std::begin(expected), std::end(expected)));
  // The needle lies between the notch plate and the hub that covers its root.
  EXPECT_EQ(draws[11].op, DrawOp::LineAA);
  EXPECT_EQ(kit.drawTarget(), BackBuffer);
}

TEST_F(CabDisplay, EachCourseShowsTheArrivalAtItsNextStation) {
  train.courseNumber = 2;
  // Vantry's arrival is 11:02:20. Hours and minutes use 20 wide digits on row 45, so the 2 starts
  // at 40; the seconds use 15 wide digits on row 110, so their 2 starts at 30.
  std::vector<Piece> expected = {
      sheetPiece(1539, 795, 20, 45, 20, 32),
      sheetPiece(1559, 795, 20, 45, 20, 32),
      sheetPiece(1597, 795, 0, 45, 20, 32),
      sheetPiece(1617, 795, 40, 45, 20, 32),
  };
  const std::vector<DrawRecord> draws = prepareDeskOfCourse();
  EXPECT_EQ(sheetPiecesFromRow(draws, 45), expected);
  expected = {sheetPiece(1652, 802, 30, 110, 15, 25), sheetPiece(1667, 802, 0, 110, 15, 25)};
  EXPECT_EQ(sheetPiecesFromRow(draws, 110), expected);
}

TEST_F(CabDisplay, DistanceIsRightAlignedAndTheMinusSignKeepsItsPlace) {
  struct Case {
    int32_t distance;
    std::vector<Piece> pieces;  // minus sign and digits share one row of the sheet
  };
  // Units sit at x 1740 and each further digit goes 20 to the left, with no leading zeros, though
  // 0 itself still shows one digit. The minus sign is cut from 200, just after the ten digits, and
  // is drawn first at 1680 however short the number is.
  const Case cases[] = {
      {0, {sheetPiece(1740, 895, 0, 77, 20, 32)}},
      {-7, {sheetPiece(1680, 895, 200, 77, 20, 32), sheetPiece(1740, 895, 140, 77, 20, 32)}},
      {455,
       {sheetPiece(1740, 895, 100, 77, 20, 32), sheetPiece(1720, 895, 100, 77, 20, 32),
        sheetPiece(1700, 895, 80, 77, 20, 32)}},
      // A power of ten has one digit more than the number below it.
      {1000,
       {sheetPiece(1740, 895, 0, 77, 20, 32), sheetPiece(1720, 895, 0, 77, 20, 32),
        sheetPiece(1700, 895, 0, 77, 20, 32), sheetPiece(1680, 895, 20, 77, 20, 32)}},
      {-10,
       {sheetPiece(1680, 895, 200, 77, 20, 32), sheetPiece(1740, 895, 0, 77, 20, 32),
        sheetPiece(1720, 895, 20, 77, 20, 32)}},
  };
  for (const Case& c : cases) {
    train.distanceToStop = c.distance;
    EXPECT_EQ(sheetPiecesFromRow(77), c.pieces) << c.distance;
  }
}

TEST_F(CabDisplay, NotchPlateShowsTheBrakeWheneverItIsIn) {
  struct Case {
    int32_t brake, power;
    int sourceX, sourceY;
  };
  // Plates are 40 high. Power notch n is cut from row 40 × n in the column at 396, and brake notch
  // n from row 40 × (n - 1) in the column at 306, so P5 gives 200 and B3 gives 80.
  const Case cases[] = {
      {0, 0, 396, 0},    // both handles off: the power plate of notch 0
      {0, 5, 396, 200},  // P5
      {1, 0, 306, 0},    // B1
      {3, 2, 306, 80},   // brake and power both in: the brake wins
      {8, 0, 306, 280},  // B8
      {9, 4, 306, 320},  // emergency
  };
  for (const Case& c : cases) {
    train.brakeNotch = c.brake;
    train.powerNotch = c.power;
    std::vector<Piece> plates;
    // The plate is looked up by its place on the desk, because its source row changes with the
    // notch and row 0 is shared with the clock digits.
    for (const DrawRecord& draw : drawDesk())
      if (draw.op == DrawOp::RectImage && draw.x1 == 1396 && draw.y1 == 982)
        plates.push_back(pieceOf(draw));
    std::vector<Piece> expected = {sheetPiece(1396, 982, c.sourceX, c.sourceY, 90, 40)};
    EXPECT_EQ(plates, expected) << "B" << c.brake << " P" << c.power;
  }
}

TEST_F(CabDisplay, SpeedNeedleTurnsInWholeDegrees) {
  struct Case {
    double speed;
    int degrees;
  };
  // The angles fit 230 + 2.6 × speed with the fraction dropped: 46 gives 349.6 and so 349, while
  // -0.01 gives 229.974 and so 229.
  const Case cases[] = {
      {0.0, 230},   {0.095, 230},  // still on zero
      {-0.01, 229},                // a frame after a hard stop the needle dips below zero
      {46.0, 349},  {50.0, 360},  {80.0, 438},
  };
  for (const Case& c : cases) {
    train.speed = c.speed;
    DrawRecord line = onlyDrawOf(DrawOp::LineAA);
    double r = c.degrees * RadiansPerDegree;
    // The kit keeps whole pixels of the far end, so a degree either way shows.
    EXPECT_EQ(line.x1, 1123) << c.speed;
    EXPECT_EQ(line.y1, 882) << c.speed;
    // Angles run clockwise from straight up and y grows downwards, hence plus sine and minus
    // cosine. At 230 degrees the 100 pixel needle ends at 1046, 946, to the lower left. The casts
    // go through float and then cut to whole pixels, as the recorded values do.
    EXPECT_EQ(line.x2, static_cast<int>(static_cast<float>(1123 + 100 * std::sin(r)))) << c.speed;
    EXPECT_EQ(line.y2, static_cast<int>(static_cast<float>(882 - 100 * std::cos(r)))) << c.speed;
    EXPECT_EQ(line.colour, makeColour(0, 0, 0));
    EXPECT_EQ(line.thickness, 8.0f);
  }
}

TEST_F(CabDisplay, PressureNeedleTurnsAboutItsPivotInWholeDegrees) {
  struct Case {
    int32_t pressure;
    int degrees;
  };
  // The angles fit 206 + pressure / 4 with the fraction dropped: 3 stays at 206, 4 reaches 207,
  // and 150 gives 243.5 and so 243.
  const Case cases[] = {{0, 206}, {3, 206}, {4, 207}, {150, 243}, {380, 301}};
  for (const Case& c : cases) {
    shownPressure = c.pressure;
    DrawRecord needle = onlyDrawOf(DrawOp::RectRotated);
    EXPECT_EQ(needle.pivotX, 16.0f);
    EXPECT_EQ(needle.pivotY, 93.0f);
    EXPECT_EQ(needle.scale, 1.0);
    EXPECT_DOUBLE_EQ(needle.angle, c.degrees * RadiansPerDegree) << c.pressure;
    EXPECT_TRUE(needle.transparent);
  }
}

TEST_F(CabDisplay, DoorLampLightsTwoSecondsBeforeEachDeparture) {
  struct Case {
    int32_t course, hour, minute, second;
    size_t lamps;  // course 2 may draw it twice over
  };
  // Course 1 leaves at 11:00:00, so the lamp is dark at 10:59:57 and lit at 10:59:58. Course 2
  // leaves at 11:01:20, so it changes between 11:01:17 and 11:01:18.
  const Case cases[] = {
      {1, 10, 59, 57, 0}, {1, 10, 59, 58, 1}, {1, 11, 0, 0, 1},
      {1, 11, 0, 59, 1},  {2, 11, 1, 10, 0},  {2, 11, 1, 17, 0},
      {2, 11, 1, 18, 1},  {2, 11, 1, 58, 2},  {2, 11, 2, 5, 1},
  };
  for (const Case& c : cases) {
    train.courseNumber = c.course;
    train.hour = c.hour;
    train.minute = c.minute;
    train.second = c.second;
    std::vector<Piece> lamps = sheetPiecesFromRow(306);
    EXPECT_EQ(lamps.size(), c.lamps)
        << c.course << " " << c.hour << ":" << c.minute << ":" << c.second;
    // Every lamp found must be the same piece at the same place, so a second draw lands exactly on
    // the first.
    for (const Piece& lamp : lamps) EXPECT_EQ(lamp, sheetPiece(428, 783, 3, 306, 104, 42));
  }
}

TEST_F(CabDisplay, PilotLampsShowTheNotchesLinePowerAndTheOverrunBrake) {
  struct Case {
    const char* state;
    int32_t brake, power, distance;
    std::vector<Sprite> lamps;  // left to right across the desk
  };
  // The last two cases differ only by one metre, which pins the limit: the two ATS lamps stay dark
  // at -10 and light at -11.
  const Case cases[] = {
      {"released, power off", 0, 0, 455, {PantographLamp}},
      {"B1", 1, 0, 455, {PantographLamp, BrakeLamp}},
      {"B8", 8, 0, 455, {PantographLamp, BrakeLamp}},
      {"emergency", 9, 0, 455, {PantographLamp, EmergencyBrakeLamp, BrakeLamp}},
      {"P1", 0, 1, 455, {PantographLamp, PowerLamp}},
      {"P5", 0, 5, 455, {PantographLamp, PowerLamp}},
      {"brake and power both in", 3, 2, 455, {PantographLamp, BrakeLamp, PowerLamp}},
      {"10 m past the marker", 9, 0, -10, {PantographLamp, EmergencyBrakeLamp, BrakeLamp}},
      {"11 m past: the overrun brake holds",
       9,
       0,
       -11,
       {LeftAtsLamp, PantographLamp, EmergencyBrakeLamp, RightAtsLamp, BrakeLamp}},
  };
  // All six lamps are searched for in each case, so a lamp that is lit when it should be dark
  // fails the test as well.
  const Sprite allLamps[] = {LeftAtsLamp,  PantographLamp, EmergencyBrakeLamp,
                             RightAtsLamp, BrakeLamp,      PowerLamp};
  for (const Case& c : cases) {
    train.brakeNotch = c.brake;
    train.powerNotch = c.power;
    train.distanceToStop = c.distance;
    std::vector<Piece> drawn, expected;
    // The outer loop runs over the draws, so the lamps are collected in drawing order and the
    // lists in the cases must follow that order.
    for (const DrawRecord& draw : drawDesk())
      for (const Sprite& lamp : allLamps)
        if (pieceOf(draw) == spritePiece(lamp)) drawn.push_back(pieceOf(draw));
    for (const Sprite& lamp : c.lamps) expected.push_back(spritePiece(lamp));
    EXPECT_EQ(drawn, expected) << c.state;
  }
}

TEST_F(CabDisplay, PauseMenuIsDrawnLastWithTheCursorAndTheHintOfTheControls) {
  struct Case {
    int32_t selection;
    ControlType controls;
    Piece cursor, hint;
  };
  const Piece upper = sheetPiece(818, 462, 508, 2, 284, 66);
  const Piece lower = sheetPiece(818, 572, 508, 72, 284, 66);
  const Piece keys = sheetPiece(605, 675, 0, 798, 700, 38);
  const Piece pad = sheetPiece(605, 675, 0, 838, 700, 38);
  // The second choice moves the cursor 110 down the screen and takes its picture 70 lower on the
  // sheet. Lever shares the hint of Pad; only Keyboard has the other one.
  const Case cases[] = {
      {0, ControlType::Keyboard, upper, keys},
      {1, ControlType::Keyboard, lower, keys},
      {0, ControlType::Pad, upper, pad},
      {1, ControlType::Lever, lower, pad},
  };
  for (const Case& c : cases) {
    train.pauseSelection = c.selection;
    settings.controlType = c.controls;
    std::vector<DrawRecord> draws = drawDesk();
    ASSERT_GE(draws.size(), 3u);
    // Panel, cursor and hint must be the last three draws in this order, so that nothing covers
    // the menu and the panel doesn't hide the other two.
    std::vector<Piece> last = {pieceOf(draws[draws.size() - 3]), pieceOf(draws[draws.size() - 2]),
                               pieceOf(draws.back())};
    std::vector<Piece> expected = {sheetPiece(605, 325, 0, 365, 700, 420), c.cursor, c.hint};
    EXPECT_EQ(last, expected) << c.selection << " " << static_cast<int>(c.controls);
  }
  // Without a pause the panel, the only piece expected from row 365, must be gone.
  train.pauseSelection = NotPaused;
  EXPECT_TRUE(sheetPiecesFromRow(365).empty());
}

TEST_F(CabDisplay, ComposingBlendsTheDeskAndTheInstrumentsOverTheWindowAndLeavesDrawingOpaque) {
  drawDesk();
  // The target is deliberately moved off the back buffer, so the checks below show that composing
  // selects the back buffer itself.
  kit.setDrawTarget(composition);
  composeCabDisplay(kit, desk, composition, 1366, 768);
  // This box is a probe: its record carries whatever blend mode composing left behind, which the
  // last check expects to be None.
  kit.drawBox(0, 0, 1, 1, makeColour(1, 2, 3), true);
  const std::vector<DrawRecord>& draws = kit.currentTurn().draws;
  ASSERT_GE(draws.size(), 3u);
  // The desk already has the window's size, so it is drawn as a plain image, while the 1920 by
  // 1080 composition has to be stretched. The desk comes first so that the instruments lie on top.
  const DrawRecord& deskDrawn = draws[draws.size() - 3];
  EXPECT_EQ(deskDrawn.op, DrawOp::Image);
  EXPECT_EQ(deskDrawn.image, desk);
  EXPECT_EQ(deskDrawn.target, BackBuffer);
  EXPECT_TRUE(deskDrawn.transparent);
  EXPECT_EQ(deskDrawn.blend, BlendMode::Alpha);
  const DrawRecord& composed = draws[draws.size() - 2];
  EXPECT_EQ(composed.op, DrawOp::Stretched);
  EXPECT_EQ(composed.image, composition);
  EXPECT_EQ(composed.target, BackBuffer);
  EXPECT_EQ(std::vector<int>({composed.x1, composed.y1, composed.x2, composed.y2}),
            std::vector<int>({0, 0, 1366, 768}));
  EXPECT_TRUE(composed.transparent);
  EXPECT_EQ(composed.blend, BlendMode::Alpha);
  EXPECT_EQ(composed.opacity, 255);
  EXPECT_EQ(draws.back().blend, BlendMode::None);
}

}  // namespace
