/*
 * Reads a window's pixels back from the X server, either copied out as RGB bytes or folded into
 * one digest, and disturbs a window from a second X connection. The free functions find the window
 * through SDL's current GL context, so they must run on the thread where that context is current.
 * OutsideView needs only a window id, which holds across the server's connections; it closes its
 * connection but leaves the window to its owner. Both copying readers end in one conversion that
 * also frees the image.
 */
#include "window_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The current GL window's picture as the X server holds it; null when there is no such window.
XImage* readWindowImage(int* width, int* height) {
  *width = *height = 0;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the version filled in beforehand, and the subsystem must be X11
  // before the x11 member of its union may be read.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return nullptr;
  SDL_GetWindowSize(window, width, height);
  return XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, *width, *height, AllPlanes,
                   ZPixmap);
}

// The image's pixels as RGB, rows top first; the image is freed.
std::vector<uint8_t> rgbPixels(XImage* image, int width, int height) {
  if (image == nullptr) return {};
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The shifts expect eight bits a channel with red highest: pixel 0x336699 gives the bytes
      // 0x33, 0x66, 0x99.
      const unsigned long pixel = XGetPixel(image, x, y);
      pixels.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
      pixels.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
      pixels.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
    }
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace

std::vector<uint8_t> readWindowPixels(int* width, int* height) {
  XImage* image = readWindowImage(width, height);
  return rgbPixels(image, *width, *height);
}

uint64_t windowPixelsDigest(int* width, int* height) {
  XImage* image = readWindowImage(width, height);
  if (image == nullptr) return 0;
  constexpr uint64_t Prime = 0x100000001b3;
  uint64_t digest = 0xcbf29ce484222325;
  // Masking with these bits keeps padding out of the digest: with masks that join to 0xffffff,
  // 0x00336699 and 0xff336699 count as the same pixel.
  const unsigned long colourBits = image->red_mask | image->green_mask | image->blue_mask;
  // A 24-bit display keeps each pixel in a 32-bit word of the server's byte order, whose spare
  // byte means nothing; those rows are read whole. Any other layout goes pixel by pixel.
  const bool wholeWords = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < *height; ++y) {
    // Rows are stepped by bytes_per_line, not by width, because a row may end in padding.
    const auto* row = reinterpret_cast<const uint8_t*>(image->data) +
                      static_cast<size_t>(y) * image->bytes_per_line;
    for (int x = 0; x < *width; ++x) {
      uint32_t pixel = 0;
      if (wholeWords)
        pixel = row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16 |
                static_cast<uint32_t>(row[x * 4 + 3]) << 24;
      else
        pixel = static_cast<uint32_t>(XGetPixel(image, x, y));
      // A whole pixel at a time rather than a byte: a quarter of the multiplications, which
      // matters at a digest every turn.
      digest ^= pixel & static_cast<uint32_t>(colourBits);
      digest *= Prime;
    }
  }
  XDestroyImage(image);
  return digest;
}

unsigned long currentWindowId() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return 0;
  return info.info.x11.window;
}

// A failed open leaves display_ null, which each method and the destructor check for.
OutsideView::OutsideView(unsigned long window) : display_(XOpenDisplay(nullptr)), window_(window) {}

OutsideView::~OutsideView() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

std::vector<uint8_t> OutsideView::pixels(int* width, int* height) {
  *width = *height = 0;
  auto* display = static_cast<Display*>(display_);
  XWindowAttributes attributes;
  // XGetImage on a window that is not viewable raises an X error, which by default ends the
  // process, so the map state is checked first.
  if (display == nullptr || !XGetWindowAttributes(display, window_, &attributes) ||
      attributes.map_state != IsViewable)
    return {};
  *width = attributes.width;
  *height = attributes.height;
  return rgbPixels(XGetImage(display, window_, 0, 0, *width, *height, AllPlanes, ZPixmap), *width,
                   *height);
}

void OutsideView::unmapAndMap() {
  auto* display = static_cast<Display*>(display_);
  if (display == nullptr) return;
  XUnmapWindow(display, window_);
  // XSync waits until the server has handled the unmapping; False keeps queued events.
  XSync(display, False);
  XMapWindow(display, window_);
  XSync(display, False);
}

void OutsideView::coverAndUncover() {
  auto* display = static_cast<Display*>(display_);
  if (display == nullptr) return;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window_, &attributes)) return;
  const Window root = DefaultRootWindow(display);
  int x = 0, y = 0;
  Window child = 0;
  // The cover is a child of the root, so the window's corner is needed in root coordinates.
  XTranslateCoordinates(display, window_, root, 0, 0, &x, &y, &child);
  XSetWindowAttributes cover;
  // Override-redirect keeps the window manager from moving or framing the cover, so it lies
  // exactly over the window.
  cover.override_redirect = True;
  cover.background_pixel = WhitePixel(display, DefaultScreen(display));
  const Window over =
      XCreateWindow(display, root, x, y, attributes.width, attributes.height, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &cover);
  XMapRaised(display, over);
  XSync(display, False);
  XDestroyWindow(display, over);
  XSync(display, False);
}
