#pragma once

#include <SDL.h>

// An RGBA8 texture of the given size, clamped at the edges, sampled nearest; pixels (rows bottom
// first, as far apart as GL_UNPACK_ROW_LENGTH says) may be null. Returns the GL texture name.
unsigned makeTexture(int width, int height, const void* pixels);

// Uploads a surface of any format as a texture with its rows bottom first, the way framebuffers
// hold them. An RGBA surface is left with its rows turned: it is meant to be freed next. Returns
// 0 when the surface cannot be converted.
unsigned uploadSurface(SDL_Surface* surface, int* width, int* height);
