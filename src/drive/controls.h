#pragma once

#include "state/game_state.h"

class Kit;

// Once a running frame, after the world is drawn and before the desk is laid over it: the arrow
// keys and pad directions step the notches (release, apply, power off, power on), a change of the
// notch sum counts and clicks, then the lever sets the notches from the stick in lever mode.
void readNotchInput(Kit& kit, const CourseResources& course, ControlType controlType,
                    InputState& input, DrivingState& driving);

// More than 10 m past the stop marker the train is held in the emergency notch with power off.
void applyOverrunBrake(TrainState& train);

// Pad 1's dead zone in lever mode: none while driving, the front end's everywhere else.
constexpr double DrivingDeadZone = 0.0;
constexpr double FrontEndDeadZone = 0.35;
void setLeverDeadZone(const GameState& game, Kit& kit, double fraction);
