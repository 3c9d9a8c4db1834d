#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/kit.h"
#include "platform/slot_pool.h"
#include "platform/sound_data.h"

// Serial number of one play of a sound; NoPlay when nothing was started.
using PlayId = uint64_t;
constexpr PlayId NoPlay = 0;

// How a sound is heard from now on: the gain its volume glides to and its playback rate.
struct HeardSound {
  float gain = 1;
  int frequency = 0;  // Hz
};

// Linear gain for a volume 0..255 (clamped): 255 is 0 dB, every 51 lower is 8 dB quieter, 0 is
// silence, so the volume steps sound evenly spaced.
float gainForVolume(int volume);

// The mix never goes past this sample peak: overlapping sounds are turned down, not clipped. It
// keeps 0.5 dB under the -1 dBTP the sounds are mastered for, for the peaks between samples.
constexpr float MixCeiling = 0.8414f;  // -1.5 dBFS

// Software mixer: every sound has three voices, each played from the sound's memory at the
// sound's playback frequency with linear interpolation, mixed into float stereo at the output
// rate. Not thread-safe: the owner serialises control calls with mix(). mix() never allocates
// and never frees sample data. Sounds live in a SlotPool, so a released handle never reaches a
// sound added later; a sound released while it plays is still heard to the end of those plays.
// Volumes asked for are heard only from the next commitVolumes(), so that a volume set twice in one
// game turn is heard at its last value alone, never at the first for a moment (the device may mix a
// block between the two calls).
class Mixer {
 public:
  static constexpr int VoicesPerSound = 3;

  explicit Mixer(int outputRate);

  // Returns the sound's handle, or NoHandle for an empty sound.
  SoundHandle add(std::shared_ptr<const SoundData> sound);
  // The handle is invalid at once and stays so, even when its slot is used again. Plays that run
  // once are still heard to their end, so that a sound played just before its scene lets go of
  // it is not cut off; looping plays fade out as after stop().
  int release(SoundHandle sound);
  // Starts the sound from its beginning on a free voice, or on its oldest voice when all play, at
  // the volume last asked for it.
  PlayId play(SoundHandle sound, bool loop);
  bool isPlayRunning(SoundHandle sound, PlayId play) const;
  // Silences every voice of the sound within a few milliseconds.
  int stop(SoundHandle sound);
  // Heard from the next commitVolumes(), or at once when the sound is played next.
  int setVolume(SoundHandle sound, int volume);
  // Every sound glides to the volume last asked for it.
  void commitVolumes();
  // Playback rate in Hz; the sound's own sample rate plays it at its natural pitch.
  int setFrequency(SoundHandle sound, int frequency);
  // 1 while any voice plays, 0 when none does, -1 for an invalid handle.
  int isPlaying(SoundHandle sound) const;
  // Nothing for an invalid handle.
  std::optional<HeardSound> heard(SoundHandle sound) const;

  // Overwrites out with frames of interleaved left/right samples. A frame whose sum would pass
  // MixCeiling is turned down to it at once, and the mix's gain comes back up over 50 ms; below
  // the ceiling with the gain back at 1 the sum is passed as it is.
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

  struct Sound {
    std::shared_ptr<const SoundData> data;
    int frequency = 0;
    float gain = 1;        // where the volume ramp stands
    float targetGain = 1;  // as last committed
    float askedGain = 1;   // as last asked
    std::array<Voice, VoicesPerSound> voices;

    bool isAudible() const;  // some voice plays or fades out
  };

  void addVoice(Voice& voice, const Sound& sound, float* out, int frames) const;
  void mixSound(Sound& sound, float* out, int frames);
  // Frees the released sounds whose plays have ended; mix() leaves that to the control calls.
  void freeEndedReleases();

  int outputRate_;
  float gainStepPerFrame_;  // volume changes glide so that they do not click
  int stopFadeFrames_;
  float limiterGain_ = 1;
  float limiterReleasePerFrame_;
  SlotPool<SoundHandle, Sound> sounds_;
  std::vector<Sound> released_;  // released while playing, mixed until their plays end
  PlayId lastPlay_ = NoPlay;
};
