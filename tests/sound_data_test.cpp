/*
 * Round-trips generated tones through sound files and the loader. Each test works in its own
 * temporary folder, so the relative file names never touch the source tree. It writes samples with
 * libsndfile, loads the file back and judges the result: WAV sample by sample, MP3 by length and
 * loudness, unplayable files by an empty optional.
 */
#include "platform/sound_data.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>

#include "test_support.h"

namespace {

// Samples are interleaved, frame by frame. Channels after the first are inverted, so swapped or
// mixed stereo channels cannot pass for the original.
std::vector<float> sine(int frames, int channels, int sampleRate, float amplitude) {
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples.push_back(
          amplitude *
          std::sin(6.2831853f * 440.0f * static_cast<float>(i) / static_cast<float>(sampleRate)) *
          (c == 0 ? 1.0f : -1.0f));
  return samples;
}

bool writeSound(const std::string& path, int format, int channels, int sampleRate,
                const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  // libsndfile counts frames, not values: 2000 values in 2 channels make 1000 frames. An empty
  // vector writes 0 of 0 frames and so counts as success.
  sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  bool written = sf_writef_float(file, samples.data(), frames) == frames;
  sf_close(file);
  return written;
}

TEST(SoundData, WavKeepsRateChannelsAndSamples) {
  WorkingDirectory folder;
  struct Case {
    int format;
    int channels;
    int sampleRate;
    float tolerance;
  };
  // PCM 16 rounds each sample, so one step of 1/32768 is allowed; float storage must come back
  // exactly.
  for (Case c : {Case{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 1.0f / 32768},
                 Case{SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 0}}) {
    std::vector<float> samples = sine(1000, c.channels, c.sampleRate, 0.5f);
    ASSERT_TRUE(writeSound("test.wav", c.format, c.channels, c.sampleRate, samples));
    std::optional<SoundData> sound = loadSoundFile("test.wav");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, c.sampleRate);
    EXPECT_EQ(sound->channels, c.channels);
    ASSERT_EQ(sound->frameCount(), 1000);
    for (size_t i = 0; i < samples.size(); ++i)
      ASSERT_NEAR(sound->samples[i], samples[i], c.tolerance) << c.channels << " channels, " << i;
  }
}

TEST(SoundData, Mp3DecodesToTheSoundItHolds) {
  WorkingDirectory folder;
  std::vector<float> samples = sine(44100, 1, 44100, 0.5f);
  ASSERT_TRUE(
      writeSound("theme.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 44100, samples));
  std::optional<SoundData> sound = loadSoundFile("theme.mp3");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->sampleRate, 44100);
  EXPECT_EQ(sound->channels, 1);
  // The encoder pads and delays a little; the length and the loudness stay.
  EXPECT_NEAR(static_cast<double>(sound->frameCount()), 44100.0, 2500.0);
  // Root mean square ignores phase, so the encoder's delay does not matter: a sine of amplitude
  // 0.5 gives about 0.354.
  double energy = 0;
  for (float value : sound->samples) energy += value * value;
  EXPECT_NEAR(std::sqrt(energy / static_cast<double>(sound->samples.size())), 0.5 / std::sqrt(2.0),
              0.05);
}

TEST(SoundData, RefusesWhatItCannotPlay) {
  WorkingDirectory folder;
  ASSERT_TRUE(writeSound("three.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 3, 48000,
                         sine(100, 3, 48000, 0.5f)));
  ASSERT_TRUE(writeSound("empty.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000, {}));
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // loader runs.
  std::ofstream("text.wav") << "not a sound at all";
  for (const char* path : {"missing.wav", "three.wav", "empty.wav", "text.wav"})
    EXPECT_FALSE(loadSoundFile(path)) << path;
}

}  // namespace
