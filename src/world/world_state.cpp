/*
 * Loads the four track models and the pole that the world build copies for its segments and pole
 * records.
 */
#include "world/world_state.h"

#include "layouts/asset_manifest.h"

// Plain assignment overwrites any handles already in models, so pass a set that holds none.
void loadCommonTrackModels(CommonTrackModels& models, Kit& kit) {
  models.railModel = kit.loadModel(Asset::Rail.path);
  models.wallLeftModel = kit.loadModel(Asset::RailWallLeft.path);
  models.wallRightModel = kit.loadModel(Asset::RailWallRight.path);
  models.wallBothModel = kit.loadModel(Asset::RailWallBoth.path);
  models.poleModel = kit.loadModel(Asset::Pole.path);
}
