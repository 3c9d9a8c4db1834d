#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "layouts/asset_manifest.h"

// Runs step() for as long as going() holds, at most limit times. Every loop over frames in a test
// has a limit like this one: a fault that keeps the loop going then fails the test at once instead
// of hanging the suite until the runner gives up on it.
template <class Going, class Step>
::testing::AssertionResult stepWhile(Going going, Step step, int limit) {
  for (int steps = 0; going(); ++steps) {
    if (steps == limit)
      return ::testing::AssertionFailure() << "still going after " << limit << " frames";
    step();
  }
  return ::testing::AssertionSuccess();
}

// A fresh folder that is the working directory for the life of the object, removed afterwards.
class WorkingDirectory {
 public:
  WorkingDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmarod-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~WorkingDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                          ? "."
                                          : std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A PNG file with its header and no pixels: enough for a kit that reads only the picture's size.
inline void writePngHeader(const std::string& path, int width, int height) {
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (int value : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<unsigned char>(value >> shift));
  // The rest of the header chunk (depth, colour type, methods, checksum) and the end chunk, so
  // that the kit takes the file for a whole picture.
  const unsigned char rest[] = {8, 6, 0,   0,   0,   0,   0, 0, 0, 0, 0,
                                0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0};
  bytes.insert(bytes.end(), std::begin(rest), std::end(rest));
  writeBytes(path, bytes);
}

// A model file that holds nothing to draw but reads as a model.
inline void writeEmptyModel(const std::string& path) {
  const std::string text = "Metasequoia Document\nFormat Text Ver 1.1\nEof\n";
  writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// The bytes of a settings file with the given words (little-endian, twelve of them).
inline std::vector<unsigned char> saveBytes(const std::vector<int>& words) {
  std::vector<unsigned char> bytes;
  for (int word : words)
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<unsigned char>(word >> (8 * b)));
  return bytes;
}

#include <sndfile.h>

// A short 16-bit mono WAV of a quiet tone, frames long at the given rate.
inline void writeTestWav(const std::string& path, int frames, int rate = 44100) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<float> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = (i % 100 < 50) ? 0.2f : -0.2f;
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

// A stand-in for a file of the game's manifest, where the game looks for it in the working
// directory: a picture's header at the manifest's size (64 × 64 where the game takes any size),
// a model with nothing to draw, or a sound of the given length.
inline void writeStandIn(const AssetFile& file, int soundFrames = 441) {
  constexpr int AnySize = 64;
  const std::string path = "Assets/" + assetsRelativePath(file);
  switch (file.kind) {
    case AssetKind::Picture:
      writePngHeader(path, file.width > 0 ? file.width : AnySize,
                     file.height > 0 ? file.height : AnySize);
      break;
    case AssetKind::Model:
      writeEmptyModel(path);
      break;
    case AssetKind::Sound:
      writeTestWav(path, soundFrames);
      break;
  }
}
