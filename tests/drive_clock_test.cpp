/*
 * Checks the timetable, the clock's arithmetic, and the sounds and tutorial steps that the running
 * clock sets off on both courses. The timetable and carry tests call the drive functions directly
 * on a bare TrainState. The ClockTick tests go through a fixture: loadCourse puts the start state
 * in place, runningFrame plays one frame, and eventsUntil turns what the frames did into lines
 * such as "10:59:55 sound 0" to hold against an expected list. loadCourse has to come first,
 * because the frame count it leaves decides which running frame ticks.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "drive/game_clock.h"
#include "drive/train.h"
#include "drive_test_support.h"
#include "state/scene_control.h"

namespace {

// Only the time is set; the other fields keep TrainState's defaults.
TrainState clockAt(int32_t hour, int32_t minute, int32_t second) {
  TrainState clock;
  clock.hour = hour;
  clock.minute = minute;
  clock.second = second;
  return clock;
}

std::string timeOf(const TrainState& clock) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", clock.hour, clock.minute, clock.second);
  return text;
}

TEST(Timetable, StationsInLineOrder) {
  EXPECT_EQ(std::u16string(Timetable[0].name), u"Kestrin");
  EXPECT_EQ(std::u16string(Timetable[2].name), u"Vantry");
  const TimetableEntry& dovrel = Timetable[1];
  EXPECT_EQ(std::u16string(dovrel.name), u"Dovrel");
  EXPECT_EQ(std::tie(dovrel.arrivalHour, dovrel.arrivalMinute, dovrel.arrivalSecond),
            std::tuple(11, 1, 0));
  EXPECT_EQ(std::tie(dovrel.departureHour, dovrel.departureMinute, dovrel.departureSecond),
            std::tuple(11, 1, 20));
}

// The result is in seconds, positive while the clock is short of the timetable time: 11:01:00
// against a clock at 11:00:58 gives 2, against 11:01:07 it gives -7. A full hour late stays -3600.
TEST(Timetable, DifferenceIsTimetableMinusClock) {
  const TimetableEntry& dovrel = Timetable[1];
  const auto arrivalAgainst = [&](const TrainState& clock) {
    return timetableDifference(clock, dovrel.arrivalHour, dovrel.arrivalMinute,
                               dovrel.arrivalSecond);
  };
  EXPECT_EQ(arrivalAgainst(clockAt(11, 1, 7)), -7);
  EXPECT_EQ(arrivalAgainst(clockAt(11, 0, 58)), 2);
  EXPECT_EQ(arrivalAgainst(clockAt(11, 1, 0)), 0);
  EXPECT_EQ(timetableDifference(clockAt(10, 59, 35), 11, 0, 0), 25);
  EXPECT_EQ(timetableDifference(clockAt(12, 0, 0), 11, 0, 0), -3600);
}

TEST(Clock, AdvanceCarriesIntoMinuteHourAndDay) {
  struct Case {
    TrainState before;
    const char* after;
  };
  const Case cases[] = {
      {clockAt(10, 59, 20), "10:59:21"},
      {clockAt(10, 59, 59), "11:00:00"},
      {clockAt(11, 0, 59), "11:01:00"},
      {clockAt(23, 59, 59), "00:00:00"},
  };
  // Each case is taken by copy, because advanceClock changes the state it is given and the table
  // is const.
  for (Case c : cases) {
    advanceClock(c.before);
    EXPECT_EQ(timeOf(c.before), c.after);
  }
}

class ClockTick : public DriveTest {
 protected:
  // The load frame of a course: start values, and the loop's frame cycle back at 0.
  void loadCourse(int32_t courseNumber, int32_t tutorialStep) {
    game.run.courseNumber = courseNumber;
    game.run.tutorialStep = tutorialStep;
    game.driving.train = trainStartState(courseNumber, tutorialStep);
    game.scene.frameCycle = 0;
    // Counts the load frame itself, so the first running frame no longer sees 0 and the first tick
    // waits for the thirtieth.
    advanceFrameCounters(game.scene);
  }

  // One running frame as far as the clock is concerned.
  void runningFrame() {
    // The new turn comes first, so that playsThisTurn afterwards holds this frame's sounds alone.
    nextTurn();
    tickClock(kit, game.resources.course, game.scene.frameCycle, game.driving.train,
              game.run.tutorialStep);
    advanceFrameCounters(game.scene);
  }

  // Runs to the given time and lists what happened on the way, one line per event with its time.
  std::vector<std::string> eventsUntil(const char* time) {
    std::vector<std::string> events;
    int32_t step = game.run.tutorialStep;
    // The limit of 6000 frames is 200 clock seconds and ends the loop if the given time never
    // comes. The time is tested before each frame, so the tick that reaches it is still recorded
    // and nothing after it is.
    for (int frame = 0; frame < 30 * 200 && timeOf(game.driving.train) != time; ++frame) {
      runningFrame();
      for (const SoundRecord& play : playsThisTurn())
        for (int slot = 0; slot < TrainSoundCount; ++slot)
          if (game.resources.course.trainSounds[slot] == play.sound)
            events.push_back(timeOf(game.driving.train) + " sound " + std::to_string(slot));
      // Only a change of step makes an event, so the step the run starts with is not listed. A
      // sound on the same frame is listed before the step.
      if (game.run.tutorialStep != step) {
        step = game.run.tutorialStep;
        events.push_back(timeOf(game.driving.train) + " step " + std::to_string(step));
      }
    }
    return events;
  }
};

TEST_F(ClockTick, FirstTickComesOnTheThirtiethRunningFrame) {
  loadCourse(1, NormalRunTutorialStep);
  for (int frame = 1; frame <= 29; ++frame) {
    runningFrame();
    ASSERT_EQ(timeOf(game.driving.train), "10:59:35") << frame;
  }
  runningFrame();
  EXPECT_EQ(timeOf(game.driving.train), "10:59:36");
  // Thirty more frames bring exactly one more tick.
  for (int frame = 31; frame <= 60; ++frame) runningFrame();
  EXPECT_EQ(timeOf(game.driving.train), "10:59:37");
}

TEST_F(ClockTick, ScoredRunCourse1AnnouncesThenRunsTheDepartureSequence) {
  loadCourse(1, NormalRunTutorialStep);
  const std::vector<std::string> expected = {
      "10:59:38 sound 10",  // first station
      "10:59:50 sound 6",   // announcement 0
      "10:59:55 sound 0",   // doors
      "10:59:59 sound 9",   // buzzer
  };
  EXPECT_EQ(eventsUntil("11:01:30"), expected);
  EXPECT_EQ(game.run.tutorialStep, NormalRunTutorialStep);
}

TEST_F(ClockTick, TutorialRunStepsByTheClockAndHearsNoAnnouncements) {
  loadCourse(1, 0);
  const std::vector<std::string> expected = {
      "10:59:22 step 1", "10:59:28 step 2",  "10:59:37 step 3",  "10:59:46 step 4",
      "10:59:53 step 5", "10:59:55 sound 0", "10:59:59 sound 9", "11:00:00 step 6",
  };
  EXPECT_EQ(eventsUntil("11:01:30"), expected);
}

TEST_F(ClockTick, Course2HasOnlyItsOwnDepartureSequence) {
  loadCourse(2, NormalRunTutorialStep);
  const std::vector<std::string> expected = {"11:01:15 sound 0", "11:01:19 sound 9"};
  EXPECT_EQ(eventsUntil("11:02:30"), expected);

  // A tutorial's clock times on course 2 set no step.
  game.run.tutorialStep = 0;
  game.driving.train = trainStartState(2, 0);
  game.driving.train.hour = 10;
  game.driving.train.minute = 59;
  game.driving.train.second = 21;
  // The clock stands one second before 10:59:22, where course 1's tutorial goes to step 1. With
  // the cycle at 0, one call is enough to tick it there.
  game.scene.frameCycle = 0;
  tickClock(kit, game.resources.course, game.scene.frameCycle, game.driving.train,
            game.run.tutorialStep);
  EXPECT_EQ(game.run.tutorialStep, 0);
}

}  // namespace
