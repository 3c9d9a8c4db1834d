// A whole scored run through velmarod-sim: from the title, both courses driven to a stop near the
// marker, each result confirmed, and back on the splash screen with nothing left loaded.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sim_test_support.h"
#include "test_support.h"

namespace {

// Presses of one key, three turns apart, from the given turn on; returns the turn after them.
int presses(std::string& script, int turn, const char* key, int count) {
  for (int i = 0; i < count; ++i, turn += 3)
    script += std::to_string(turn) + " press " + key + "\n";
  return turn;
}

// One course as a driver takes it: brake off at the departure second, full power, then coasting,
// then six brake notches at the place that brings the train to rest by the marker.
void driveCourse(std::string& script, int departureTurn, int powerTurns, int coastTurns) {
  const int released = presses(script, departureTurn, "Left", 9);
  const int powered = presses(script, released, "Down", 5);
  const int coasting = presses(script, powered + powerTurns, "Up", 5);
  presses(script, coasting + coastTurns, "Right", 6);
}

// The menu's "Drive" is confirmed on turn 188; course 1 loads on 190 and leaves at 11:00:00, 25 s
// of clock later. Its stop comes on turn 2643; Decide on 2830 loads course 2 on 2831, which leaves
// 10 s later. Its stop comes on turn 4871 and Decide on 5070 goes to the splash screen.
constexpr int CourseOneLoad = 190;
constexpr int CourseOneStop = 2643;
constexpr int CourseOneDecide = 2830;
constexpr int CourseTwoLoad = CourseOneDecide + 1;
constexpr int CourseTwoStop = 4871;
constexpr int CourseTwoDecide = 5070;
constexpr int SplashTurns = 30;
constexpr int LastTurn = CourseTwoDecide + SplashTurns;

std::string normalRunScript() {
  std::string script = "183 press Space\n185 press Down\n188 press Space\n";
  driveCourse(script, CourseOneLoad + 25 * 30, 21 * 30, 510);
  script += std::to_string(CourseOneDecide) + " press Space\n";
  driveCourse(script, CourseTwoLoad + 10 * 30, 13 * 30, 1060);
  script += std::to_string(CourseTwoDecide) + " press Space\n";
  return script;
}

std::string liveCounts(const std::string& exitLine) {
  return exitLine.substr(exitLine.find("\"liveImages\""));
}

TEST(SimNormalRun, BothCoursesAreScoredAndTheRunEndsOnTheSplashWithNothingLeftLoaded) {
  WorkingDirectory folder;
  std::ofstream("run.txt") << normalRunScript();
  const SimRun run = runSim(
      {"--script", "run.txt", "--turns", std::to_string(LastTurn), "--trace", "trace.jsonl"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> trace = lines(readText("trace.jsonl"));
  ASSERT_EQ(trace.size(), LastTurn + 1u);
  auto at = [&](int turn) -> const std::string& { return trace[turn - 1]; };

  // Course 1 stops on the marker four seconds early in B6.
  EXPECT_EQ(traceField(at(CourseOneStop - 1), "drivePhase"), "1");
  const std::string& firstStop = at(CourseOneStop);
  EXPECT_EQ(traceField(firstStop, "drivePhase"), "2");
  EXPECT_EQ(traceField(firstStop, "frameInScene"), "1");
  EXPECT_EQ(traceField(firstStop, "distanceToStop"), "0");
  EXPECT_EQ(traceField(firstStop, "clock"), "\"11:00:56\"");
  EXPECT_EQ(traceField(firstStop, "brakeNotch"), "6");
  EXPECT_TRUE(
      has(firstStop, "\"score\":{\"position\":25,\"time\":21,\"handling\":20,\"rules\":25}"))
      << firstStop;

  // The result screen counts the rows in with their sounds; the clock stands meanwhile.
  EXPECT_TRUE(has(at(CourseOneStop + 110), "\"sounds\":[\"Result1.wav\"]"));
  EXPECT_TRUE(has(at(CourseOneStop + 160), "\"sounds\":[\"Result2.wav\"]"));
  EXPECT_EQ(traceField(at(CourseOneDecide - 1), "clock"), "\"11:00:56\"");
  EXPECT_TRUE(has(at(CourseOneDecide), "\"sounds\":[\"Decide.wav\"]"));

  // Course 2 starts with full handling and rule credit again.
  const std::string& secondLoad = at(CourseTwoLoad);
  EXPECT_EQ(traceField(secondLoad, "scene"), "\"Driving\"");
  EXPECT_EQ(traceField(secondLoad, "course"), "2");
  EXPECT_EQ(traceField(secondLoad, "distanceToStop"), "320");
  EXPECT_TRUE(has(secondLoad, "\"handling\":25,\"rules\":25}")) << secondLoad;

  // Course 2 stops 3 m short, two seconds early.
  EXPECT_EQ(traceField(at(CourseTwoStop - 1), "drivePhase"), "1");
  const std::string& secondStop = at(CourseTwoStop);
  EXPECT_EQ(traceField(secondStop, "drivePhase"), "2");
  EXPECT_EQ(traceField(secondStop, "distanceToStop"), "3");
  EXPECT_EQ(traceField(secondStop, "clock"), "\"11:02:18\"");
  EXPECT_TRUE(
      has(secondStop, "\"score\":{\"position\":22,\"time\":23,\"handling\":20,\"rules\":25}"))
      << secondStop;

  EXPECT_EQ(traceField(at(CourseTwoDecide - 1), "scene"), "\"Driving\"");
  EXPECT_EQ(traceField(at(CourseTwoDecide), "scene"), "\"Splash\"");

  // Back on the splash screen as many pictures, models and sounds are loaded as on the way in.
  const SimRun start = runSim({"--turns", std::to_string(SplashTurns), "--trace", "start.jsonl"});
  ASSERT_EQ(start.status, 0) << start.errors;
  const std::vector<std::string> startTrace = lines(readText("start.jsonl"));
  EXPECT_EQ(traceField(startTrace[SplashTurns - 1], "frameInScene"),
            traceField(at(LastTurn), "frameInScene"));
  EXPECT_EQ(liveCounts(trace.back()), liveCounts(startTrace.back()));
}

}  // namespace
