/*
 * Names, creates and prunes the files that hold one journal a session. openJournalFolder comes
 * first; once its descriptor is known to be valid, the folder goes to createJournalFile and
 * pruneJournals, which reach files through that descriptor, so a folder put at the same path later
 * does not redirect them. journalFileName and isJournalFileName have to agree, because a file
 * whose name is not recognised is neither counted nor removed.
 */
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

// Checks where digits and separators stand, not whether the date exists.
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
    // The first session of a second has no count, so "-1" is refused, as is "-0". One digit is all
    // that is read, so MaxSameSecond cannot pass 9 without a change here.
    if (count < '2' || count > '0' + MaxSameSecond) return false;
    name.remove_suffix(2);
  }
  return stampShaped(name);
}

JournalFolder openJournalFolder(const std::string& path) {
  JournalFolder folder;
  folder.path = path;
  const size_t slash = path.rfind('/');
  // "data/replays" splits into "data/" and "replays", and a bare "replays" is looked up in the
  // current folder. A path that ends in a slash leaves an empty name, which cannot be made or
  // opened.
  const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const int above = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (above < 0) {
    folder.why = parent + ": " + std::strerror(errno);
    return folder;
  }
  // EEXIST may also mean a file or a link of that name; O_DIRECTORY and O_NOFOLLOW in the open
  // then refuse it.
  if (mkdirat(above, name.c_str(), 0700) == 0 || errno == EEXIST)
    folder.descriptor =
        openat(above, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder.descriptor < 0) {
    folder.why = path + ": " + std::strerror(errno);
    struct stat status {};
    // Asked only after the message above has used errno, which this call may change. It replaces
    // the system's less clear error when a link is the cause.
    if (fstatat(above, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
      folder.why = path + " is a link; journals are kept only in a folder of their own";
  }
  close(above);
  return folder;
}

CreatedJournal createJournalFile(const JournalFolder& folder, std::time_t now) {
  CreatedJournal created;
  std::tm local{};
  localtime_r(&now, &local);
  for (int sameSecond = 1; sameSecond <= MaxSameSecond; ++sameSecond) {
    created.name = journalFileName(local, sameSecond);
    // O_EXCL makes the test for a taken name and the creation one step, so two games started in
    // the same second get different files. The caller has to close the descriptor.
    created.file = openat(folder.descriptor, created.name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (created.file >= 0) return created;
    // Only a taken name is worth another try. When all nine are taken, the loop ends with EEXIST
    // still in errno for the message below.
    if (errno != EEXIST) break;
  }
  created.why = folder.path + "/" + created.name + ": " + std::strerror(errno);
  created.name.clear();
  return created;
}

void pruneJournals(const JournalFolder& folder, size_t keep, std::string_view writing) {
  // A descriptor of its own, which closedir closes, read from the start.
  const int listed = openat(folder.descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = listed < 0 ? nullptr : fdopendir(listed);
  if (listing == nullptr) {
    if (listed >= 0) close(listed);
    return;
  }
  struct Journal {
    std::string name;
    bool empty = false;
    timespec modified{};
  };
  std::vector<Journal> journals;
  size_t count = 0;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    struct stat status {};
    if (!isJournalFileName(name) ||
        fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode))
      continue;
    // The journal being written is counted but not listed, so it takes one of the kept places:
    // with 102 journals and keep at 100, two of the others go.
    ++count;
    if (name != writing)
      journals.push_back({std::string(name), status.st_size == 0, status.st_mtim});
  }
  if (count > keep) {
    // Empty leftovers of a full disk go first. Then by modification time, which a time-zone change
    // or the hour repeated when clocks go back leaves in order, unlike the local time of the names.
    // Within one moment, by the time in the name and then the session's count in its second: a
    // plain sort would put "…-2.journal" before the second's first session.
    auto sameSecondCount = [](std::string_view name) {
      // A name with a count has 29 characters against 27 without, and its digit stands just after
      // the dash that follows the stamp.
      const bool counted = name.size() > StampShape.size() + JournalEnding.size();
      return counted ? name[StampShape.size() + 1] - '0' : 1;
    };
    std::sort(journals.begin(), journals.end(), [&](const Journal& a, const Journal& b) {
      if (a.empty != b.empty) return a.empty;
      if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec < b.modified.tv_sec;
      if (a.modified.tv_nsec != b.modified.tv_nsec) return a.modified.tv_nsec < b.modified.tv_nsec;
      const int order = a.name.compare(0, StampShape.size(), b.name, 0, StampShape.size());
      if (order != 0) return order < 0;
      return sameSecondCount(a.name) < sameSecondCount(b.name);
    });
    // The unsigned subtraction relies on the test above. The second bound matters when keep is 0,
    // as count then exceeds the list by the journal being written. A failed removal is passed
    // over.
    for (size_t i = 0; i < count - keep && i < journals.size(); ++i)
      unlinkat(dirfd(listing), journals[i].name.c_str(), 0);
  }
  closedir(listing);
}
