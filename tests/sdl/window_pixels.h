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

// The X window of the current GL window; 0 when there is no such window.
unsigned long currentWindowId();

// The window as another program on the player's screen sees and handles it, on a display
// connection of its own, so that a thread of the test may use it while the kit waits in another.
class OutsideView {
 public:
  explicit OutsideView(unsigned long window);
  ~OutsideView();
  OutsideView(const OutsideView&) = delete;
  OutsideView& operator=(const OutsideView&) = delete;

  // As readWindowPixels; empty when the window cannot be read.
  std::vector<uint8_t> pixels(int* width, int* height);
  // Takes the window's picture away: unmaps and maps it again.
  void unmapAndMap();
  // Lays a white window over it and takes that away again.
  void coverAndUncover();

 private:
  void* display_;  // an X Display
  unsigned long window_;
};
