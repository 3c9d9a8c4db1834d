#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "state/driving_records.h"
#include "state/driving_slots.h"
#include "state/save_data.h"
#include "world/timetable.h"

// Lays what stays put for a whole run (the cab picture, the station plates and the arrival time)
// into deskScreen, a window-sized screen with alpha, when a course loads: stretching the whole
// desk to the window every frame cost more than the rest of the desk together. The composition
// screen is used to build it at the desk's own size and is left empty.
void prepareDesk(Kit& kit, ImageHandle deskScreen, ImageHandle compositionScreen,
                 const CabPictures& pictures, const TimetableEntry& next, int windowWidth,
                 int windowHeight);

// Draws the instruments into the cleared composition screen (from the train's state as it was at
// the start of the frame) and leaves the back buffer as the draw target.
void drawCabDisplay(Kit& kit, ImageHandle compositionScreen, const CabPictures& pictures,
                    int32_t shownPressure, const SaveData& settings, TrainState train);

// Lays the desk and then the instruments over the 3-D view, the instruments stretched to the
// window.
void composeCabDisplay(Kit& kit, ImageHandle deskScreen, ImageHandle compositionScreen,
                       int windowWidth, int windowHeight);
