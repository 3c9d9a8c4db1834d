#pragma once

#include "layouts/sprite.h"

// The driver's desk: where the cab display draws each piece of GameMap.png over Cab.png. The cab
// picture leaves a socket under every place named here, so the asset tool reads the same table.

// The windscreen opening, right and bottom edges excluded: the one part of Cab.png that is not
// wholly opaque, so the only part of the window where the world behind the desk can show.
constexpr int WindscreenX1 = 125, WindscreenY1 = 60, WindscreenX2 = 1795, WindscreenY2 = 675;

// A row of ten digit pieces: digit d lies at (sourceX + step * d, sourceY).
struct DigitRow {
  int sourceX, sourceY, step, width, height;
};
constexpr DigitRow ClockDigits = {0, 0, 30, 30, 42};
constexpr DigitRow ArrivalDigits = {0, 45, 20, 20, 32};
constexpr DigitRow ArrivalSecondsDigits = {0, 110, 15, 15, 25};
constexpr DigitRow DistanceDigits = {0, 77, 20, 20, 32};

// The piece of one digit drawn with its top-left corner at (x, y).
constexpr Sprite digitSprite(const DigitRow& row, int digit, int x, int y) {
  return {x, y, row.sourceX + row.step * digit, row.sourceY, row.width, row.height};
}

// The clock reads hh:mm:ss, tens before units.
constexpr int ClockDigitX[] = {1560, 1590, 1650, 1680, 1738, 1768};
constexpr int ClockDigitY = 722;

// The arrival time at the next station: hh:mm in medium digits, the seconds smaller.
constexpr int ArrivalDigitX[] = {1539, 1559, 1597, 1617};
constexpr int ArrivalDigitY = 795;
constexpr int ArrivalSecondsDigitX[] = {1652, 1667};
constexpr int ArrivalSecondsDigitY = 802;

// The distance is right-aligned on its units digit; the minus sign keeps one place left of the
// widest number the desk has room for.
constexpr int DistanceUnitsX = 1740;
constexpr int DistanceDigitY = 895;
constexpr int DistancePlaces = 3;
constexpr Sprite DistanceMinus = {1680, 895, 200, 77, 20, 32};

// One notch plate each: brake B1..B9 by notch - 1 (a released brake shows the power plate
// instead), power P0..P5 by notch (P0 shows both handles off).
constexpr int NotchPlateX = 1396, NotchPlateY = 982;
constexpr Sprite BrakeNotchPlates[] = {
    {NotchPlateX, NotchPlateY, 306, 0, 90, 40},    // B1
    {NotchPlateX, NotchPlateY, 306, 40, 90, 40},   // B2
    {NotchPlateX, NotchPlateY, 306, 80, 90, 40},   // B3
    {NotchPlateX, NotchPlateY, 306, 120, 90, 40},  // B4
    {NotchPlateX, NotchPlateY, 306, 160, 90, 40},  // B5
    {NotchPlateX, NotchPlateY, 306, 200, 90, 40},  // B6
    {NotchPlateX, NotchPlateY, 306, 240, 90, 40},  // B7
    {NotchPlateX, NotchPlateY, 306, 280, 90, 40},  // B8
    {NotchPlateX, NotchPlateY, 306, 320, 90, 40},  // B9, emergency
};
constexpr Sprite PowerNotchPlates[] = {
    {NotchPlateX, NotchPlateY, 396, 0, 90, 40},    // P0
    {NotchPlateX, NotchPlateY, 396, 40, 90, 40},   // P1
    {NotchPlateX, NotchPlateY, 396, 80, 90, 40},   // P2
    {NotchPlateX, NotchPlateY, 396, 120, 90, 40},  // P3
    {NotchPlateX, NotchPlateY, 396, 160, 90, 40},  // P4
    {NotchPlateX, NotchPlateY, 396, 200, 90, 40},  // P5
};

// A dial's scale: its needle points zeroDegrees clockwise from straight up at a reading of 0 and
// turns degreesPerUnit further for each unit read, and it moves in whole degrees.
struct DialScale {
  double zeroDegrees, degreesPerUnit;
};
constexpr DialScale SpeedScale = {230, 2.6};      // km/h
constexpr DialScale PressureScale = {206, 0.25};  // kPa

// Degrees to radians as the dials were marked.
constexpr double RadiansPerDegree = 0.017453293;

// Where a reading lies on a dial, in degrees.
constexpr double dialDegrees(const DialScale& scale, double reading) {
  return reading * scale.degreesPerUnit + scale.zeroDegrees;
}

// The whole degree at which the needle shows a reading.
constexpr int needleDegreesFor(const DialScale& scale, double reading) {
  return static_cast<int>(dialDegrees(scale, reading));
}

// The speed needle is a plain line from the dial's centre; the hub covers its root.
struct LineNeedle {
  float centreX, centreY, length, thickness;
};
constexpr LineNeedle SpeedNeedle = {1123, 882, 100, 8};
constexpr Sprite SpeedometerHub = {1058, 828, 0, 146, 130, 115};

// The pressure needle is a sheet piece turned about its pivot, which lands on the dial's centre.
struct TurnedPiece {
  int x, y;  // where the pivot lands
  int sourceX, sourceY, width, height;
  int pivotX, pivotY;  // within the piece
};
constexpr TurnedPiece PressureNeedle = {832, 878, 134, 150, 32, 134, 16, 93};
constexpr Sprite PressureHub = {814, 864, 0, 265, 36, 36};

constexpr Sprite DoorClosedLamp = {428, 783, 3, 306, 104, 42};

// The pilot lamps, 64 x 30 on the cab picture. Each lit piece lands centred on its unlit lamp
// with room round it for the glow; the two ATS lamps light from one piece.
constexpr int PilotLampWidth = 64, PilotLampHeight = 30, PilotLampGlow = 6;
constexpr Sprite litPilotLamp(int lampX, int lampY, int sourceX, int sourceY) {
  return {lampX - PilotLampGlow,
          lampY - PilotLampGlow,
          sourceX,
          sourceY,
          PilotLampWidth + 2 * PilotLampGlow,
          PilotLampHeight + 2 * PilotLampGlow};
}
constexpr Sprite LeftAtsLamp = litPilotLamp(226, 789, 510, 144);
constexpr Sprite PantographLamp = litPilotLamp(300, 789, 588, 144);
constexpr Sprite EmergencyBrakeLamp = litPilotLamp(564, 789, 666, 144);
constexpr Sprite RightAtsLamp = litPilotLamp(1560, 986, 510, 144);
constexpr Sprite BrakeLamp = litPilotLamp(1636, 986, 510, 188);
constexpr Sprite PowerLamp = litPilotLamp(1712, 986, 588, 188);

// The station plates are whole pictures of their own; the desk has room for this size.
constexpr int DeparturePlateX = 1346, DeparturePlateY = 850;
constexpr int ArrivalPlateX = 1534, ArrivalPlateY = 840;
constexpr int StationPlateWidth = 172, StationPlateHeight = 42;

// The pause menu, drawn over everything else while paused.
constexpr Sprite PausePanel = {605, 325, 0, 365, 700, 420};
constexpr Sprite PauseCursors[] = {
    {818, 462, 508, 2, 284, 66},   // resume
    {818, 572, 508, 72, 284, 66},  // quit
};
constexpr Sprite PauseHints[] = {
    {605, 675, 0, 798, 700, 38},  // keyboard
    {605, 675, 0, 838, 700, 38},  // pad and lever
};
