// Whole drives through velmarod-sim, from the menu's "Drive", checked from the trace.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "sim_test_support.h"
#include "test_support.h"

namespace {

// Title at 181, menu at 183, down to "Drive" and confirm: the run set-up turn, then the course's
// load frame on turn 190 and its first running frame on 191.
constexpr const char* ToTheDrive =
    "183 press Space\n"
    "185 press Down\n"
    "188 press Space\n";
constexpr int LoadTurn = 190;

// The clock ticks on every 30th running frame: 11:00:00 is 25 seconds after 10:59:35.
constexpr int DepartureTurn = LoadTurn + 25 * 30;

double number(const std::string& line, const char* field) {
  return std::atof(traceField(line, field).c_str());
}

// The sounds a trace line started, in order, by file name.
std::vector<std::string> soundsOf(const std::string& line) {
  const std::string key = "\"sounds\":[";
  const size_t start = line.find(key) + key.size();
  const size_t end = line.find(']', start);
  std::vector<std::string> names;
  for (size_t at = start; at < end;) {
    const size_t close = line.find('"', at + 1);
    names.push_back(line.substr(at + 1, close - at - 1));
    at = close + 2;  // past the quote and the comma
  }
  return names;
}

// Released at departure, full power for 18 s, coasting for 20 s, then B4 to a stand short of the
// marker: the turns where each handle sequence ends, and the whole trace.
struct PlainDrive {
  int released = 0, powered = 0, coasting = 0, braking = 0, lastTurn = 0;
  std::vector<std::string> trace;

  const std::string& at(int turn) const { return trace[turn - 1]; }
};

PlainDrive drivePlainly() {
  PlainDrive drive;
  std::string script = ToTheDrive;
  drive.released = presses(script, DepartureTurn, "Left", 9);
  drive.powered = presses(script, drive.released, "Down", 5);
  drive.coasting = presses(script, drive.powered + 18 * 30, "Up", 5);
  drive.braking = presses(script, drive.coasting + 20 * 30, "Right", 4);
  drive.lastTurn = drive.braking + 40 * 30;
  std::ofstream("drive.txt") << script;
  const SimRun run = runSim({"--script", "drive.txt", "--turns", std::to_string(drive.lastTurn),
                             "--trace", "trace.jsonl"});
  EXPECT_EQ(run.status, 0) << run.errors;
  drive.trace = lines(readText("trace.jsonl"));
  return drive;
}

TEST(SimDriving, ReleaseAtDeparturePowerCoastAndBrakeToAStandBeforeTheMarker) {
  WorkingDirectory folder;
  const PlainDrive drive = drivePlainly();
  const auto& [released, powered, coasting, braking, lastTurn, trace] = drive;
  ASSERT_EQ(trace.size(), lastTurn + 1u);
  auto at = [&](int turn) -> const std::string& { return drive.at(turn); };

  // The load frame sets the course's start values; the clock stands for 29 running frames.
  EXPECT_EQ(traceField(at(LoadTurn), "scene"), "\"Driving\"");
  EXPECT_EQ(traceField(at(LoadTurn), "drivePhase"), "1");
  for (int turn : {LoadTurn, LoadTurn + 29})
    EXPECT_EQ(traceField(at(turn), "clock"), "\"10:59:35\"") << turn;
  EXPECT_EQ(traceField(at(LoadTurn + 30), "clock"), "\"10:59:36\"");
  EXPECT_EQ(traceField(at(DepartureTurn), "clock"), "\"11:00:00\"");
  EXPECT_EQ(traceField(at(DepartureTurn), "distanceToStop"), "455");
  // The pressure needle climbs toward the emergency notch's 380 kPa while the train waits.
  EXPECT_EQ(traceField(at(DepartureTurn - 1), "shownPressure"), "380");

  // Nine releases to B0, five power notches, five off again, four brake notches: each counts.
  EXPECT_EQ(traceField(at(released), "brakeNotch"), "0");
  EXPECT_EQ(traceField(at(released), "speed"), "0.000000");
  EXPECT_EQ(traceField(at(powered), "powerNotch"), "5");
  EXPECT_EQ(traceField(at(coasting), "powerNotch"), "0");
  EXPECT_EQ(traceField(at(braking), "brakeNotch"), "4");
  EXPECT_EQ(traceField(at(lastTurn), "notchChanges"), "23");

  // Under power the speed rises by 2.2 km/h a second; coasting loses 0.3 km/h a second.
  const double poweredSpeed = number(at(powered + 300), "speed");
  EXPECT_NEAR(number(at(powered + 330), "speed") - poweredSpeed, 2.2, 1e-6);
  const double coastSpeed = number(at(coasting + 300), "speed");
  EXPECT_NEAR(coastSpeed - number(at(coasting + 330), "speed"), 0.3, 1e-6);
  EXPECT_GT(coastSpeed, 30.0);
  EXPECT_LT(coastSpeed, 50.0);

  // The distance only falls, one metre a segment, and the train stands short of the marker.
  int lastDistance = 455;
  for (int turn = LoadTurn; turn <= lastTurn; ++turn) {
    const int distance = std::atoi(traceField(at(turn), "distanceToStop").c_str());
    ASSERT_TRUE(distance == lastDistance || distance == lastDistance - 1) << turn;
    lastDistance = distance;
  }
  EXPECT_EQ(traceField(at(lastTurn), "speed"), "0.000000");
  EXPECT_GT(lastDistance, 0);
  EXPECT_LT(lastDistance, 60);
}

TEST(SimDriving, TheCourseIsHeardFromTheStationAnnouncementsToTheLastJointClick) {
  WorkingDirectory folder;
  const PlainDrive drive = drivePlainly();
  ASSERT_EQ(drive.trace.size(), drive.lastTurn + 1u);

  // The turns each sound was started in, by name.
  std::map<std::string, std::vector<int>> heardAt;
  for (int turn = LoadTurn; turn <= drive.lastTurn; ++turn)
    for (const std::string& name : soundsOf(drive.at(turn))) heardAt[name].push_back(turn);
  auto onlyAt = [&](const char* name) {
    EXPECT_EQ(heardAt[name].size(), 1u) << name;
    return heardAt[name].empty() ? std::string() : drive.at(heardAt[name][0]);
  };

  // The course's two loops, then the three of our own.
  EXPECT_EQ(soundsOf(drive.at(LoadTurn)),
            (std::vector<std::string>{"BrakeStop.wav", "Inverter.wav", "Rolling.wav",
                                      "EmergencyBrake.wav", "CabAmbience.wav"}));
  EXPECT_EQ(traceField(onlyAt("Kestrin.wav"), "clock"), "\"10:59:38\"");
  EXPECT_EQ(traceField(onlyAt("Announcement_0.wav"), "clock"), "\"10:59:50\"");
  EXPECT_EQ(traceField(onlyAt("Door.wav"), "clock"), "\"10:59:55\"");
  EXPECT_EQ(traceField(onlyAt("Buzzer.wav"), "clock"), "\"10:59:59\"");
  // The last of the nine releases lets the air out; each notch change clicks.
  EXPECT_EQ(heardAt["BrakeDecompress.wav"], std::vector<int>{drive.released - 3});
  EXPECT_EQ(heardAt["Notch.wav"].size(), 23u);
  EXPECT_EQ(heardAt["Notch.wav"].front(), DepartureTurn);
  // Announcement A once the train has left 400 m behind, 55 m out; B at 100 m from the marker.
  EXPECT_EQ(traceField(onlyAt("Announcement_1.wav"), "distanceToStop"), "399");
  EXPECT_EQ(traceField(onlyAt("Announcement_2.wav"), "distanceToStop"), "99");
  EXPECT_TRUE(heardAt["Announcement_3.wav"].empty());

  // The joints click by the distance the train has reached; the course's own place clicks twice.
  std::map<int, int> clicksAtDistance;
  for (int turn : heardAt["Flange.wav"])
    clicksAtDistance[std::atoi(traceField(drive.at(turn), "distanceToStop").c_str())]++;
  const std::pair<int, int> expected[] = {{445, 1}, {442, 1}, {438, 1}, {435, 1}, {430, 0},
                                          {400, 0}, {358, 2}, {355, 2}, {350, 0}, {345, 2},
                                          {342, 2}, {338, 1}, {102, 1}, {98, 1}};
  for (const auto& [distance, clicks] : expected)
    EXPECT_EQ(clicksAtDistance.count(distance) ? clicksAtDistance.at(distance) : 0, clicks)
        << distance;
  for (const auto& [distance, clicks] : clicksAtDistance) {
    const int remainder = std::abs(distance) % 20;
    EXPECT_TRUE(remainder == 2 || remainder == 5 || remainder == 15 || remainder == 18)
        << "a click at " << distance;
  }
}

TEST(SimDriving, TutorialRunStartsEarlierAndItsClockSetsTheFirstSixSteps) {
  WorkingDirectory folder;
  // The menu's first entry; the run set-up turn, then the load frame on turn 189.
  std::ofstream("tutorial.txt") << "183 press Space\n187 press Space\n";
  constexpr int TutorialLoadTurn = 189;
  const SimRun run =
      runSim({"--script", "tutorial.txt", "--turns", "1400", "--trace", "trace.jsonl"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> trace = lines(readText("trace.jsonl"));

  struct Step {
    int secondsAfterStart;  // of 10:59:20
    const char* tutorialStep;
  };
  const Step steps[] = {{2, "1"}, {8, "2"}, {17, "3"}, {26, "4"}, {33, "5"}, {40, "6"}};
  EXPECT_EQ(traceField(trace[TutorialLoadTurn - 1], "clock"), "\"10:59:20\"");
  EXPECT_EQ(traceField(trace[TutorialLoadTurn - 1], "tutorialStep"), "0");
  std::string previous = "0";
  for (const Step& step : steps) {
    const int turn = TutorialLoadTurn + step.secondsAfterStart * 30;
    EXPECT_EQ(traceField(trace[turn - 2], "tutorialStep"), previous) << "early at " << turn;
    EXPECT_EQ(traceField(trace[turn - 1], "tutorialStep"), step.tutorialStep) << turn;
    previous = step.tutorialStep;
  }
  // The clock sets no step after 6.
  EXPECT_EQ(traceField(trace[1399], "tutorialStep"), "6");
}

TEST(SimDriving, LeverPlayerStartsFromTheInspectionAndDrivesByTheLeversPositions) {
  WorkingDirectory folder;
  writeBytes("savedata", saveBytes({1, 0, 0, 0, 3, 3, 2, 0, 0, 0, 0, 0}));
  std::ofstream("lever.txt") << "183 press Space\n185 press Down\n188 press Space\n"
                                "195 stick 0 -999\n"  // not yet at its end: still inspecting
                                "200 stick 0 -1000\n"
                                "230 stick 0 0\n"
                                "260 stick 0 1000\n"
                                "290 stick 0 -500\n"  // between positions: power off only
                                "320 stick 0 -211\n";
  const SimRun run =
      runSim({"--pad", "--script", "lever.txt", "--turns", "330", "--trace", "trace.jsonl"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> trace = lines(readText("trace.jsonl"));

  struct Expected {
    int turn;
    const char* scene;
    const char* brakeNotch;
    const char* powerNotch;
    const char* notchChanges;
  };
  const Expected expected[] = {
      {189, "\"Inspection\"", "9", "0", "0"},
      {199, "\"Inspection\"", "9", "0", "0"},
      {200, "\"Driving\"", "9", "0", "0"},
      {229, "\"Driving\"", "9", "0", "0"},
      // A lever move is counted and clicked by the next frame's change check.
      {230, "\"Driving\"", "0", "0", "0"},
      {231, "\"Driving\"", "0", "0", "1"},
      {261, "\"Driving\"", "0", "5", "2"},
      {291, "\"Driving\"", "0", "0", "3"},
      {321, "\"Driving\"", "1", "0", "4"},
  };
  for (const Expected& e : expected) {
    const std::string& line = trace[e.turn - 1];
    EXPECT_EQ(traceField(line, "scene"), e.scene) << line;
    EXPECT_EQ(traceField(line, "brakeNotch"), e.brakeNotch) << line;
    EXPECT_EQ(traceField(line, "powerNotch"), e.powerNotch) << line;
    EXPECT_EQ(traceField(line, "notchChanges"), e.notchChanges) << line;
  }
}

}  // namespace
