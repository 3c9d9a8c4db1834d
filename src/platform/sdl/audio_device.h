#pragma once

// The SDL audio device and the sounds loaded into it; SdlKit's sound operations forward here.
class AudioDevice {
 public:
  // Opens the default device; when that fails, SDL's dummy driver, so the game runs silent.
  // Called by SdlKit::start after SDL_Init; returns false only when no driver at all works.
  bool open();
  void close();
};
