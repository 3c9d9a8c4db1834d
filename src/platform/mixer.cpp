/*
 * Mixes the voices of the loaded sounds into interleaved stereo floats, smoothing volume changes,
 * stops and peaks. Calls such as play, stop and setVolume only change voice states and gains to
 * aim for; the next mix turns them into samples, resampling each voice, ramping its sound's gain
 * and limiting the sum. A volume goes from askedGain to targetGain through commitVolumes or a
 * play, and from there into gain frame by frame. A sound released while audible moves to released_
 * and is mixed until its voices go idle.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/kit_arguments.h"

namespace {

constexpr float VolumeRangeDecibels = 40;
constexpr int VolumeRampMilliseconds = 5;
constexpr int StopFadeMilliseconds = 3;
constexpr int LimiterReleaseMilliseconds = 50;

float rampedGain(float from, float to, int frames, float stepPerFrame) {
  float travel = stepPerFrame * frames;
  return from < to ? std::min(to, from + travel) : std::max(to, from - travel);
}

}  // namespace

// Equal volume steps are equal decibel steps: 255 gives 0 dB, a gain of 1, and 128 about -19.9 dB,
// a gain of 0.1. Zero is handled apart because the curve would end at -40 dB, which is not
// silence.
float gainForVolume(int volume) {
  volume = clampedVolume(volume);
  if (volume == 0) return 0;
  float decibels = -VolumeRangeDecibels * static_cast<float>(255 - volume) / 255;
  return std::pow(10.0f, decibels / 20);
}

// At 48000 frames a second a full gain swing takes 240 frames, a stop fade 144 and a full limiter
// recovery 2400. The fade lasts at least one frame because addVoice divides by its length.
Mixer::Mixer(int outputRate)
    : outputRate_(outputRate),
      gainStepPerFrame_(1000.0f / (static_cast<float>(outputRate) * VolumeRampMilliseconds)),
      stopFadeFrames_(std::max(1, outputRate * StopFadeMilliseconds / 1000)),
      limiterReleasePerFrame_(1000.0f /
                              (static_cast<float>(outputRate) * LimiterReleaseMilliseconds)) {}

bool Mixer::Sound::isAudible() const {
  return std::any_of(voices.begin(), voices.end(),
                     [](const Voice& v) { return v.state != VoiceState::Idle; });
}

SoundHandle Mixer::add(std::shared_ptr<const SoundData> data) {
  freeEndedReleases();
  // addVoice reads frame 0 unconditionally and handles one or two channels, so other data must not
  // get in.
  if (!data || data->channels < 1 || data->channels > 2 || data->frameCount() == 0) return NoHandle;
  Sound sound;
  // The rate is read before data is moved from.
  sound.frequency = data->sampleRate;
  sound.data = std::move(data);
  return sounds_.add(std::move(sound));
}

int Mixer::release(SoundHandle sound) {
  freeEndedReleases();
  Sound* found = sounds_.find(sound);
  if (found == nullptr) return -1;
  if (found->isAudible()) {
    // A loop would never go idle by itself and would stay in released_ for good, so it is faded; a
    // one-shot plays to its end.
    for (Voice& voice : found->voices) {
      if (voice.state != VoiceState::Playing || !voice.looping) continue;
      voice.state = VoiceState::Fading;
      voice.fadeFramesLeft = stopFadeFrames_;
    }
    released_.push_back(std::move(*found));
  }
  sounds_.release(sound);
  return 0;
}

void Mixer::freeEndedReleases() {
  std::erase_if(released_, [](const Sound& sound) { return !sound.isAudible(); });
}

PlayId Mixer::play(SoundHandle sound, bool loop) {
  Sound* found = sounds_.find(sound);
  if (found == nullptr) return NoPlay;
  // A play is asked for at a volume: it starts at it rather than waiting for the turn's end, and
  // from silence it starts there rather than gliding to it.
  found->targetGain = found->askedGain;
  if (!found->isAudible()) found->gain = found->targetGain;
  // An idle voice first, then one fading out after a stop, then the oldest play.
  auto busyness = [](const Voice& v) { return static_cast<int>(v.state); };
  // Voices are ranked by the numeric value of VoiceState, so the order of that enum decides which
  // is taken; equal ranks go to the lowest play number.
  Voice* chosen = &found->voices[0];
  for (Voice& voice : found->voices) {
    if (busyness(voice) < busyness(*chosen) ||
        (busyness(voice) == busyness(*chosen) && voice.play < chosen->play))
      chosen = &voice;
  }
  *chosen = Voice{VoiceState::Playing, loop, 0, ++lastPlay_, 0};
  return chosen->play;
}

// Also false once a later play has taken the voice, since the voice then carries the new number.
bool Mixer::isPlayRunning(SoundHandle sound, PlayId play) const {
  const Sound* found = sounds_.find(sound);
  if (found == nullptr) return false;
  return std::any_of(found->voices.begin(), found->voices.end(), [play](const Voice& v) {
    return v.play == play && v.state == VoiceState::Playing;
  });
}

int Mixer::stop(SoundHandle sound) {
  Sound* found = sounds_.find(sound);
  if (found == nullptr) return -1;
  for (Voice& voice : found->voices) {
    if (voice.state != VoiceState::Playing) continue;
    voice.state = VoiceState::Fading;
    voice.fadeFramesLeft = stopFadeFrames_;
  }
  return 0;
}

int Mixer::setVolume(SoundHandle sound, int volume) {
  Sound* found = sounds_.find(sound);
  if (found == nullptr) return -1;
  found->askedGain = gainForVolume(volume);
  return 0;
}

void Mixer::commitVolumes() {
  sounds_.forEach([](Sound& sound) { sound.targetGain = sound.askedGain; });
}

int Mixer::setFrequency(SoundHandle sound, int frequency) {
  Sound* found = sounds_.find(sound);
  if (found == nullptr || !isFrequency(frequency)) return -1;
  found->frequency = frequency;
  return 0;
}

// A voice fading after stop counts as not playing here, though isAudible still counts it.
int Mixer::isPlaying(SoundHandle sound) const {
  const Sound* found = sounds_.find(sound);
  if (found == nullptr) return -1;
  return std::any_of(found->voices.begin(), found->voices.end(),
                     [](const Voice& v) { return v.state == VoiceState::Playing; })
             ? 1
             : 0;
}

// Reports the gain being ramped to, so a volume set but not yet committed does not show.
std::optional<HeardSound> Mixer::heard(SoundHandle sound) const {
  const Sound* found = sounds_.find(sound);
  if (found == nullptr) return std::nullopt;
  return HeardSound{found->targetGain, found->frequency};
}

void Mixer::addVoice(Voice& voice, const Sound& sound, float* out, int frames) const {
  const SoundData& data = *sound.data;
  const float* samples = data.samples.data();
  const int channels = data.channels;
  const int64_t length = data.frameCount();
  const double step = static_cast<double>(sound.frequency) / outputRate_;
  for (int i = 0; i < frames; ++i) {
    // Counting from i + 1 makes the last frame's gain equal the one mixSound stores, so the next
    // block continues without a step.
    float gain = rampedGain(sound.gain, sound.targetGain, i + 1, gainStepPerFrame_);
    if (voice.state == VoiceState::Fading) {
      if (voice.fadeFramesLeft == 0) {
        voice.state = VoiceState::Idle;
        return;
      }
      // With 144 fade frames the factors run from 144/144 down to 1/144, and the voice goes idle
      // on the frame after.
      gain *= static_cast<float>(voice.fadeFramesLeft--) / stopFadeFrames_;
    }
    int64_t index = static_cast<int64_t>(voice.position);
    float fraction = static_cast<float>(voice.position - static_cast<double>(index));
    // A loop interpolates across its seam into its first frame, so the wrap has no gap.
    int64_t next = index + 1 < length ? index + 1 : (voice.looping ? 0 : index);
    const float* here = samples + index * channels;
    const float* there = samples + next * channels;
    float left = here[0] + (there[0] - here[0]) * fraction;
    float right = channels == 1 ? left : here[1] + (there[1] - here[1]) * fraction;
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    voice.position += step;
    if (voice.position >= static_cast<double>(length)) {
      if (!voice.looping) {
        voice.state = VoiceState::Idle;
        return;
      }
      // A step can be longer than a very short loop, so one subtraction of length might leave the
      // position past the end.
      voice.position = std::fmod(voice.position, static_cast<double>(length));
    }
  }
}

void Mixer::mixSound(Sound& sound, float* out, int frames) {
  for (Voice& voice : sound.voices)
    if (voice.state != VoiceState::Idle) addVoice(voice, sound, out, frames);
  // Stored only after the last voice, because each voice ramps from the same starting gain.
  sound.gain = rampedGain(sound.gain, sound.targetGain, frames, gainStepPerFrame_);
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  sounds_.forEach([&](Sound& sound) { mixSound(sound, out, frames); });
  for (Sound& sound : released_) mixSound(sound, out, frames);
  for (int i = 0; i < frames; ++i) {
    float& left = out[2 * i];
    float& right = out[2 * i + 1];
    // Both channels share one gain, taken from the louder, so limiting keeps the stereo balance.
    const float peak = std::max(std::fabs(left), std::fabs(right));
    // Gain drops at once on a peak but recovers by a small step per frame, and limiterGain_
    // carries it over to the next block.
    float gain = std::min(1.0f, limiterGain_ + limiterReleasePerFrame_);
    if (peak * gain > MixCeiling) gain = MixCeiling / peak;
    limiterGain_ = gain;
    if (gain == 1.0f) continue;
    // The clamp catches rounding that could put peak * (MixCeiling / peak) just above the ceiling.
    left = std::clamp(left * gain, -MixCeiling, MixCeiling);
    right = std::clamp(right * gain, -MixCeiling, MixCeiling);
  }
}
