#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound_data.h"

// Serial number of one play of a sound; NoPlay when nothing was started.
using PlayId = uint64_t;
constexpr PlayId NoPlay = 0;

// Linear gain for a volume 0..255 (clamped): 255 is 0 dB, every 51 lower is 8 dB quieter, 0 is
// silence, so the volume steps sound evenly spaced.
float gainForVolume(int volume);

// Software mixer: every sound has three voices, each played from the sound's memory at the
// sound's playback frequency with linear interpolation, mixed into float stereo at the output
// rate. Not thread-safe: the owner serialises control calls with mix(). mix() never allocates
// and never frees sample data.
class Mixer {
 public:
  static constexpr int VoicesPerSound = 3;

  explicit Mixer(int outputRate);

  // Returns the sound's handle (never negative), or -1 for an empty sound.
  int32_t add(std::shared_ptr<const SoundData> sound);
  // The handle stays invalid afterwards, even when its slot is used again.
  int release(int32_t sound);
  // Starts the sound from its beginning on a free voice, or on its oldest voice when all play.
  PlayId play(int32_t sound, bool loop);
  bool isPlayRunning(int32_t sound, PlayId play) const;
  // Silences every voice of the sound within a few milliseconds.
  int stop(int32_t sound);
  int setVolume(int32_t sound, int volume);
  // Playback rate in Hz; the sound's own sample rate plays it at its natural pitch.
  int setFrequency(int32_t sound, int frequency);
  // 1 while any voice plays, 0 when none does, -1 for an invalid handle.
  int isPlaying(int32_t sound) const;

  // Overwrites out with frames of interleaved left/right samples, clamped to -1..1.
  void mix(float* out, int frames);

 private:
  enum class VoiceState { Idle, Fading, Playing };  // in the order play() takes voices

  struct Voice {
    VoiceState state = VoiceState::Idle;
    bool looping = false;
    double position = 0;  // in the sound's frames
    PlayId play = NoPlay;
    int fadeFramesLeft = 0;
  };

  struct Slot {
    std::shared_ptr<const SoundData> data;  // null while the slot is free
    uint16_t generation = 0;
    int frequency = 0;
    float gain = 1;  // where the volume ramp stands
    float targetGain = 1;
    std::array<Voice, VoicesPerSound> voices;
  };

  Slot* find(int32_t sound);
  const Slot* find(int32_t sound) const;
  void addVoice(Voice& voice, const Slot& slot, float* out, int frames) const;

  int outputRate_;
  float gainStepPerFrame_;  // volume changes glide so that they do not click
  int stopFadeFrames_;
  std::vector<Slot> slots_;
  PlayId lastPlay_ = NoPlay;
};
