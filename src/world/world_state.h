/*
 * Declares the loader for the shared models that track pieces and poles are copied from.
 */
#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "state/world_records.h"

void loadCommonTrackModels(CommonTrackModels& models, Kit& kit);
