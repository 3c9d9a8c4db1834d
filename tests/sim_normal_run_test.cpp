// A whole scored run through velmarod-sim: from the title, both courses driven to a stop near the
// marker, each result confirmed, and back on the splash screen with nothing left loaded; and the
// same run paused along the way, which must score the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim_test_support.h"
#include "test_support.h"

namespace {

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

// A pause opened by Escape on a running frame of the plain run and closed after `length` paused
// frames, by Escape or through the menu's upper entry.
struct Pause {
  int turn;  // of the plain run
  int length;
  bool throughTheMenu;
};

// The plain run's script with the pauses put in: every press after a pause comes that much later.
// The script's lines go in turn order.
std::string withPauses(const std::string& script, const std::vector<Pause>& pauses) {
  auto shifted = [&](int turn) {
    int later = turn;
    for (const Pause& pause : pauses)
      if (pause.turn < turn) later += pause.length;
    return later;
  };
  std::vector<std::pair<int, std::string>> presses;
  std::istringstream text(script);
  for (std::string line; std::getline(text, line);) {
    const size_t space = line.find(' ');
    presses.emplace_back(shifted(std::stoi(line.substr(0, space))), line.substr(space + 1));
  }
  for (const Pause& pause : pauses) {
    const int opened = shifted(pause.turn);
    presses.emplace_back(opened, "press Escape");
    if (pause.throughTheMenu) {
      presses.emplace_back(opened + 10, "press Down");
      presses.emplace_back(opened + 20, "press Up");
      presses.emplace_back(opened + pause.length, "press Space");
    } else {
      presses.emplace_back(opened + pause.length, "press Escape");
    }
  }
  std::stable_sort(presses.begin(), presses.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string paused;
  for (const auto& [turn, press] : presses) paused += std::to_string(turn) + " " + press + "\n";
  return paused;
}

// The turn of each stop: where the drive phase first turns to the result screen's.
std::vector<int> stopTurns(const std::vector<std::string>& trace) {
  std::vector<int> stops;
  for (size_t i = 1; i < trace.size(); ++i)
    if (traceField(trace[i], "drivePhase") == "2" && traceField(trace[i - 1], "drivePhase") == "1")
      stops.push_back(static_cast<int>(i) + 1);
  return stops;
}

std::vector<std::string> runTrace(const std::string& script, int turns, const char* name) {
  std::ofstream(std::string(name) + ".txt") << script;
  const SimRun run = runSim({"--script", std::string(name) + ".txt", "--turns",
                             std::to_string(turns), "--trace", std::string(name) + ".jsonl"});
  EXPECT_EQ(run.status, 0) << run.errors;
  return lines(readText(std::string(name) + ".jsonl"));
}

TEST(SimNormalRun, PausesWhileWaitingAndWhileDrivingChangeNeitherCourseOrItsScore) {
  WorkingDirectory folder;
  // Whole seconds, so that the clock keeps its place in the 30-frame cycle across each pause.
  const std::vector<Pause> pauses = {
      {600, 60, false},    // course 1, waiting to leave
      {1300, 90, true},    // course 1, under power
      {3000, 60, true},    // course 2, waiting to leave
      {4000, 120, false},  // course 2, coasting
  };
  int pausedFrames = 0;
  for (const Pause& pause : pauses) pausedFrames += pause.length;
  const std::vector<std::string> plain = runTrace(normalRunScript(), LastTurn, "plain");
  const std::vector<std::string> paused =
      runTrace(withPauses(normalRunScript(), pauses), LastTurn + pausedFrames, "paused");
  ASSERT_EQ(plain.size(), LastTurn + 1u);
  ASSERT_EQ(paused.size(), LastTurn + pausedFrames + 1u);

  // While paused the run stands still; the frame that resumes is still a paused one.
  int earlier = 0;
  for (const Pause& pause : pauses) {
    const std::string& opened = paused[pause.turn + earlier - 1];
    EXPECT_EQ(traceField(opened, "pauseSelection"), "0");
    for (int frame = 1; frame <= pause.length; ++frame) {
      const std::string& line = paused[pause.turn + earlier + frame - 1];
      for (const char* field : {"clock", "speed", "distanceToStop", "notchChanges", "brakeNotch"})
        EXPECT_EQ(traceField(line, field), traceField(opened, field)) << field << " " << line;
    }
    EXPECT_EQ(traceField(paused[pause.turn + earlier + pause.length - 1], "pauseSelection"), "-1");
    earlier += pause.length;
  }

  // The stops come as many turns later as the run stood paused, with the same clock, place, notch
  // changes and score.
  const std::vector<int> plainStops = stopTurns(plain);
  const std::vector<int> pausedStops = stopTurns(paused);
  ASSERT_EQ(plainStops, (std::vector<int>{CourseOneStop, CourseTwoStop}));
  ASSERT_EQ(pausedStops, (std::vector<int>{CourseOneStop + 150, CourseTwoStop + pausedFrames}));
  for (size_t course = 0; course < 2; ++course) {
    const std::string& expected = plain[plainStops[course] - 1];
    const std::string& actual = paused[pausedStops[course] - 1];
    for (const char* field : {"clock", "distanceToStop", "speed", "brakeNotch", "notchChanges"})
      EXPECT_EQ(traceField(actual, field), traceField(expected, field)) << field;
    EXPECT_EQ(actual.substr(actual.find("\"score\"")), expected.substr(expected.find("\"score\"")))
        << "course " << course + 1;
  }
  EXPECT_EQ(traceField(paused.back(), "exit"), "0");
  EXPECT_EQ(traceField(paused[paused.size() - 2], "scene"), "\"Splash\"");
}

}  // namespace
