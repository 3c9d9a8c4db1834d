#include "window_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<uint8_t> readWindowPixels(int* width, int* height) {
  *width = *height = 0;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return {};
  SDL_GetWindowSize(window, width, height);
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, *width, *height,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(*width) * *height * 3);
  for (int y = 0; y < *height; ++y) {
    for (int x = 0; x < *width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      pixels.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
      pixels.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
      pixels.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
    }
  }
  XDestroyImage(image);
  return pixels;
}
