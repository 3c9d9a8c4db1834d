#pragma once

#include <cstdint>
#include <vector>

// The pixels the X server shows in the current GL window, RGB, rows top first: what the last
// picture presented left there, read from outside GL as a player's screen would show it. Empty
// when there is no such window. Kept apart from the kit's headers, whose names X11's clash with.
std::vector<uint8_t> readWindowPixels(int* width, int* height);

// A 64-bit FNV-1a digest of the same pixels, taken a pixel at a time and read without copying
// them out: equal pictures give equal digests. 0 when there is no such window.
uint64_t windowPixelsDigest(int* width, int* height);
