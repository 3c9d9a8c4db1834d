#include "platform/sdl/turn_drawing.h"

void startTurnDrawing(TurnDrawing& turn) {
  turn.commands.clear();
  turn.texts.clear();
  turn.buildsOnEarlierTurns = false;
  turn.usedCount = 0;
}

// A target's content after the turn depends only on the turn when the turn's first use of it
// wrote every pixel regardless of what was there: a clear, or an opaque cover for everything but
// the depth a model is tested against.
void noteTargetUse(TurnDrawing& turn, ImageHandle target, TargetUse use) {
  TurnDrawing::FirstUse* first = nullptr;
  for (int i = 0; i < turn.usedCount; ++i)
    if (turn.used[i].target == target) first = &turn.used[i];
  if (first == nullptr) {
    if (turn.usedCount == static_cast<int>(turn.used.size())) {
      turn.buildsOnEarlierTurns = true;  // too many to follow: never taken for unchanged
      return;
    }
    turn.used[turn.usedCount++] = {target, use};
    if (use == TargetUse::Draw || use == TargetUse::DrawModel) turn.buildsOnEarlierTurns = true;
    return;
  }
  switch (first->use) {
    case TargetUse::Read:
      // Drawn from before it is drawn into: what was read came from an earlier turn.
      if (use != TargetUse::Read) turn.buildsOnEarlierTurns = true;
      break;
    case TargetUse::Cover:
      if (use == TargetUse::Clear) first->use = TargetUse::Clear;
      if (use == TargetUse::DrawModel) turn.buildsOnEarlierTurns = true;
      break;
    default:
      break;
  }
}

bool sameDrawing(const TurnDrawing& a, const TurnDrawing& b) {
  return a.commands == b.commands && a.texts == b.texts;
}
