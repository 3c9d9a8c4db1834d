#include "replay/journal_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view JournalEnding = ".journal";
constexpr int MaxSameSecond = 9;
// "2026-12-16_14-03-22": where the digits stand.
constexpr std::string_view StampShape = "dddd-dd-dd_dd-dd-dd";

bool stampShaped(std::string_view stamp) {
  if (stamp.size() != StampShape.size()) return false;
  for (size_t i = 0; i < stamp.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
    if (StampShape[i] == 'd' ? !digit : stamp[i] != StampShape[i]) return false;
  }
  return true;
}

}  // namespace

std::string journalFileName(const std::tm& local, int sameSecond) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  std::string name = stamp;
  if (sameSecond > 1) {
    name += '-';
    name += std::to_string(sameSecond);
  }
  name += JournalEnding;
  return name;
}

bool isJournalFileName(std::string_view name) {
  if (!name.ends_with(JournalEnding)) return false;
  name.remove_suffix(JournalEnding.size());
  if (name.size() == StampShape.size() + 2 && name[StampShape.size()] == '-') {
    const char count = name.back();
    if (count < '2' || count > '0' + MaxSameSecond) return false;
    name.remove_suffix(2);
  }
  return stampShaped(name);
}

CreatedJournal createJournalFile(const std::string& folder, std::time_t now) {
  CreatedJournal created;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    created.why = folder + ": " + std::strerror(errno);
    return created;
  }
  std::tm local{};
  localtime_r(&now, &local);
  for (int sameSecond = 1; sameSecond <= MaxSameSecond; ++sameSecond) {
    created.path = folder + "/" + journalFileName(local, sameSecond);
    created.file =
        open(created.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (created.file >= 0) return created;
    if (errno != EEXIST) break;
  }
  created.why = created.path + ": " + std::strerror(errno);
  created.path.clear();
  return created;
}

void pruneJournals(const std::string& folder, size_t keep) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> journals;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    struct stat status {};
    if (isJournalFileName(name) &&
        fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode))
      journals.emplace_back(name);
  }
  if (journals.size() > keep) {
    // By the time in the name, then by the count of the session in its second: a plain sort
    // would put "…-2.journal" before the second's first session.
    auto sameSecondCount = [](std::string_view name) {
      const bool counted = name.size() > StampShape.size() + JournalEnding.size();
      return counted ? name[StampShape.size() + 1] - '0' : 1;
    };
    std::sort(journals.begin(), journals.end(), [&](const std::string& a, const std::string& b) {
      const int order = a.compare(0, StampShape.size(), b, 0, StampShape.size());
      if (order != 0) return order < 0;
      return sameSecondCount(a) < sameSecondCount(b);
    });
    for (size_t i = 0; i + keep < journals.size(); ++i)
      unlinkat(dirfd(listing), journals[i].c_str(), 0);
  }
  closedir(listing);
}
