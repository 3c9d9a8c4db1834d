#include "platform/sdl/picture_upload.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

unsigned makeTexture(int width, int height, const void* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return texture;
}

unsigned uploadSurface(SDL_Surface* surface, int* width, int* height) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return 0;
  int rowBytes = rgba->w * 4;
  std::vector<unsigned char> flipped(static_cast<size_t>(rowBytes) * rgba->h);
  const auto* source = static_cast<const unsigned char*>(rgba->pixels);
  for (int row = 0; row < rgba->h; ++row)
    std::memcpy(&flipped[static_cast<size_t>(rgba->h - 1 - row) * rowBytes],
                source + static_cast<size_t>(row) * rgba->pitch, rowBytes);
  *width = rgba->w;
  *height = rgba->h;
  unsigned texture = makeTexture(rgba->w, rgba->h, flipped.data());
  SDL_FreeSurface(rgba);
  return texture;
}
