#pragma once

#include <string>
#include <unordered_set>

// Tells the player, on standard error, which asset file a kit could not load and why: one line
// per file, however often the game asks for it again, so that a long session stays quiet.
class LoadReport {
 public:
  // path is the game's path ("Assets\Image\Title.png").
  void fileNotLoaded(const char* path, const std::string& why);

 private:
  std::unordered_set<std::string> reported_;
};
