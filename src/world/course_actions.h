#pragma once

#include <cstdint>

#include "world/world_state.h"

class Kit;

// What the stream step does for main segment N from 200 on, before laying it: the main ring's
// model, course 2's side track, platforms, trees, poles, buildings and the stop marker.
void courseActions(WorldState& world, Kit& kit, int32_t course, int32_t segment);
