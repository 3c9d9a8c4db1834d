// The autopilot of velmarod-sim: how it reads the desk, and the normal run it drives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/game_clock.h"
#include "hud/cab_display.h"
#include "layouts/cab_sheet.h"
#include "sim/autopilot.h"
#include "sim_test_support.h"
#include "test_support.h"

namespace {

class CabReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeStandIn(Asset::CabPicture);
    writeStandIn(Asset::CabSheet);
    pictures.cabImage = kit.loadImage(Asset::CabPicture.path);
    pictures.sheet = kit.loadImage(Asset::CabSheet.path);
    composition = kit.makeScreen(1920, 1080, true);
    ASSERT_NE(pictures.sheet, NoHandle);
  }

  // The desk drawn in a turn of its own, read back.
  CabReading drawnAndRead(const TrainState& train) {
    kit.pumpMessages();
    drawCabDisplay(kit, composition, pictures, 0, SaveData{}, train);
    return readCab(kit.currentTurn(), composition);
  }

  WorkingDirectory folder;
  HeadlessKit kit;
  CabPictures pictures;
  ImageHandle composition = NoHandle;
};

TEST_F(CabReadingTest, ClockDistanceAndPlateReadAsTheyWereDrawn) {
  struct Case {
    int32_t hour, minute, second, distance, brake, power;
  };
  const Case cases[] = {
      {10, 59, 35, 455, 9, 0},  // the start of course 1: emergency notch
      {11, 0, 0, 320, 0, 5},    // released, full power
      {11, 1, 9, 0, 1, 0},      // on the marker in B1
      {11, 2, 20, -7, 0, 0},    // past the marker, both handles off
      {11, 2, 59, -10, 4, 3},   // a brake notch hides the power notch
  };
  for (const Case& c : cases) {
    TrainState train;
    train.hour = c.hour;
    train.minute = c.minute;
    train.second = c.second;
    train.distanceToStop = c.distance;
    train.brakeNotch = c.brake;
    train.powerNotch = c.power;
    const CabReading cab = drawnAndRead(train);
    EXPECT_TRUE(cab.shown);
    EXPECT_EQ(cab.hour, c.hour);
    EXPECT_EQ(cab.minute, c.minute);
    EXPECT_EQ(cab.second, c.second);
    EXPECT_EQ(cab.distanceToStop, c.distance);
    EXPECT_EQ(cab.brakeNotch, c.brake);
    EXPECT_EQ(cab.powerNotch, c.brake > 0 ? 0 : c.power) << c.distance;
  }
  kit.pumpMessages();
  EXPECT_FALSE(readCab(kit.currentTurn(), composition).shown);
}

// The needle's tip is kept in whole pixels; every whole degree of the dial must still read back,
// and the speed range it stands for must hold the speed that drew it.
TEST_F(CabReadingTest, EverySpeedReadsBackAsTheNeedlesWholeDegree) {
  for (double speed = -0.15; speed < 82.0; speed += 0.0625) {
    TrainState train;
    train.speed = speed;
    const int drawnDegrees = needleDegreesFor(SpeedScale, speed);
    const CabReading cab = drawnAndRead(train);
    ASSERT_EQ(cab.needleDegrees, drawnDegrees) << speed;
    EXPECT_LE(lowestSpeedAt(cab.needleDegrees), speed + 1e-9) << speed;
    EXPECT_GT(lowestSpeedAt(cab.needleDegrees + 1), speed) << speed;
  }
}

constexpr const char* FullMarks =
    "course 1: position 25, time 25, handling 25, rules 25, total 100\n"
    "course 2: position 25, time 25, handling 25, rules 25, total 100\n";

TEST(SimAutopilot, DrivesBothCoursesToFullMarksAndEndsOnTheSplash) {
  WorkingDirectory folder;
  const SimRun run = runSim({"--autopilot", "--trace", "trace.jsonl"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, FullMarks);
  const std::vector<std::string> trace = lines(readText("trace.jsonl"));
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(traceField(trace[trace.size() - 2], "scene"), "\"Splash\"");
  EXPECT_EQ(traceField(trace.back(), "exit"), "0");

  // It keeps the power off until each course's departure second and stays under the limit.
  for (const std::string& line : trace) {
    if (traceField(line, "scene") != "\"Driving\"") continue;
    const std::string clock = traceField(line, "clock");
    const std::string departure =
        traceField(line, "course") == "1" ? "\"11:00:00\"" : "\"11:01:20\"";
    if (clock < departure) {
      ASSERT_EQ(traceField(line, "powerNotch"), "0") << line;
    }
    ASSERT_LT(std::atof(traceField(line, "speed").c_str()), 50.0) << line;
  }
}

TEST(SimAutopilot, ScoresGoToStandardErrorWhenTheTraceTakesStandardOutput) {
  WorkingDirectory folder;
  const SimRun run = runSim({"--autopilot", "--trace", "-"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, FullMarks);
  for (const std::string& line : lines(run.output)) ASSERT_EQ(line.front(), '{') << line;
}

}  // namespace
