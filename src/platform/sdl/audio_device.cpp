/*
 * Opens an SDL output and passes control calls to a mixer that SDL's callback drains on its own
 * thread. Opening tries the normal driver, then the dummy one, and both routes end in openOutput,
 * which creates the mixer at the rate the device really got. The device id doubles as the open
 * flag: while it is 0 the control calls return their failure value without touching the mixer,
 * which exists only between open and close.
 */
#include "platform/sdl/audio_device.h"

#include <SDL.h>

namespace {

constexpr int WantedRate = 48000;
constexpr int WantedBufferFrames = 1024;

// Holds the device lock for one control call.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

AudioDevice::~AudioDevice() {
  close();
}

// Runs with the device lock already held by SDL, which is why it takes no DeviceLock of its own.
void AudioDevice::fillBuffer(void* device, uint8_t* stream, int length) {
  auto* self = static_cast<AudioDevice*>(device);
  // SDL counts bytes, the mixer stereo frames of two floats: 8192 bytes / 8 = 1024 frames.
  self->mixer_->mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

bool AudioDevice::openOutput() {
  SDL_AudioSpec wanted{};
  wanted.freq = WantedRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = WantedBufferFrames;
  wanted.callback = fillBuffer;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // Only rate and buffer size may differ from the request; SDL converts format and channels
  // itself, so fillBuffer can rely on stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) return false;
  // The device starts paused, so the callback cannot run before the mixer exists.
  mixer_ = std::make_unique<Mixer>(obtained.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool AudioDevice::open() {
  if (device_ != 0) return true;
  bool driverReady = SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driverReady && openOutput()) return true;
  // No sound card, or SDL_AUDIODRIVER names a driver that is not there: run silent.
  SDL_AudioQuit();
  // SDL_AudioInit does not mark the audio subsystem as initialised, which is how close() tells
  // this driver from one the subsystem started.
  if (SDL_AudioInit("dummy") != 0) return false;
  return openOutput();
}

void AudioDevice::close() {
  if (device_ == 0) return;
  // Closing first ends the callback; resetting the mixer before that would leave it reading freed
  // memory.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  mixer_.reset();
  // The dummy driver started without the audio subsystem (unknown driver named) is ours to stop.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) SDL_AudioQuit();
}

SoundHandle AudioDevice::load(const std::string& filePath) {
  if (device_ == 0) return NoHandle;
  // Reading and decoding happen before the lock is taken, so a slow file does not hold up the
  // callback.
  std::optional<SoundData> sound = loadSoundFile(filePath);
  if (!sound) return NoHandle;
  auto shared = std::make_shared<const SoundData>(std::move(*sound));
  DeviceLock lock(device_);
  return mixer_->add(std::move(shared));
}

int AudioDevice::release(SoundHandle sound) {
  if (device_ == 0) return -1;
  DeviceLock lock(device_);
  return mixer_->release(sound);
}

PlayId AudioDevice::play(SoundHandle sound, bool loop) {
  if (device_ == 0) return NoPlay;
  DeviceLock lock(device_);
  return mixer_->play(sound, loop);
}

bool AudioDevice::isPlayRunning(SoundHandle sound, PlayId play) {
  if (device_ == 0) return false;
  DeviceLock lock(device_);
  return mixer_->isPlayRunning(sound, play);
}

int AudioDevice::stop(SoundHandle sound) {
  if (device_ == 0) return -1;
  DeviceLock lock(device_);
  return mixer_->stop(sound);
}

int AudioDevice::setVolume(SoundHandle sound, int volume) {
  if (device_ == 0) return -1;
  DeviceLock lock(device_);
  return mixer_->setVolume(sound, volume);
}

void AudioDevice::commitVolumes() {
  if (device_ == 0) return;
  DeviceLock lock(device_);
  mixer_->commitVolumes();
}

int AudioDevice::setFrequency(SoundHandle sound, int frequency) {
  if (device_ == 0) return -1;
  DeviceLock lock(device_);
  return mixer_->setFrequency(sound, frequency);
}

std::optional<HeardSound> AudioDevice::heard(SoundHandle sound) {
  if (device_ == 0) return std::nullopt;
  DeviceLock lock(device_);
  return mixer_->heard(sound);
}

int AudioDevice::isPlaying(SoundHandle sound) {
  if (device_ == 0) return -1;
  DeviceLock lock(device_);
  return mixer_->isPlaying(sound);
}
