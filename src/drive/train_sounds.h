#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "state/driving_records.h"
#include "state/driving_slots.h"
#include "state/save_data.h"

struct GameState;

// The course's eleven sounds into their slots, in slot order, then the three loops of our own;
// a file that fails leaves its slot empty.
void loadCourseSounds(GameState& game, Kit& kit);
// The squeal, the inverter, then our own loops, looping silently from their beginning for the
// whole course.
void startSilentLoops(const GameState& game, Kit& kit);
// Once a running frame, after the brake gauge: the inverter's pitch, then both loops' volumes.
void controlTrainSoundLoops(Kit& kit, const CourseResources& course, const SaveData& settings,
                            const TrainState& train, const BrakeGauge& gauge);
// Once a running frame, after the squeal and the inverter: the rolling noise by the speed and the
// emergency brake's grind; the cab's ambience keeps the master volume the loop gives every slot.
void controlRunningLoops(Kit& kit, const CourseResources& course, const SaveData& settings,
                         const TrainState& train);
// In a paused frame: every loop keeps running, silent.
void muteTrainSoundLoops(const GameState& game, Kit& kit);
// When the train has stopped for good: the squeal, the inverter, then our own loops.
void stopTrainSoundLoops(const GameState& game, Kit& kit);
// In every frame of the scene, after the loop has set every slot to the full volume: a joint
// click still playing goes on at the volume it was played at, as long as its slot still holds it.
void holdClickVolume(const GameState& game, Kit& kit);

// Starts the slot's sound once from its beginning, in the background, at the slot's volume. An
// empty slot does nothing.
void playTrainSound(Kit& kit, const CourseResources& course, TrainSound sound);

// After a stream step: announcement A or B by the distance before the step, then the rail-joint
// clicks by the distance after it.
void playStreamSounds(Kit& kit, const CourseResources& course, const SaveData& settings,
                      DrivingState& driving, int32_t distanceBefore);
