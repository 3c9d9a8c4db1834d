#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>

// Pixel read-back for tests of the SDL kit's drawing.
struct Pixel {
  int red, green, blue;
  int alpha = 255;
};

constexpr Pixel Black{0, 0, 0};
constexpr Pixel Red{255, 0, 0};
constexpr Pixel Green{0, 255, 0};
constexpr Pixel Blue{0, 0, 255};
constexpr Pixel White{255, 255, 255};

// Reads one pixel of the bound draw target, (x, y) counted from its top-left corner.
inline Pixel readPixel(int x, int y, int targetHeight) {
  std::array<unsigned char, 4> rgba{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, targetHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return Pixel{rgba[0], rgba[1], rgba[2], rgba[3]};
}

inline void expectPixel(Pixel actual, Pixel expected, int tolerance, const char* where) {
  EXPECT_NEAR(actual.red, expected.red, tolerance) << where;
  EXPECT_NEAR(actual.green, expected.green, tolerance) << where;
  EXPECT_NEAR(actual.blue, expected.blue, tolerance) << where;
}
