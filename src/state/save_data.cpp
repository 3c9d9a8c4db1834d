#include "state/save_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

static_assert(sizeof(SaveData) == SaveDataSize);

bool writeRecord(int file, const unsigned char* bytes) {
  return write(file, bytes, SaveDataSize) == SaveDataSize;
}

// Opens the settings file for writing as a plain open would (following links, creating a missing
// file), except that it neither truncates nor waits for a named pipe to get a reader.
int openForWriting(const std::string& path) {
  const int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC;
  const int file = open(path.c_str(), flags);
  if (file >= 0 || errno != ENOENT) return file;
  // The player's settings are theirs alone.
  return open(path.c_str(), flags | O_CREAT, 0600);
}

// Writes the record into a fresh file beside the real one, flushed to disk, and renames it over
// the real one, so that neither a failed write nor a crash leaves a truncated file. False, with
// nothing changed, when the file is not an ordinary one or no fresh file can be made beside it.
bool replaceByRename(const std::string& path, const struct stat& original,
                     const unsigned char* bytes) {
  // Renaming would split a hard-linked file from its other names.
  if (!S_ISREG(original.st_mode) || original.st_nlink != 1) return false;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return false;
  const std::string target = resolved;
  std::free(resolved);

  // An existing name, perhaps a link to somewhere else, is never written through.
  const std::string temporary = target + ".new";
  const int file =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  // The owner first, as changing it may clear mode bits; a file we cannot give back its owner is
  // written in place instead.
  bool staged = fchown(file, original.st_uid, original.st_gid) == 0 &&
                fchmod(file, original.st_mode & 07777) == 0 && writeRecord(file, bytes) &&
                fsync(file) == 0;
  staged = close(file) == 0 && staged;
  if (staged && rename(temporary.c_str(), target.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

bool writeInPlace(int file, const struct stat& status, const unsigned char* bytes) {
  if (!writeRecord(file, bytes)) return false;
  // Cut only after overwriting, so a full disk cannot leave the player with an empty file.
  return !S_ISREG(status.st_mode) || ftruncate(file, SaveDataSize) == 0;
}

}  // namespace

void saveDataToBytes(const SaveData& data, unsigned char* bytes) {
  int32_t words[12];
  std::memcpy(words, &data, SaveDataSize);
  for (int i = 0; i < 12; ++i) {
    uint32_t word = static_cast<uint32_t>(words[i]);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<unsigned char>(word >> (8 * b));
  }
}

void saveDataFromBytes(const unsigned char* bytes, SaveData& data) {
  int32_t words[12];
  for (int i = 0; i < 12; ++i) {
    uint32_t word = 0;
    for (int b = 0; b < 4; ++b) word |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
    words[i] = static_cast<int32_t>(word);
  }
  std::memcpy(&data, words, SaveDataSize);
}

int masterVolume(const SaveData& data) {
  constexpr int VolumePerStep = 51;
  return std::clamp(data.volumeStep, 0, MaxVolumeStep) * VolumePerStep;
}

void loadOrCreate(SaveData& data, const std::string& path) {
  data = SaveData{};
  // Never waits: a named pipe without a writer reads as empty.
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    if (errno == ENOENT) save(data, path);
    return;
  }
  // A short file replaces only the bytes it holds; the rest keep their defaults.
  unsigned char bytes[SaveDataSize];
  saveDataToBytes(data, bytes);
  if (read(file, bytes, SaveDataSize) > 0) saveDataFromBytes(bytes, data);
  close(file);
}

bool save(const SaveData& data, const std::string& path) {
  unsigned char bytes[SaveDataSize];
  saveDataToBytes(data, bytes);
  const int file = openForWriting(path);
  if (file < 0) return false;
  struct stat status;
  const bool written = fstat(file, &status) == 0 &&
                       (replaceByRename(path, status, bytes) || writeInPlace(file, status, bytes));
  close(file);
  return written;
}
