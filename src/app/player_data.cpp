/*
 * Chooses the player's data folder from two environment values and makes it ready for writing.
 * playerDataFolder may return an empty string, which preparePlayerDataFolder turns into its first
 * refusal; each refusal sets why and returns false.
 */
#include "app/player_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* GameFolder = "velmarod";
constexpr const char* DefaultDataHome = "/.local/share";

bool absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

std::string playerDataFolder(const char* xdgDataHome, const char* home) {
  if (absolute(xdgDataHome)) return std::string(xdgDataHome) + "/" + GameFolder;
  if (absolute(home)) return std::string(home) + DefaultDataHome + "/" + GameFolder;
  return "";
}

bool preparePlayerDataFolder(const std::string& folder, std::string& why, AccessCheck mayAccess) {
  if (folder.empty()) {
    why = "neither XDG_DATA_HOME nor HOME names a folder";
    return false;
  }
  // Each missing folder on the way is made in turn, so that none is left open to others.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    // For /home/a/b this gives /home, /home/a, then the whole path, since a slash of npos takes
    // everything.
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  // mkdir reports EEXIST for a plain file too, so the type is checked here.
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    why = folder + ": not a folder";
    return false;
  }
  if (mayAccess(folder.c_str(), W_OK | X_OK) != 0) {
    why = folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
