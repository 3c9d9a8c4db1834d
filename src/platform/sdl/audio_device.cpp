#include "platform/sdl/audio_device.h"

bool AudioDevice::open() {
  return true;
}
void AudioDevice::close() {}
