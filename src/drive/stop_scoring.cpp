/*
 * Checks in each running frame whether the run has ended at the platform and turns a scored run's
 * record into points. judgeStop asks stopOutcome, which filters by tutorial step before it tests
 * the train with stopAccepted. scoreStop takes its handling and rule credit from the same
 * driving.score that its result then replaces, so it must run once per course; endRun sees to that
 * by leaving the running phase.
 */
#include "drive/stop_scoring.h"

#include <algorithm>
#include <cstdlib>

#include "drive/controls.h"
#include "drive/run_freeze.h"
#include "state/game_state.h"

namespace {

constexpr int32_t AcceptanceDistance = 5;  // metres short of the marker
constexpr int32_t TutorialStopStep = 11;   // the tutorial's lesson that ends at the platform
constexpr int32_t FreeNotchChanges = 32;
constexpr int32_t EmergencyWhileMovingPenalty = 10;
constexpr int32_t PowerNearStopPenalty = 5;
constexpr int32_t EarlyDeparturePenalty = 10;

int32_t clampPart(int32_t points) {
  return std::clamp(points, 0, PartCredit);
}

}  // namespace

bool stopAccepted(const TrainState& train) {
  // The exact test for 0.0 works because updateSpeed clamps a speed below 0.1 km/h to zero while a
  // brake notch is in. Past the marker distanceToStop is negative, so an overrun passes too.
  return train.distanceToStop <= AcceptanceDistance && train.speed <= 0.0 && train.brakeNotch >= 1;
}

int32_t arrivalOffset(const TrainState& train) {
  // Course n arrives at Timetable[n]; monitorRun takes its departure from Timetable[n - 1].
  const TimetableEntry& arrival = Timetable[train.courseNumber];
  return timetableDifference(train, arrival.arrivalHour, arrival.arrivalMinute,
                             arrival.arrivalSecond);
}

RunScore scoreStop(const TrainState& train, const RunRecord& record, const RunScore& credit) {
  const int32_t position = PartCredit - std::abs(train.distanceToStop);
  const int32_t time = PartCredit - std::abs(arrivalOffset(train));

  // A stop in B1 costs nothing, one in the emergency notch 8.
  int32_t handling = credit.handlingScore - train.brakeNotch + 1;
  // With a credit of 25, a stop in B2 after 40 changes gives 25 - 2 + 1 = 24, then 24 - 8 = 16.
  if (record.notchChanges > FreeNotchChanges) handling -= record.notchChanges - FreeNotchChanges;
  if (record.emergencyWhileMoving) handling -= EmergencyWhileMovingPenalty;
  if (record.powerNearStop) handling -= PowerNearStopPenalty;

  int32_t rules = credit.ruleScore - record.maxOverspeed;
  if (record.departedEarly) rules -= EarlyDeparturePenalty;

  RunScore score;
  // Clamped only after every deduction: 30 m off gives 25 - 30 = -5, which scores 0 and takes
  // nothing from the other parts.
  score.positionScore = clampPart(position);
  score.timeScore = clampPart(time);
  score.handlingScore = clampPart(handling);
  score.ruleScore = clampPart(rules);
  score.arrivalOffset = arrivalOffset(train);
  return score;
}

StopOutcome stopOutcome(const TrainState& train, int32_t tutorialStep) {
  if (tutorialStep != NormalRunTutorialStep && tutorialStep != TutorialStopStep)
    return StopOutcome::None;
  if (!stopAccepted(train)) return StopOutcome::None;
  return tutorialStep == TutorialStopStep ? StopOutcome::TutorialEnd : StopOutcome::Scored;
}

void judgeStop(GameState& game, Kit& kit) {
  DrivingState& driving = game.driving;
  switch (stopOutcome(driving.train, game.run.tutorialStep)) {
    case StopOutcome::None:
      return;
    case StopOutcome::TutorialEnd:
      endRun(game, kit, DrivePhase::TutorialEnd);
      return;
    case StopOutcome::Scored:
      driving.score = scoreStop(driving.train, driving.record, driving.score);
      endRun(game, kit, DrivePhase::Results);
      setLeverDeadZone(game, kit, FrontEndDeadZone);
      return;
  }
}

bool stopScored(DrivePhase before, DrivePhase after) {
  // True only on the turn the phase changes, so later result frames do not report the same stop
  // again.
  return before != DrivePhase::Results && after == DrivePhase::Results;
}

std::string scoreLine(int32_t course, const RunScore& score) {
  const int32_t total =
      score.positionScore + score.timeScore + score.handlingScore + score.ruleScore;
  return "course " + std::to_string(course) + ": position " + std::to_string(score.positionScore) +
         ", time " + std::to_string(score.timeScore) + ", handling " +
         std::to_string(score.handlingScore) + ", rules " + std::to_string(score.ruleScore) +
         ", total " + std::to_string(total);
}
