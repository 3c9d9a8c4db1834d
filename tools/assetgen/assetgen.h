#pragma once

#include <string>

// Every writer puts its files under assetsDir, the folder named Assets beside the game, and
// returns false when a file cannot be written (after saying which on stderr).
bool writeFrontEndPictures(const std::string& assetsDir);
bool writeCabPictures(const std::string& assetsDir);
bool writeStationAndResultPictures(const std::string& assetsDir);
bool writeTrackModels(const std::string& assetsDir);
bool writeSceneryModels(const std::string& assetsDir);
bool writeSounds(const std::string& assetsDir);
