/*
 * Turns pixels in memory into GL textures, flipping surfaces so that their bottom row comes first.
 * Both functions change GL state: the new texture stays bound, and the row length is set only
 * around the upload.
 */
#include "platform/sdl/picture_upload.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

unsigned makeTexture(int width, int height, const void* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // With an unpack buffer bound, GL would take pixels as an offset into that buffer instead of an
  // address.
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return texture;
}

unsigned uploadSurface(SDL_Surface* surface, int* width, int* height) {
  // A picture as large as the window is several megabytes: converted only when it is not RGBA
  // already, and its rows turned in place rather than copied.
  SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  // The outputs are not written on this path.
  if (rgba == nullptr) return 0;
  auto* pixels = static_cast<unsigned char*>(rgba->pixels);
  const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  for (int top = 0, bottom = rgba->h - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels + static_cast<size_t>(top) * rgba->pitch,
                     pixels + static_cast<size_t>(top) * rgba->pitch + rowBytes,
                     pixels + static_cast<size_t>(bottom) * rgba->pitch);
  *width = rgba->w;
  *height = rgba->h;
  // GL counts the row length in pixels, so the pitch in bytes is divided by 4. It goes back to 0
  // afterwards, or later uploads of tightly packed rows would be read with this stride.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  unsigned texture = makeTexture(rgba->w, rgba->h, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (rgba != surface) SDL_FreeSurface(rgba);
  return texture;
}
