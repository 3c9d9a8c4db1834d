#pragma once

#include <optional>
#include <string>

// The path inside Assets ("Image/Title.png") of a game path such as "Assets\Image\Title.png",
// written with either separator. Paths that are empty, absolute, under another folder than Assets
// or that climb out with ".." are refused.
std::optional<std::string> pathInsideAssets(const char* path);

// Turns a game path into a file path under assetsParent (the folder that holds Assets); refuses
// what pathInsideAssets refuses.
std::optional<std::string> resolveAssetPath(const std::string& assetsParent, const char* path);

// Where a program finds the folder that holds Assets: beside itself, as in the build tree, or in
// share/games/velmarod beside its own folder, as in an install (the program in games/ or bin/).
struct ProgramPlace {
  std::string assetsParent;
  bool installed = false;  // the assets were found where an install puts them
};
ProgramPlace programPlaceFor(const std::string& programFolder);
