#pragma once

// What the benchmark programs share: the screen mode of a window size, order statistics of frame
// times, a working folder of their own for the settings file the game writes, and a course driven
// outside a normal run.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_modes.h"
#include "platform/kit.h"
#include "state/game_state.h"

struct WindowSize {
  int width = 1366;
  int height = 768;
};

// The settings value that opens a window of this size; -1 when it is none of the game's.
inline int32_t screenModeFor(WindowSize window) {
  for (int32_t mode = 0; mode <= MaxScreenMode; ++mode) {
    const WindowMode& opened = WindowModes[mode];
    if (!opened.fullScreen && opened.width == window.width && opened.height == window.height)
      return mode;
  }
  return -1;
}

// The value below which the given fraction of the sorted values lie (nearest rank).
inline double percentile(const std::vector<double>& sorted, double fraction) {
  const size_t rank = static_cast<size_t>(std::ceil(fraction * sorted.size()));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// A fresh folder under the system's temporary one, made the working directory for the life of the
// object, so that the settings file the game writes stays out of the caller's folder.
class WorkingFolder {
 public:
  WorkingFolder();
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  bool made() const { return !folder_.empty(); }
  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path callerFolder_;
  std::filesystem::path folder_;
};

// The folder of the running executable, where the build puts Assets.
std::string executableFolder();

// The speed held along a course, a little under the line's limit.
constexpr double HeldSpeed = 45.0;

// Sets the game up to load the course on its next turn, as a normal run enters it; whatever course
// was driven before is released first, as leaving the scene does.
void prepareCourseLoad(GameState& game, Kit& kit, int32_t course);
// The same followed by the load frame, through the game's own turn.
void loadCourse(GameState& game, Kit& kit, int32_t course);
// One whole turn of the loop as the game runs it, with the handles released and the speed held.
void driveTurn(GameState& game, Kit& kit, double speed);
