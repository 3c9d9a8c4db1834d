#pragma once

#include <array>
#include <string>

// How a quad's pixels are made. Each has its own small shader: on a software rasteriser a
// shader without branches fills several times faster.
enum class QuadFill {
  Colour,         // a flat colour
  Opaque,         // a texture, its alpha ignored
  OpaqueFaded,    // a texture, its alpha ignored, times the opacity
  Premultiplied,  // a texture holding premultiplied colour (a screen), times the opacity
  Straight,       // a texture holding straight alpha (a loaded picture), times the opacity
  Line,           // a flat colour fading out at the edges of a line
};
constexpr int QuadFillCount = 6;

struct SpriteProgram {
  unsigned program = 0;
  int cornersLocation = -1;
  int targetSizeLocation = -1;
  int colourLocation = -1;
  int opacityLocation = -1;
  int lineShapeLocation = -1;
};

// The GL side of the kit's 2-D drawing: one quad drawn in the pixel coordinates of the bound
// framebuffer (origin top-left). Every draw sets all the GL state it needs, because the model
// renderer changes program, depth test, culling and blending freely.
struct SpriteRenderer {
  std::array<SpriteProgram, QuadFillCount> programs;
  unsigned vertexArray = 0;
};

// One corner of a quad, laid out as the shader's vec4: a pixel position and a texture coordinate
// (for lines: the distance across and along the line in pixels).
struct QuadCorner {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
};

struct QuadPaint {
  QuadFill fill = QuadFill::Colour;
  unsigned texture = 0;
  float red = 0;
  float green = 0;
  float blue = 0;
  float opacity = 1;
  bool blend = false;  // premultiplied "over" blending
  float lineHalfWidth = 0;
  float lineLength = 0;
};

// Writes a one-line reason into error when the GL objects cannot be made.
bool createSpriteRenderer(SpriteRenderer& renderer, std::string* error);
void destroySpriteRenderer(SpriteRenderer& renderer);
// Corners in strip order: top-left, top-right, bottom-left, bottom-right.
void drawQuad(const SpriteRenderer& renderer, int targetWidth, int targetHeight,
              const QuadCorner (&corners)[4], const QuadPaint& paint);
