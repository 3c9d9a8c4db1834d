#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/kit.h"

// The checks on a kit operation's arguments that need nothing of a kit's insides. Both kits call
// these, so that a game run headless meets the very refusals and limits it meets in the window.

// Model files beyond this are not models the game could draw in time.
constexpr uint64_t LargestModelFile = uint64_t{64} << 20;

// Model positions and rotations and the camera's place and angles must be finite.
bool isFinite(Vec3 v);
// Nearer than zero, no farther than the near distance, or not finite: refused.
bool isClipRange(float nearDistance, float farDistance);
bool isScreenSize(int width, int height);
bool isFont(const char* face, int size);
// The copied rectangle lies in the back buffer and is exactly the size of the image copied into.
bool copyFits(int x1, int y1, int x2, int y2, int imageWidth, int imageHeight, int backWidth,
              int backHeight);
// A draw area given with its corners in either order, clamped to a target of that size.
DrawArea clampedDrawArea(int x1, int y1, int x2, int y2, int targetWidth, int targetHeight);
int clampedVolume(int volume);  // 0..255
bool isFrequency(int frequency);

// The whole file, or nothing when it is missing, unreadable or larger than largestBytes.
std::optional<std::string> readWholeFile(const std::string& path, uint64_t largestBytes);
