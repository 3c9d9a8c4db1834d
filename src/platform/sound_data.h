#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A whole sound decoded into memory at its own sample rate.
struct SoundData {
  int sampleRate = 0;
  int channels = 0;            // 1 or 2
  std::vector<float> samples;  // frames of `channels` interleaved samples, -1..1

  int64_t frameCount() const { return static_cast<int64_t>(samples.size()) / channels; }
};

// Reads a WAV or MP3 file. Returns nothing when the file is missing, unreadable, empty, or has
// more than two channels.
std::optional<SoundData> loadSoundFile(const std::string& path);
