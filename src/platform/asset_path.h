#pragma once

#include <optional>
#include <string>

// Turns a game path such as "Assets\Image\Title.png" into a file path under assetsParent (the
// folder that holds Assets). Paths that are absolute or climb out with ".." are refused.
std::optional<std::string> resolveAssetPath(const std::string& assetsParent, const char* path);
