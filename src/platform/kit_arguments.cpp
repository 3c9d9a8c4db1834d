/*
 * Accepts or refuses values meant for kit operations, brings draw areas and volumes into range
 * rather than refusing them, and reads a file whole under a size limit.
 */
#include "platform/kit_arguments.h"

#include <algorithm>
#include <cmath>
#include <fstream>

bool isFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// NaN fails both comparisons and so is refused; a finite far distance beyond the near one means
// the near one is finite too.
bool isClipRange(float nearDistance, float farDistance) {
  return nearDistance > 0 && farDistance > nearDistance && std::isfinite(farDistance);
}

bool isScreenSize(int width, int height) {
  return width > 0 && height > 0;
}

bool isFont(const char* face, int size) {
  return face != nullptr && size > 0;
}

bool copyFits(int x1, int y1, int x2, int y2, int imageWidth, int imageHeight, int backWidth,
              int backHeight) {
  return x2 - x1 == imageWidth && y2 - y1 == imageHeight && x1 >= 0 && y1 >= 0 && x2 <= backWidth &&
         y2 <= backHeight;
}

// On a 640 by 480 target, (700, 10)-(-20, 50) becomes (0, 10)-(640, 50); an area wholly outside
// collapses to an empty one.
DrawArea clampedDrawArea(int x1, int y1, int x2, int y2, int targetWidth, int targetHeight) {
  return {
      std::clamp(std::min(x1, x2), 0, targetWidth), std::clamp(std::min(y1, y2), 0, targetHeight),
      std::clamp(std::max(x1, x2), 0, targetWidth), std::clamp(std::max(y1, y2), 0, targetHeight)};
}

int clampedVolume(int volume) {
  return std::clamp(volume, 0, 255);
}

bool isFrequency(int frequency) {
  return frequency > 0;
}

std::optional<std::string> readWholeFile(const std::string& path, uint64_t largestBytes) {
  // Opening at the end makes tellg give the size, so an oversized file is refused before memory is
  // taken for it. An empty file yields an empty string, not nullopt.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  const std::streamoff size = file.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > largestBytes) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  file.seekg(0);
  if (!file.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}
