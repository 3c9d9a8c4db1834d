/*
 * Draws single quads with one small shader program per kind of fill. createSpriteRenderer builds
 * each program from a shared vertex shader and a fragment shader put together around that fill's
 * body, and looks up its uniform locations once. drawQuad then picks the program by the paint's
 * fill, sets blending and uniforms, and draws a four-vertex strip. It leaves the framebuffer,
 * viewport and scissor as the caller set them.
 */
#include "platform/sdl/sprite_renderer.h"

#include <epoxy/gl.h>

#include "platform/sdl/gl_program.h"

static_assert(sizeof(QuadCorner) == 4 * sizeof(float), "corners are uploaded as vec4s");

namespace {

// The corners come as uniforms rather than a vertex buffer: rewriting a buffer that a queued
// draw still reads makes a software rasteriser finish the whole frame first.
constexpr const char* VertexShaderSource = R"(#version 330 core
uniform vec4 corners[4];
uniform vec2 targetSize;
out vec2 coord;
void main() {
  vec4 corner = corners[gl_VertexID];
  coord = corner.zw;
  gl_Position = vec4(corner.x / targetSize.x * 2.0 - 1.0,
                     1.0 - corner.y / targetSize.y * 2.0, 0.0, 1.0);
}
)";

// Every fill writes premultiplied colour, so that drawing into a transparent screen leaves
// alpha that composes correctly when the screen itself is drawn later. Indexed by QuadFill.
constexpr const char* FillBodies[QuadFillCount] = {
    "result = colour;",
    "result = vec4(texture(picture, coord).rgb, 1.0);",
    "result = vec4(texture(picture, coord).rgb, 1.0) * opacity;",
    "result = texture(picture, coord) * opacity;",
    "vec4 t = texture(picture, coord); result = vec4(t.rgb * t.a, t.a) * opacity;",
    "float cover = clamp(lineShape.x + 0.5 - abs(coord.x), 0.0, 1.0)"
    " * clamp(coord.y + 0.5, 0.0, 1.0) * clamp(lineShape.y - coord.y + 0.5, 0.0, 1.0);"
    " result = colour * cover;",
};

// Ends inside main: makeProgram adds a fill body and the closing brace.
constexpr const char* FragmentShaderHead = R"(#version 330 core
in vec2 coord;
uniform sampler2D picture;
uniform vec4 colour;
uniform float opacity;
uniform vec2 lineShape;
out vec4 result;
void main() {
)";

// On failure the reason goes into error, which must not be null. A uniform that a fill's body does
// not use has location -1.
bool makeProgram(const char* fillBody, SpriteProgram& made, std::string* error) {
  made.program = linkShaderProgram(VertexShaderSource,
                                   std::string(FragmentShaderHead) + fillBody + "\n}\n", error);
  if (made.program == 0) {
    *error = "2-D " + *error;
    return false;
  }
  made.cornersLocation = glGetUniformLocation(made.program, "corners");
  made.targetSizeLocation = glGetUniformLocation(made.program, "targetSize");
  made.colourLocation = glGetUniformLocation(made.program, "colour");
  made.opacityLocation = glGetUniformLocation(made.program, "opacity");
  made.lineShapeLocation = glGetUniformLocation(made.program, "lineShape");
  // glUniform1i acts on the program in use. The sampler's unit is kept in the program, so setting
  // it to 0 once is enough.
  glUseProgram(made.program);
  glUniform1i(glGetUniformLocation(made.program, "picture"), 0);
  return true;
}

}  // namespace

// Needs a current GL context. If one program fails, those already made are deleted and the
// renderer is back to its empty state.
bool createSpriteRenderer(SpriteRenderer& renderer, std::string* error) {
  for (int fill = 0; fill < QuadFillCount; ++fill) {
    if (!makeProgram(FillBodies[fill], renderer.programs[fill], error)) {
      destroySpriteRenderer(renderer);
      return false;
    }
  }
  // Core profile draws need a vertex array object even when no attribute is read.
  glGenVertexArrays(1, &renderer.vertexArray);
  return true;
}

void destroySpriteRenderer(SpriteRenderer& renderer) {
  if (renderer.vertexArray != 0) glDeleteVertexArrays(1, &renderer.vertexArray);
  for (SpriteProgram& program : renderer.programs)
    if (program.program != 0) glDeleteProgram(program.program);
  // Zeroed names make a second call harmless.
  renderer = SpriteRenderer{};
}

void drawQuad(const SpriteRenderer& renderer, int targetWidth, int targetHeight,
              const QuadCorner (&corners)[4], const QuadPaint& paint) {
  const SpriteProgram& program = renderer.programs[static_cast<int>(paint.fill)];
  glUseProgram(program.program);
  glBindVertexArray(renderer.vertexArray);
  glDisable(GL_DEPTH_TEST);
  // Mirrored corners reverse the strip's winding, and culling could drop such a quad.
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (paint.blend) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The source is already multiplied by its alpha, hence GL_ONE: half-opaque red (0.5, 0, 0,
    // 0.5) over opaque white gives (1, 0.5, 0.5, 1).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  // The vertex shader divides by this size and flips y: in a 640 by 480 target, pixel (320, 0)
  // lands at (0, 1), the middle of the top edge.
  glUniform2f(program.targetSizeLocation, static_cast<float>(targetWidth),
              static_cast<float>(targetHeight));
  switch (paint.fill) {
    case QuadFill::Colour:
    case QuadFill::Line:
      glUniform4f(program.colourLocation, paint.red * paint.opacity, paint.green * paint.opacity,
                  paint.blue * paint.opacity, paint.opacity);
      // With a half width of 2, cover is 1 up to 1.5 pixels from the centre line, 0.5 at 2 and 0
      // from 2.5, so the quad must reach half a pixel past the line for the whole fade to show.
      if (paint.fill == QuadFill::Line)
        glUniform2f(program.lineShapeLocation, paint.lineHalfWidth, paint.lineLength);
      break;
    case QuadFill::Opaque:
    case QuadFill::OpaqueFaded:
    case QuadFill::Premultiplied:
    case QuadFill::Straight:
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, paint.texture);
      // The Opaque fill has no opacity in its body, so its location is -1 and the paint's opacity
      // has no effect.
      if (program.opacityLocation >= 0) glUniform1f(program.opacityLocation, paint.opacity);
      break;
  }
  // Reads all four corners as 16 floats in a row, which relies on QuadCorner having no padding.
  glUniform4fv(program.cornersLocation, 4, &corners[0].x);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
