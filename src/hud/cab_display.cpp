/*
 * Builds the cab picture in two layers and puts them over whatever the back buffer already holds.
 * What stays the same for a whole run is drawn and stretched once by prepareDesk; the instruments
 * are redrawn into the composition screen by drawCabDisplay, and composeCabDisplay lays both into
 * the window. prepareDesk has to run first, since it fills the desk screen and uses the
 * composition screen as its workspace. The helpers draw into whichever target is current, so the
 * public functions select it before calling them.
 */
#include "hud/cab_display.h"

#include <cmath>
#include <cstdlib>

#include "layouts/cab_sheet.h"
#include "scene/sprite_drawing.h"

namespace {

void drawDigit(Kit& kit, ImageHandle sheet, const DigitRow& row, int digit, int x, int y) {
  drawSprite(kit, sheet, digitSprite(row, digit, x, y));
}

// Shows the last two decimal digits with a leading zero: 7 gives 0 and 7, and 105 would give 05.
// The value must not be negative, or the remainders would ask for negative digits.
void drawTwoDigits(Kit& kit, ImageHandle sheet, const DigitRow& row, int32_t value, int tensX,
                   int unitsX, int y) {
  drawDigit(kit, sheet, row, value / 10 % 10, tensX, y);
  drawDigit(kit, sheet, row, value % 10, unitsX, y);
}

// ClockDigitX holds a tens and a units position for each field in turn, so the minutes (i = 1)
// take entries 2 and 3.
void drawClock(Kit& kit, ImageHandle sheet, const TrainState& train) {
  const int32_t fields[] = {train.hour, train.minute, train.second};
  for (int i = 0; i < 3; ++i)
    drawTwoDigits(kit, sheet, ClockDigits, fields[i], ClockDigitX[2 * i], ClockDigitX[2 * i + 1],
                  ClockDigitY);
}

void drawArrivalTime(Kit& kit, ImageHandle sheet, const TimetableEntry& next) {
  drawTwoDigits(kit, sheet, ArrivalDigits, next.arrivalHour, ArrivalDigitX[0], ArrivalDigitX[1],
                ArrivalDigitY);
  drawTwoDigits(kit, sheet, ArrivalDigits, next.arrivalMinute, ArrivalDigitX[2], ArrivalDigitX[3],
                ArrivalDigitY);
  drawTwoDigits(kit, sheet, ArrivalSecondsDigits, next.arrivalSecond, ArrivalSecondsDigitX[0],
                ArrivalSecondsDigitX[1], ArrivalSecondsDigitY);
}

// Right-aligned on the units place, as many digits as the number has; the minus sign does not
// move with the number.
void drawDistance(Kit& kit, ImageHandle sheet, int32_t distance) {
  if (distance < 0) drawSprite(kit, sheet, DistanceMinus);
  // Widened before the sign is dropped, because the lowest 32-bit value has no positive
  // counterpart in 32 bits.
  int64_t magnitude = std::llabs(static_cast<int64_t>(distance));
  // Zero is handled apart because its logarithm is not finite. For 305 the logarithm is about
  // 2.48, which gives 3 digits.
  int digits =
      magnitude == 0 ? 1 : static_cast<int>(std::log10(static_cast<double>(magnitude))) + 1;
  // Runs from the units leftwards: 305 puts 5 at DistanceUnitsX, 0 one step to the left and 3 two
  // steps to the left.
  for (int i = 0; i < digits; ++i) {
    int64_t place = static_cast<int64_t>(std::pow(10.0, i));
    drawDigit(kit, sheet, DistanceDigits, static_cast<int>(magnitude / place % 10),
              DistanceUnitsX - DistanceDigits.step * i, DistanceDigitY);
  }
}

// The brake wins when both handles are in. The brake plates start at notch 1, hence the minus one,
// while the power plates have an entry for notch 0, which also serves as the plate for both
// handles off.
void drawNotchPlate(Kit& kit, ImageHandle sheet, const TrainState& train) {
  if (train.brakeNotch > 0)
    drawSprite(kit, sheet, BrakeNotchPlates[train.brakeNotch - 1]);
  else
    drawSprite(kit, sheet, PowerNotchPlates[train.powerNotch]);
}

void drawSpeedometer(Kit& kit, ImageHandle sheet, double speed) {
  // Kept as a whole number, so the needle moves in steps of one degree.
  int degrees = needleDegreesFor(SpeedScale, speed);
  double angle = degrees * RadiansPerDegree;
  const LineNeedle& n = SpeedNeedle;
  // Zero degrees points straight up and the angle grows clockwise: y runs downwards on the screen,
  // so the cosine is subtracted. At 90 degrees the tip lies n.length to the right of the centre.
  kit.drawLineAA(n.centreX, n.centreY, static_cast<float>(n.centreX + n.length * std::sin(angle)),
                 static_cast<float>(n.centreY - n.length * std::cos(angle)), makeColour(0, 0, 0),
                 n.thickness);
  // Drawn after the needle so that it covers the needle's inner end.
  drawSprite(kit, sheet, SpeedometerHub);
}

void drawPressureGauge(Kit& kit, ImageHandle sheet, int32_t shownPressure) {
  int degrees = needleDegreesFor(PressureScale, shownPressure);
  const TurnedPiece& n = PressureNeedle;
  kit.drawRectRotated(n.x, n.y, n.sourceX, n.sourceY, n.width, n.height,
                      static_cast<float>(n.pivotX), static_cast<float>(n.pivotY), 1.0,
                      degrees * RadiansPerDegree, sheet, true);
  drawSprite(kit, sheet, PressureHub);
}

// Lit from two seconds before each course's departure: 10:59:58 on course 1, 11:01:18 on
// course 2. The two tests are independent, so the lamp may be drawn twice over itself.
void drawDoorLamp(Kit& kit, ImageHandle sheet, const TrainState& train) {
  if ((train.courseNumber == 1 && train.hour == 11) || train.second >= 58)
    drawSprite(kit, sheet, DoorClosedLamp);
  if (train.courseNumber == 2 && (train.minute >= 2 || train.second >= 18))
    drawSprite(kit, sheet, DoorClosedLamp);
}

// The pilot lamps, left to right across the desk. The train has line power all run long.
void drawPilotLamps(Kit& kit, ImageHandle sheet, const TrainState& train) {
  // Asked once, so the left and right lamps always agree within a frame.
  const bool overrun = overrunBrakeHolds(train);
  if (overrun) drawSprite(kit, sheet, LeftAtsLamp);
  drawSprite(kit, sheet, PantographLamp);
  // The emergency notch is above zero too, so the general brake lamp further down lights along
  // with this one.
  if (train.brakeNotch >= EmergencyNotch) drawSprite(kit, sheet, EmergencyBrakeLamp);
  if (overrun) drawSprite(kit, sheet, RightAtsLamp);
  if (train.brakeNotch > 0) drawSprite(kit, sheet, BrakeLamp);
  if (train.powerNotch > 0) drawSprite(kit, sheet, PowerLamp);
}

// Expects a selection of zero or more; zero picks the first cursor and anything else the second.
// The caller leaves the menu out for negative values.
void drawPauseMenu(Kit& kit, ImageHandle sheet, int32_t pauseSelection, ControlType controlType) {
  drawSprite(kit, sheet, PausePanel);
  drawSprite(kit, sheet, PauseCursors[pauseSelection == 0 ? 0 : 1]);
  drawSprite(kit, sheet, PauseHints[controlType == ControlType::Keyboard ? 0 : 1]);
}

}  // namespace

void prepareDesk(Kit& kit, ImageHandle deskScreen, ImageHandle compositionScreen,
                 const CabPictures& pictures, const TimetableEntry& next, int windowWidth,
                 int windowHeight) {
  kit.setDrawTarget(compositionScreen);
  kit.clearDrawTarget();
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, pictures.cabImage, true);
  kit.drawImage(DeparturePlateX, DeparturePlateY, pictures.departurePlate, true);
  kit.drawImage(ArrivalPlateX, ArrivalPlateY, pictures.arrivalPlate, true);
  drawArrivalTime(kit, pictures.sheet, next);
  // Stretched once here exactly as the composition is stretched every frame.
  kit.setDrawTarget(deskScreen);
  kit.clearDrawTarget();
  // The result is fixed to the window size given here, and composeCabDisplay later copies it
  // without scaling, so a different window size needs the desk prepared again.
  kit.drawStretched(0, 0, windowWidth, windowHeight, compositionScreen, true);
  // The composition screen is left for what moves, so it starts empty.
  kit.setDrawTarget(compositionScreen);
  kit.clearDrawTarget();
  kit.setDrawTarget(BackBuffer);
}

void drawCabDisplay(Kit& kit, ImageHandle compositionScreen, const CabPictures& pictures,
                    int32_t shownPressure, const SaveData& settings, TrainState train) {
  ImageHandle sheet = pictures.sheet;
  kit.setDrawTarget(compositionScreen);
  // Without this, the last frame's needles, digits and lamps would stay visible under the new
  // ones, since each instrument draws only its own pixels.
  kit.clearDrawTarget();
  // A fade left over from an earlier scene must not thin the instruments.
  kit.setBlendMode(BlendMode::None, 255);
  drawClock(kit, sheet, train);
  drawDistance(kit, sheet, train.distanceToStop);
  drawNotchPlate(kit, sheet, train);
  drawSpeedometer(kit, sheet, train.speed);
  drawPressureGauge(kit, sheet, shownPressure);
  drawDoorLamp(kit, sheet, train);
  drawPilotLamps(kit, sheet, train);
  // Comes last so that the menu lies over the instruments. A negative selection means that no menu
  // is open.
  if (train.pauseSelection >= 0)
    drawPauseMenu(kit, sheet, train.pauseSelection, settings.controlType);
  kit.setDrawTarget(BackBuffer);
}

// Reads both screens without changing them, so it can be called again with the instruments left as
// they were, which keeps a stopped cab on view. The view behind must already be in the back
// buffer.
void composeCabDisplay(Kit& kit, ImageHandle deskScreen, ImageHandle compositionScreen,
                       int windowWidth, int windowHeight) {
  kit.setDrawTarget(BackBuffer);
  kit.setBlendMode(BlendMode::Alpha, 255);
  // The desk goes first because the instruments belong on top of it; it is already at window size,
  // so only the composition screen needs stretching.
  kit.drawImage(0, 0, deskScreen, true);
  kit.drawStretched(0, 0, windowWidth, windowHeight, compositionScreen, true);
  // Whatever draws next into the window expects plain opaque drawing.
  kit.setBlendMode(BlendMode::None, 255);
}
