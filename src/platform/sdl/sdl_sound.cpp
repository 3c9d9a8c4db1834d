#include "platform/sdl/sdl_kit.h"

SoundHandle SdlKit::loadSound(const char*) {
  return NoHandle;
}
int SdlKit::releaseSound(SoundHandle) {
  return -1;
}
int SdlKit::playSound(SoundHandle, PlayMode) {
  return -1;
}
int SdlKit::stopSound(SoundHandle) {
  return -1;
}
int SdlKit::setSoundVolume(SoundHandle, int) {
  return -1;
}
int SdlKit::setSoundFrequency(SoundHandle, int) {
  return -1;
}
int SdlKit::isSoundPlaying(SoundHandle) {
  return 0;
}
