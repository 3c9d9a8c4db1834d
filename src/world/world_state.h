#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "state/world_records.h"

void loadCommonTrackModels(CommonTrackModels& models, Kit& kit);

// The release step frees the course's models by index, interleaved with the scene's pictures and
// sounds; each call frees what one group of tables holds at index k and empties those slots.
// The two 200-slot rings.
void releaseTrackRingModels(WorldState& world, Kit& kit, int k);
// The arrival platforms (k < 2) and the backgrounds (k < 3).
void releaseSmallCourseModels(WorldState& world, Kit& kit, int k);
// The two platform rings and scenery record k (k < 100).
void releasePlatformAndSceneryModels(WorldState& world, Kit& kit, int k);
// The floor and the departure platform, after the tables.
void releaseSingleCourseModels(WorldState& world, Kit& kit);
