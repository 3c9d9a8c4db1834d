#include "drive/stop_scoring.h"

#include <algorithm>
#include <cstdlib>

#include "app/game_state.h"
#include "drive/controls.h"
#include "drive/train_sounds.h"
#include "drive/tutorial.h"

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
  return train.distanceToStop <= AcceptanceDistance && train.speed <= 0.0 && train.brakeNotch >= 1;
}

int32_t arrivalOffset(const TrainState& train) {
  const TimetableEntry& arrival = Timetable[train.courseNumber];
  return timetableDifference(train, arrival.arrivalHour, arrival.arrivalMinute,
                             arrival.arrivalSecond);
}

RunScore scoreStop(const TrainState& train, const RunRecord& record, const RunScore& credit) {
  const int32_t position = PartCredit - std::abs(train.distanceToStop);
  const int32_t time = PartCredit - std::abs(arrivalOffset(train));

  // A stop in B1 costs nothing, one in the emergency notch 8.
  int32_t handling = credit.handlingScore - train.brakeNotch + 1;
  if (record.notchChanges > FreeNotchChanges) handling -= record.notchChanges - FreeNotchChanges;
  if (record.emergencyWhileMoving) handling -= EmergencyWhileMovingPenalty;
  if (record.powerNearStop) handling -= PowerNearStopPenalty;

  int32_t rules = credit.ruleScore - record.maxOverspeed;
  if (record.departedEarly) rules -= EarlyDeparturePenalty;

  RunScore score;
  score.positionScore = clampPart(position);
  score.timeScore = clampPart(time);
  score.handlingScore = clampPart(handling);
  score.ruleScore = clampPart(rules);
  return score;
}

void judgeStop(GameState& game, Kit& kit) {
  DrivingState& driving = game.driving;
  const int32_t tutorialStep = game.run.tutorialStep;
  if (tutorialStep != NormalRunTutorialStep && tutorialStep != TutorialStopStep) return;
  if (!stopAccepted(driving.train)) return;
  if (tutorialStep == TutorialStopStep) {
    endTutorialAtTheStop(game, kit);
    return;
  }

  const RunScore score = scoreStop(driving.train, driving.record, driving.score);
  // The back buffer holds this frame's finished picture: the world with the desk over it.
  kit.copyBackBuffer(0, 0, game.settings.windowWidth, game.settings.windowHeight,
                     game.screens.snapshotScreen);
  stopTrainSoundLoops(game, kit);
  setLeverDeadZone(game, kit, FrontEndDeadZone);
  driving.score = score;
  game.run.drivePhase = DrivePhase::Results;
  game.scene.frameInScene = 0;
}
