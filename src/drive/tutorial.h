#pragma once

#include <cstdint>

#include "drive/train.h"
#include "platform/kit.h"

struct GameState;
struct CourseResources;

// The tutorial run: course 1 with a message panel over the cab that the clock moves on while the
// train waits and the driver's own actions move on after the departure. Its stop at the marker
// ends the run with three closing messages over the picture of the stop, and then the splash.

// The step that the driver's handles and the train's speed and place lead to from step: each
// step's lesson that is already learnt passes on at once, so several can pass together.
int32_t advanceTutorialStep(int32_t step, const TrainState& train);

// The background and the step's lines into the composition screen; a step without lines shows
// the background alone.
void drawTutorialMessage(Kit& kit, ImageHandle compositionScreen, ImageHandle sheet, int32_t step);

// Once a running frame, right after the desk is drawn: the panel of steps 1..10, then the step
// moves on by what this frame holds, so a new message shows from the next frame on.
void guideTutorial(Kit& kit, ImageHandle compositionScreen, const CourseResources& course,
                   const TrainState& train, int32_t& step);

// One frame of the closing sequence: the kept picture with the closing messages over it, then the
// splash screen. Input does nothing here.
void runTutorialEnd(GameState& game, Kit& kit);
