/*
 * Decodes a whole sound file with libsndfile, chunk by chunk, into one vector of interleaved
 * floats.
 */
#include "platform/sound_data.h"

#include <sndfile.h>

std::optional<SoundData> loadSoundFile(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return std::nullopt;
  // Refusing zero channels here keeps frameCount from dividing by zero.
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    sf_close(file);
    return std::nullopt;
  }
  SoundData sound;
  sound.sampleRate = info.samplerate;
  sound.channels = info.channels;
  // MP3 frame counts are only estimates, so read until the decoder runs dry.
  constexpr sf_count_t ChunkFrames = 16384;
  std::vector<float> chunk(ChunkFrames * info.channels);
  sf_count_t read = 0;
  // The count is in frames, not samples: 100 stereo frames append 200 floats, and a short read
  // leaves the chunk's old tail out.
  while ((read = sf_readf_float(file, chunk.data(), ChunkFrames)) > 0)
    sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + read * info.channels);
  sf_close(file);
  if (sound.samples.empty()) return std::nullopt;
  sound.samples.shrink_to_fit();
  return sound;
}
