// A whole tutorial run through velmarod-sim: from the menu's first entry, the clock's lessons while
// the train waits, each driving lesson passed as the driver acts, the stop at the marker and the
// closing messages, and back on the splash screen with nothing of the run left loaded.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "sim_test_support.h"
#include "test_support.h"

namespace {

// The menu's first entry on turn 183, the run set-up on 187 and the load frame on 189, at
// 10:59:20; the departure at 11:00:00 comes 40 seconds of clock later.
constexpr int LoadTurn = 189;
constexpr int DepartureTurn = LoadTurn + 40 * 30;
// The same driving as a scored course 1: nine releases, five power notches, 21 s of power, coasting
// and six brake notches that bring the train to rest on the marker.
constexpr int LastReleaseTurn = DepartureTurn + 8 * 3;
constexpr int FirstPowerTurn = LastReleaseTurn + 3;
constexpr int PowerOffTurn = FirstPowerTurn + 4 * 3 + 3 + 21 * 30 + 4 * 3;  // the fifth Up
constexpr int StopTurn = 3092;
constexpr int SplashTurn = StopTurn + 710;
constexpr int LastTurn = SplashTurn + 30;

TEST(SimTutorialRun, EveryLessonFromTheMenuToTheSplashInTheOrderTheDriverEarnsIt) {
  WorkingDirectory folder;
  std::string script = "183 press Space\n187 press Space\n";
  driveCourse(script, DepartureTurn, 21 * 30, 510);
  std::ofstream("tutorial.txt") << script;
  const SimRun run = runSim(
      {"--script", "tutorial.txt", "--turns", std::to_string(LastTurn), "--trace", "trace.jsonl"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> trace = lines(readText("trace.jsonl"));
  ASSERT_EQ(trace.size(), LastTurn + 1u);
  auto at = [&](int turn) -> const std::string& { return trace[turn - 1]; };

  // Each step as it first appears in the trace, with the turn and the driving that brought it.
  struct Change {
    int turn;
    std::string step, clock;
  };
  std::vector<Change> changes;
  std::string step = traceField(at(LoadTurn), "tutorialStep");
  EXPECT_EQ(step, "0");
  for (int turn = LoadTurn + 1; turn <= LastTurn; ++turn) {
    const std::string now = traceField(at(turn), "tutorialStep");
    if (now != step) changes.push_back({turn, now, traceField(at(turn), "clock")});
    step = now;
  }
  auto turnOf = [&](const char* wanted) {
    for (const Change& change : changes)
      if (change.step == wanted) return change.turn;
    return -1;
  };
  std::vector<std::string> order;
  for (const Change& change : changes) order.push_back(change.step);
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                             "11", "12", "13", "14"}));

  // The clock's lessons at 10:59:22, :28, :37, :46, :53 and 11:00:00.
  const std::tuple<const char*, const char*> clockSteps[] = {
      {"1", "\"10:59:22\""}, {"2", "\"10:59:28\""}, {"3", "\"10:59:37\""},
      {"4", "\"10:59:46\""}, {"5", "\"10:59:53\""}, {"6", "\"11:00:00\""}};
  for (const auto& [wanted, clock] : clockSteps)
    EXPECT_EQ(traceField(at(turnOf(wanted)), "clock"), clock) << wanted;
  EXPECT_EQ(turnOf("6"), DepartureTurn);

  // Each driving lesson passes on the frame after the input that earns it.
  EXPECT_EQ(turnOf("7"), LastReleaseTurn + 1);
  EXPECT_EQ(traceField(at(turnOf("7")), "brakeNotch"), "0");
  EXPECT_EQ(turnOf("8"), FirstPowerTurn + 1);
  EXPECT_EQ(turnOf("9"), PowerOffTurn + 1);
  EXPECT_GE(std::stod(traceField(at(turnOf("9")), "speed")), 44.0);
  EXPECT_EQ(traceField(at(turnOf("10") - 1), "distanceToStop"), "180");
  EXPECT_LE(std::stod(traceField(at(turnOf("11")), "speed")), 5.0);
  EXPECT_GT(std::stod(traceField(at(turnOf("11") - 1), "speed")), 5.0);

  // The stop on the marker ends the run unscored, in the closing phase.
  EXPECT_EQ(traceField(at(StopTurn - 1), "drivePhase"), "1");
  const std::string& stop = at(StopTurn);
  EXPECT_EQ(traceField(stop, "drivePhase"), "10");
  EXPECT_EQ(traceField(stop, "frameInScene"), "1");
  EXPECT_EQ(traceField(stop, "distanceToStop"), "0");
  EXPECT_TRUE(has(stop, "\"score\":{\"position\":0,\"time\":0,\"handling\":25,\"rules\":25}"))
      << stop;
  EXPECT_EQ(turnOf("12"), StopTurn + 10);
  EXPECT_EQ(turnOf("13"), StopTurn + 190);
  EXPECT_EQ(turnOf("14"), StopTurn + 430);
  EXPECT_EQ(traceField(at(SplashTurn - 1), "scene"), "\"Driving\"");
  EXPECT_EQ(traceField(at(SplashTurn), "scene"), "\"Splash\"");
  for (int turn = StopTurn; turn <= LastTurn; ++turn)
    EXPECT_FALSE(has(at(turn), "Result")) << "no result screen, turn " << turn;

  // Back on the splash screen as many pictures, models and sounds are loaded as on the way in.
  const SimRun start = runSim({"--turns", "30", "--trace", "start.jsonl"});
  ASSERT_EQ(start.status, 0) << start.errors;
  const std::vector<std::string> startTrace = lines(readText("start.jsonl"));
  const std::string& exitLine = trace.back();
  const std::string& startExit = startTrace.back();
  EXPECT_EQ(exitLine.substr(exitLine.find("\"liveImages\"")),
            startExit.substr(startExit.find("\"liveImages\"")));
}

}  // namespace
