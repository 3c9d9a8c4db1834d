#include "app/save_data.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

static_assert(sizeof(SaveData) == SaveDataSize);

void toBytes(const SaveData& data, unsigned char* bytes) {
  int32_t words[12];
  std::memcpy(words, &data, SaveDataSize);
  for (int i = 0; i < 12; ++i) {
    uint32_t word = static_cast<uint32_t>(words[i]);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<unsigned char>(word >> (8 * b));
  }
}

void fromBytes(const unsigned char* bytes, SaveData& data) {
  int32_t words[12];
  for (int i = 0; i < 12; ++i) {
    uint32_t word = 0;
    for (int b = 0; b < 4; ++b) word |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
    words[i] = static_cast<int32_t>(word);
  }
  std::memcpy(&data, words, SaveDataSize);
}

}  // namespace

int masterVolume(const SaveData& data) {
  constexpr int VolumePerStep = 51;
  return std::clamp(data.volumeStep, 0, MaxVolumeStep) * VolumePerStep;
}

void loadOrCreate(SaveData& data, const std::string& path) {
  data = SaveData{};
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    if (!error) save(data, path);
    return;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return;
  // A short file replaces only the bytes it holds; the rest keep their defaults.
  unsigned char bytes[SaveDataSize];
  toBytes(data, bytes);
  file.read(reinterpret_cast<char*>(bytes), SaveDataSize);
  fromBytes(bytes, data);
}

bool save(const SaveData& data, const std::string& path) {
  // Written beside the real file and renamed over it, so that a failed write never leaves the
  // player with a truncated settings file. A link is followed, and a file the player made
  // read-only is left alone, as a plain write would.
  std::error_code error;
  const std::string target = std::filesystem::weakly_canonical(path, error).string();
  if (error) return false;
  if (std::filesystem::exists(target, error) && access(target.c_str(), W_OK) != 0) return false;

  unsigned char bytes[SaveDataSize];
  toBytes(data, bytes);
  const std::string temporary = target + ".new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) return false;
    file.write(reinterpret_cast<const char*>(bytes), SaveDataSize);
    file.flush();
    if (!file.good()) {
      file.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
