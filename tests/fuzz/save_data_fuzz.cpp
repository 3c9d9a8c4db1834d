#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "state/save_data.h"

namespace {

// One settings file per fuzzing process, beside the others in the temporary folder.
const std::string& settingsPath() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/velmarod-savedata-fuzz-" +
           std::to_string(getpid());
  }();
  return path;
}

std::string fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// Any file must load as its leading bytes over the defaults, without a crash; the volume must stay
// in the kit's range; and saving what was read must give back a 48-byte file that reads the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = settingsPath();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SaveData loaded;
  loadOrCreate(loaded, path);

  unsigned char expected[SaveDataSize];
  const SaveData defaults;
  std::memcpy(expected, &defaults, SaveDataSize);  // the machine is little-endian, as the file
  std::memcpy(expected, data, size < SaveDataSize ? size : SaveDataSize);
  if (std::memcmp(expected, &loaded, SaveDataSize) != 0) __builtin_trap();

  const int volume = masterVolume(loaded);
  if (volume < 0 || volume > 255) __builtin_trap();

  if (!save(loaded, path)) __builtin_trap();
  const std::string saved = fileBytes(path);
  if (saved.size() != SaveDataSize || std::memcmp(saved.data(), &loaded, SaveDataSize) != 0)
    __builtin_trap();
  SaveData reloaded;
  loadOrCreate(reloaded, path);
  if (std::memcmp(&reloaded, &loaded, SaveDataSize) != 0) __builtin_trap();
  std::remove(path.c_str());
  return 0;
}
