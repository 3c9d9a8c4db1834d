#pragma once

#include <cstdint>
#include <vector>

// One mipmap level of an RGBA picture, rows packed tightly.
struct MipmapLevel {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// The next smaller level of an RGBA picture whose rows lie pitch bytes apart: half as wide and
// half as high (never under one pixel), each pixel the rounded mean of the two by two it covers,
// or of the two in line where a side is one pixel already. The pixels are expected premultiplied,
// so that a transparent pixel's colour does not bleed into its neighbours.
MipmapLevel halveLevel(const uint8_t* pixels, int width, int height, int pitch);
