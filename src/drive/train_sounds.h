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

// What the train's sounds remember from frame to frame.
struct TrainSoundState {
  // The latest rail-joint click and its volume, kept until it has played out. The click is held
  // by its own handle: once its slot holds another sound, as on the result screen, nothing is.
  SoundHandle click = NoHandle;
  int32_t clickVolume = 0;
};

// The course's eleven sounds into their slots, in slot order; a file that fails leaves its slot
// empty.
void loadCourseSounds(GameState& game, Kit& kit);
// The squeal, then the inverter, looping silently from their beginning for the whole course.
void startSilentLoops(const GameState& game, Kit& kit);
// Once a running frame, after the brake gauge: the inverter's pitch, then both loops' volumes.
void controlTrainSoundLoops(const GameState& game, Kit& kit);
// In a paused frame: both loops keep running, silent.
void muteTrainSoundLoops(const GameState& game, Kit& kit);
// When the train has stopped for good: the squeal, then the inverter.
void stopTrainSoundLoops(const GameState& game, Kit& kit);
// In every frame of the scene, after the loop has set every slot to the full volume: a joint
// click still playing goes on at the volume it was played at, as long as its slot still holds it.
void holdClickVolume(const GameState& game, Kit& kit);

// Starts the slot's sound once from its beginning, in the background, at the slot's volume. An
// empty slot does nothing.
void playTrainSound(const GameState& game, Kit& kit, TrainSound sound);

// After a stream step: announcement A or B by the distance before the step, then the rail-joint
// clicks by the distance after it.
void playStreamSounds(GameState& game, Kit& kit, int32_t distanceBefore);
