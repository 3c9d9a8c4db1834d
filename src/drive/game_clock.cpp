#include "drive/game_clock.h"

#include "drive/train_sounds.h"
#include "state/game_state.h"

namespace {

constexpr int32_t SecondsPerMinute = 60;
constexpr int32_t MinutesPerHour = 60;
constexpr int32_t HoursPerDay = 24;
constexpr int32_t TutorialCourse = 1;
constexpr int32_t TutorialRunStepLimit = 20;  // a tutorial run's tutorialStep stays below it

// The first lessons of the tutorial run follow the clock until the departure time.
struct TutorialStepTime {
  int32_t hour, minute, second;
  int32_t tutorialStep;
};

// clang-format off
constexpr TutorialStepTime TutorialStepTimes[] = {
    {10, 59, 22, 1},
    {10, 59, 28, 2},
    {10, 59, 37, 3},
    {10, 59, 46, 4},
    {10, 59, 53, 5},
    {11, 0, 0, 6},
};
// clang-format on

// The station sounds before a departure: announcements on the scored run's first course only, then
// doors five seconds and the buzzer one second before the departure on every run.
struct ClockSound {
  int32_t courseNumber;
  bool scoredRunOnly;
  int32_t hour, minute, second;
  TrainSound sound;
};

constexpr ClockSound ClockSounds[] = {
    {1, true, 10, 59, 38, TrainSound::FirstStation},
    {1, true, 10, 59, 50, TrainSound::Announcement0},
    {1, false, 10, 59, 55, TrainSound::Door},
    {1, false, 10, 59, 59, TrainSound::Buzzer},
    {2, false, 11, 1, 15, TrainSound::Door},
    {2, false, 11, 1, 19, TrainSound::Buzzer},
};

bool clockShows(const TrainState& clock, int32_t hour, int32_t minute, int32_t second) {
  return clock.hour == hour && clock.minute == minute && clock.second == second;
}

}  // namespace

int32_t timetableDifference(const TrainState& clock, int32_t hour, int32_t minute, int32_t second) {
  return ((hour - clock.hour) * MinutesPerHour - clock.minute + minute) * SecondsPerMinute -
         clock.second + second;
}

void advanceClock(TrainState& clock) {
  if (++clock.second < SecondsPerMinute) return;
  clock.second = 0;
  if (++clock.minute < MinutesPerHour) return;
  clock.minute = 0;
  if (++clock.hour < HoursPerDay) return;
  clock.hour = 0;
}

void tickClock(Kit& kit, const CourseResources& course, int32_t frameCycle, TrainState& clock,
               int32_t& tutorialStep) {
  if (frameCycle != 0) return;
  advanceClock(clock);

  if (clock.courseNumber == TutorialCourse && tutorialStep < TutorialRunStepLimit) {
    for (const TutorialStepTime& step : TutorialStepTimes)
      if (clockShows(clock, step.hour, step.minute, step.second)) tutorialStep = step.tutorialStep;
  }
  const bool scoredRun = tutorialStep == NormalRunTutorialStep;
  for (const ClockSound& event : ClockSounds) {
    if (event.courseNumber != clock.courseNumber || (event.scoredRunOnly && !scoredRun)) continue;
    if (clockShows(clock, event.hour, event.minute, event.second))
      playTrainSound(kit, course, event.sound);
  }
}
