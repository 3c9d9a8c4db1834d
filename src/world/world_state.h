#pragma once

#include "platform/kit.h"

// The five track models both courses share: loaded once at start-up and never drawn themselves,
// only their copies are.
struct CommonTrackModels {
  ModelHandle railModel = NoHandle;
  ModelHandle wallLeftModel = NoHandle;
  ModelHandle wallRightModel = NoHandle;
  ModelHandle wallBothModel = NoHandle;
  ModelHandle poleModel = NoHandle;
};

struct WorldState {
  CommonTrackModels common;
};

void loadCommonTrackModels(CommonTrackModels& models, Kit& kit);
