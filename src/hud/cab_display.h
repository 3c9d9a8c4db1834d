#pragma once

#include <cstdint>

#include "app/save_data.h"
#include "drive/game_clock.h"
#include "drive/train.h"
#include "platform/kit.h"

// The pictures of the driver's desk.
struct CabPictures {
  ImageHandle cabImage = NoHandle;  // Cab.png
  ImageHandle sheet = NoHandle;     // GameMap.png
  ImageHandle departurePlate = NoHandle;
  ImageHandle arrivalPlate = NoHandle;
};

// Draws the whole desk into the cleared composition screen (instruments from the train's state as
// it was at the start of the frame) and leaves the back buffer as the draw target.
void drawCabDisplay(Kit& kit, ImageHandle compositionScreen, const CabPictures& pictures,
                    const TimetableEntry* timetable, int32_t shownPressure,
                    const SaveData& settings, TrainState train);

// Lays the composed desk over the 3-D view, stretched to the window.
void composeCabDisplay(Kit& kit, ImageHandle compositionScreen, int windowWidth, int windowHeight);
