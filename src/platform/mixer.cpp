#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// A handle is the slot index in the low 16 bits and the slot's generation above them, so a
// released handle never reaches the sound loaded into its slot later.
constexpr int SlotBits = 16;
constexpr int32_t SlotMask = (1 << SlotBits) - 1;
constexpr uint16_t GenerationMask = 0x7FFF;

constexpr float VolumeRangeDecibels = 40;
constexpr int VolumeRampMilliseconds = 5;
constexpr int StopFadeMilliseconds = 3;

float rampedGain(float from, float to, int frames, float stepPerFrame) {
  float travel = stepPerFrame * frames;
  return from < to ? std::min(to, from + travel) : std::max(to, from - travel);
}

}  // namespace

float gainForVolume(int volume) {
  volume = std::clamp(volume, 0, 255);
  if (volume == 0) return 0;
  float decibels = -VolumeRangeDecibels * static_cast<float>(255 - volume) / 255;
  return std::pow(10.0f, decibels / 20);
}

Mixer::Mixer(int outputRate)
    : outputRate_(outputRate),
      gainStepPerFrame_(1000.0f / (static_cast<float>(outputRate) * VolumeRampMilliseconds)),
      stopFadeFrames_(std::max(1, outputRate * StopFadeMilliseconds / 1000)) {}

Mixer::Slot* Mixer::find(int32_t sound) {
  return const_cast<Slot*>(static_cast<const Mixer*>(this)->find(sound));
}

const Mixer::Slot* Mixer::find(int32_t sound) const {
  if (sound < 0) return nullptr;
  size_t index = static_cast<size_t>(sound & SlotMask);
  if (index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[index];
  if (!slot.data || slot.generation != (sound >> SlotBits)) return nullptr;
  return &slot;
}

int32_t Mixer::add(std::shared_ptr<const SoundData> sound) {
  if (!sound || sound->channels < 1 || sound->channels > 2 || sound->frameCount() == 0) return -1;
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.data; });
  if (free == slots_.end()) {
    if (slots_.size() > static_cast<size_t>(SlotMask)) return -1;
    free = slots_.insert(slots_.end(), Slot{});
  }
  Slot& slot = *free;
  uint16_t generation = slot.generation;
  slot = Slot{};
  slot.generation = generation;
  slot.frequency = sound->sampleRate;
  slot.data = std::move(sound);
  return (static_cast<int32_t>(generation) << SlotBits) |
         static_cast<int32_t>(free - slots_.begin());
}

int Mixer::release(int32_t sound) {
  Slot* slot = find(sound);
  if (slot == nullptr) return -1;
  slot->data.reset();
  slot->generation = (slot->generation + 1) & GenerationMask;
  return 0;
}

PlayId Mixer::play(int32_t sound, bool loop) {
  Slot* slot = find(sound);
  if (slot == nullptr) return NoPlay;
  bool anyAudible = std::any_of(slot->voices.begin(), slot->voices.end(),
                                [](const Voice& v) { return v.state != VoiceState::Idle; });
  // A sound that starts from silence starts at its volume rather than gliding to it.
  if (!anyAudible) slot->gain = slot->targetGain;
  // An idle voice first, then one fading out after a stop, then the oldest play.
  auto busyness = [](const Voice& v) { return static_cast<int>(v.state); };
  Voice* chosen = &slot->voices[0];
  for (Voice& voice : slot->voices) {
    if (busyness(voice) < busyness(*chosen) ||
        (busyness(voice) == busyness(*chosen) && voice.play < chosen->play))
      chosen = &voice;
  }
  *chosen = Voice{VoiceState::Playing, loop, 0, ++lastPlay_, 0};
  return chosen->play;
}

bool Mixer::isPlayRunning(int32_t sound, PlayId play) const {
  const Slot* slot = find(sound);
  if (slot == nullptr) return false;
  return std::any_of(slot->voices.begin(), slot->voices.end(), [play](const Voice& v) {
    return v.play == play && v.state == VoiceState::Playing;
  });
}

int Mixer::stop(int32_t sound) {
  Slot* slot = find(sound);
  if (slot == nullptr) return -1;
  for (Voice& voice : slot->voices) {
    if (voice.state != VoiceState::Playing) continue;
    voice.state = VoiceState::Fading;
    voice.fadeFramesLeft = stopFadeFrames_;
  }
  return 0;
}

int Mixer::setVolume(int32_t sound, int volume) {
  Slot* slot = find(sound);
  if (slot == nullptr) return -1;
  slot->targetGain = gainForVolume(volume);
  return 0;
}

int Mixer::setFrequency(int32_t sound, int frequency) {
  Slot* slot = find(sound);
  if (slot == nullptr || frequency <= 0) return -1;
  slot->frequency = frequency;
  return 0;
}

int Mixer::isPlaying(int32_t sound) const {
  const Slot* slot = find(sound);
  if (slot == nullptr) return -1;
  return std::any_of(slot->voices.begin(), slot->voices.end(),
                     [](const Voice& v) { return v.state == VoiceState::Playing; })
             ? 1
             : 0;
}

void Mixer::addVoice(Voice& voice, const Slot& slot, float* out, int frames) const {
  const SoundData& data = *slot.data;
  const float* samples = data.samples.data();
  const int channels = data.channels;
  const int64_t length = data.frameCount();
  const double step = static_cast<double>(slot.frequency) / outputRate_;
  for (int i = 0; i < frames; ++i) {
    float gain = rampedGain(slot.gain, slot.targetGain, i + 1, gainStepPerFrame_);
    if (voice.state == VoiceState::Fading) {
      if (voice.fadeFramesLeft == 0) {
        voice.state = VoiceState::Idle;
        return;
      }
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
      voice.position = std::fmod(voice.position, static_cast<double>(length));
    }
  }
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Slot& slot : slots_) {
    if (!slot.data) continue;
    for (Voice& voice : slot.voices)
      if (voice.state != VoiceState::Idle) addVoice(voice, slot, out, frames);
    slot.gain = rampedGain(slot.gain, slot.targetGain, frames, gainStepPerFrame_);
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
