#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/kit.h"
#include "platform/mixer.h"

// The SDL audio device and the sounds loaded into it; SdlKit's sound operations forward here.
// Sounds are decoded whole at load and mixed by our own Mixer in SDL's audio callback; every
// control call holds the device lock, so the callback never sees a sound half-changed or freed.
class AudioDevice {
 public:
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  // Opens the default device; when that fails, SDL's dummy driver, so the game runs silent.
  // Called by SdlKit::start after SDL_Init; returns false only when no driver at all works.
  bool open();
  void close();

  // Without an open device nothing loads, so every later call on the slot does nothing.
  bool isOpen() const { return device_ != 0; }
  SoundHandle load(const std::string& filePath);
  int release(SoundHandle sound);
  PlayId play(SoundHandle sound, bool loop);
  bool isPlayRunning(SoundHandle sound, PlayId play);
  int stop(SoundHandle sound);
  int setVolume(SoundHandle sound, int volume);
  void commitVolumes();
  int setFrequency(SoundHandle sound, int frequency);
  int isPlaying(SoundHandle sound);
  std::optional<HeardSound> heard(SoundHandle sound);

 private:
  bool openOutput();
  static void fillBuffer(void* device, uint8_t* stream, int length);

  uint32_t device_ = 0;  // SDL_AudioDeviceID, 0 while closed
  std::unique_ptr<Mixer> mixer_;
};
