#include <SDL.h>

#include "platform/asset_path.h"
#include "platform/sdl/sdl_kit.h"

namespace {

// How often a blocking play looks at its sound and keeps the window's messages flowing.
constexpr Uint32 WaitPollMilliseconds = 4;

}  // namespace

SoundHandle SdlKit::loadSound(const char* path) {
  std::optional<std::string> filePath = resolveAssetPath(assetsParent_, path);
  if (!filePath) {
    loadReport_.fileNotLoaded(path, "not a path under Assets");
    return NoHandle;
  }
  // Without a device nothing is loaded, and that is no fault of the file.
  if (!audio_.isOpen()) return NoHandle;
  SoundHandle sound = audio_.load(*filePath);
  if (sound == NoHandle) loadReport_.fileNotLoaded(path, "missing, or not a sound it can play");
  return sound;
}

int SdlKit::releaseSound(SoundHandle sound) {
  return audio_.release(sound);
}

int SdlKit::playSound(SoundHandle sound, PlayMode mode) {
  PlayId play = audio_.play(sound, mode == PlayMode::Loop);
  if (play == NoPlay) return -1;
  if (mode == PlayMode::WaitUntilEnd) {
    while (audio_.isPlayRunning(sound, play)) {
      if (pumpMessages() != 0) break;
      SDL_Delay(WaitPollMilliseconds);
    }
  }
  return 0;
}

int SdlKit::stopSound(SoundHandle sound) {
  return audio_.stop(sound);
}

int SdlKit::setSoundVolume(SoundHandle sound, int volume) {
  return audio_.setVolume(sound, volume);
}

int SdlKit::setSoundFrequency(SoundHandle sound, int frequency) {
  return audio_.setFrequency(sound, frequency);
}

int SdlKit::isSoundPlaying(SoundHandle sound) {
  return audio_.isPlaying(sound);
}
