#include "world/world_state.h"

void loadCommonTrackModels(CommonTrackModels& models, Kit& kit) {
  models.railModel = kit.loadModel("Assets\\Model\\Rail.mqo");
  models.wallLeftModel = kit.loadModel("Assets\\Model\\Rail_WallL.mqo");
  models.wallRightModel = kit.loadModel("Assets\\Model\\Rail_WallR.mqo");
  models.wallBothModel = kit.loadModel("Assets\\Model\\Rail_WallLR.mqo");
  models.poleModel = kit.loadModel("Assets\\Model\\Pole.mqo");
}
