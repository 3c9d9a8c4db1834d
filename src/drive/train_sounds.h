#pragma once

#include <cstdint>

#include "platform/kit.h"

struct GameState;

// The driving scene's use of the scene sound slots, in load order.
enum class TrainSound {
  Door = 0,
  Flange = 1,  // rail-joint click
  BrakeDecompress = 2,
  BrakeStop = 3,  // loop: the squeal of a brake stop
  Notch = 4,
  Inverter = 5,  // loop: the traction inverter
  Announcement0 = 6,
  AnnouncementA = 7,
  AnnouncementB = 8,
  Buzzer = 9,
  FirstStation = 10,
};

// Starts the slot's sound once from its beginning, in the background, at the slot's volume. An
// empty slot does nothing.
void playTrainSound(const GameState& game, Kit& kit, TrainSound sound);

// After a stream step: announcement A or B by the distance before the step, then the rail-joint
// clicks by the distance after it.
void playStreamSounds(const GameState& game, Kit& kit, int32_t distanceBefore);
