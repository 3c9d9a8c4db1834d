#pragma once

#include <string>

#include "layouts/asset_manifest.h"

// Every writer puts its files under assetsDir, the folder named Assets beside the game, and
// returns false when a file cannot be written (after saying which on stderr).
bool writeFrontEndPictures(const std::string& assetsDir);
bool writeCabPictures(const std::string& assetsDir);
bool writeStationAndResultPictures(const std::string& assetsDir);
bool writeTrackModels(const std::string& assetsDir);
bool writeSceneryModels(const std::string& assetsDir);
// The sky picture behind the world and the band of hills that fades into its haze.
bool writeSkyAndHills(const std::string& assetsDir);
bool writeSounds(const std::string& assetsDir);

// Where a file of the game's manifest goes under assetsDir.
inline std::string assetFilePath(const std::string& assetsDir, const AssetFile& file) {
  return assetsDir + "/" + assetsRelativePath(file);
}

// The installed game's desktop icons, as hicolor/NxN/apps/DesktopIconName.png under iconsDir:
// kept out of the Assets tree, which holds only what the game loads.
bool writeDesktopIcons(const std::string& iconsDir);
constexpr const char* DesktopIconName = VELMAROD_APP_ID;
