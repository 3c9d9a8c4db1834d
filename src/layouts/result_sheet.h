#pragma once

#include "layouts/sprite.h"

// ResultMap.png and the result screen built from it over the frozen picture of the stop. The
// asset tool draws the sheet and the captions of the score panel from the same places.

// Where the banner rests once it has slid in from the left.
constexpr Sprite ResultBanner = {0, 50, 0, 0, 925, 165};
// Points from the departure board down to the arrival board.
constexpr Sprite ResultArrow = {463, 538, 936, 4, 108, 90};
// Taller than the screen below it: only its top 1030 rows are ever seen.
constexpr Sprite ScorePanel = {980, 50, 0, 170, 925, 1130};

// The labels beside the distance and the time, by the sign of what they explain.
enum class SignLabel { Positive, Negative, Zero };
constexpr Sprite PositionLabels[] = {
    {1352, 202, 937, 167, 146, 66},  // short of the marker
    {1352, 202, 937, 237, 146, 66},  // past the marker
    {1352, 202, 937, 307, 146, 66},  // on the marker
};
constexpr Sprite TimeLabels[] = {
    {1352, 422, 937, 377, 146, 66},  // early
    {1352, 422, 937, 447, 146, 66},  // late
    {1352, 422, 937, 517, 146, 66},  // on time
};

constexpr Sprite ResultPrompts[] = {
    {40, 1016, 0, 1240, 500, 36},    // keyboard
    {40, 1016, 540, 1240, 500, 36},  // pad and lever
};

// The station boards are pictures of their own, drawn whole and opaque.
constexpr int StationBoardWidth = 500, StationBoardHeight = 250;
constexpr int StationBoardX = 260;
constexpr int DepartureBoardY = 275;
constexpr int ArrivalBoardY = 645;

// The numbers of the score panel, each right-aligned to end at NumbersEndX; y is the text's top.
constexpr int NumbersEndX = 1715;
enum class ResultRow {
  PositionScore,
  StopDistance,
  TimeScore,
  ArrivalOffset,
  Handling,
  Rules,
  Total
};
struct ResultTextRow {
  int y;
  const char* face;
  int size, thickness;
  bool grey;  // the figures that explain a score, beside the black scores
};
constexpr ResultTextRow ResultTextRows[] = {
    {92, "Arial Black", 100, 6, false},   // position score
    {202, "Arial", 72, 9, true},          // stop distance in metres
    {312, "Arial Black", 100, 6, false},  // time score
    {422, "Arial", 72, 9, true},          // seconds off the timetable
    {562, "Arial Black", 100, 6, false},  // handling score
    {682, "Arial Black", 100, 6, false},  // rule score
    {860, "Arial Black", 160, 6, false},  // total
};
