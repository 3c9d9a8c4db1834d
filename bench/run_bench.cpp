// The game's normal run on the real kit, the autopilot at the keys, every turn of the real loop
// timed with the pacer's sleep skipped; then the floors, the full-screen passes that the driving
// frame and the menu frame cannot do without, drawn through the same kit in the same window. It
// also holds the menu still for a while on the way, to time the static menu frame. One process
// per window size, started fresh, so that the time to the first frame and the peak memory are
// the game's own. Ends with one summary line for driving and one for the menu.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "bench_support.h"
#include "platform/forwarding_kit.h"
#include "platform/headless/headless_kit.h"
#include "platform/sdl/sdl_kit_factory.h"
#include "sim/autopilot.h"
#include "state/game_state.h"
#include "world/track_follower.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Milliseconds since the kernel started this process. Its start time counts in clock ticks, so
// this is good to a tick; it is read once, at the top of main, and the steady clock goes on
// from there. 0 when the kernel does not tell.
double millisecondsSinceProcessStart() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat;
  std::getline(statFile, stat);
  // The command name in brackets may hold spaces; the start time is the 20th field after it.
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return 0.0;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  if (!fields) return 0.0;
  timespec sinceBoot{};
  clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
  const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  const double ago = (sinceBoot.tv_sec + sinceBoot.tv_nsec / 1e9 - startSeconds) * 1e3;
  return ago >= 0.0 ? ago : 0.0;
}

// Processor time of all the process's threads, the rasteriser's included.
double processorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The menu is held still this many turns on the way through it; the first ones let the rasteriser
// compile what the menu needs and are not timed.
constexpr int MenuWarmUpTurns = 30;
constexpr int MenuTimedTurns = 120;
constexpr int FloorWarmUpFrames = 30;
constexpr int FloorTimedFrames = 150;
// A normal run takes some 5,200 turns; a run still going after this many has gone wrong.
constexpr int MostRunTurns = 20'000;
constexpr int ProgressTurns = 1000;  // a line on the error stream every so many, for who waits

// The real kit with the autopilot at the keys. The autopilot reads the cab from a headless kit's
// record of the turn, so the picture pieces and lines drawn into the composition screen are noted
// there as well, and the game's key tests are answered from the keys the autopilot holds there.
// It never sleeps, and it keeps count of the time that is not the game's frame: the autopilot's
// own thinking and the waits for a sound to play out.
class PilotedKit final : public ForwardingKit {
 public:
  PilotedKit(Kit& inner, const GameState& game) : ForwardingKit(inner), game_(game) {
    pilotView_.beforeTurn = [this](HeadlessKit& view, int turn) {
      const SceneControl& scene = game_.scene;
      if (scene.id == SceneId::Menu && scene.frameInScene >= 1 &&
          menuTurnsHeld_ < MenuWarmUpTurns + MenuTimedTurns) {
        ++menuTurnsHeld_;
        std::fill(std::begin(view.keys), std::end(view.keys), false);
        return;
      }
      steerAutopilot(autopilot_, game_, view, turn);
    };
  }

  const Autopilot& autopilot() const { return autopilot_; }
  int menuTurnsHeld() const { return menuTurnsHeld_; }
  double takeUncountedMilliseconds() {
    const double taken = uncounted_;
    uncounted_ = 0.0;
    return taken;
  }

  void sleepMilliseconds(int) override {}

  int pumpMessages() override {
    const int status = ForwardingKit::pumpMessages();
    if (status != 0) return status;
    const Clock::time_point start = Clock::now();
    const int steered = pilotView_.pumpMessages();
    uncounted_ += millisecondsBetween(start, Clock::now());
    return steered;
  }

  int keyDown(int code) override { return pilotView_.keyDown(code); }

  int playSound(SoundHandle sound, PlayMode mode) override {
    if (mode != PlayMode::WaitUntilEnd) return ForwardingKit::playSound(sound, mode);
    const Clock::time_point start = Clock::now();
    const int status = ForwardingKit::playSound(sound, mode);
    uncounted_ += millisecondsBetween(start, Clock::now());
    return status;
  }

  int setDrawTarget(ImageHandle target) override {
    cabRecorder_.target = target;
    return ForwardingKit::setDrawTarget(target);
  }

  int drawRectImage(int x, int y, int sourceX, int sourceY, int width, int height,
                    ImageHandle image, bool transparent) override {
    if (intoCab())
      cabRecorder_.rectImage(pilotView_.currentTurn().draws, x, y, sourceX, sourceY, width, height,
                             image, transparent);
    return ForwardingKit::drawRectImage(x, y, sourceX, sourceY, width, height, image, transparent);
  }

  int drawLineAA(float x1, float y1, float x2, float y2, Colour colour, float thickness) override {
    if (intoCab())
      cabRecorder_.lineAA(pilotView_.currentTurn().draws, x1, y1, x2, y2, colour, thickness);
    return ForwardingKit::drawLineAA(x1, y1, x2, y2, colour, thickness);
  }

 private:
  bool intoCab() const {
    return cabRecorder_.target == game_.screens.compositionScreen &&
           cabRecorder_.target != NoHandle;
  }

  const GameState& game_;
  HeadlessKit pilotView_;
  // Writes the cab's draws into the pilot's view as the headless kit writes its own.
  DrawRecorder cabRecorder_;
  Autopilot autopilot_;
  int menuTurnsHeld_ = 0;
  double uncounted_ = 0.0;
};

struct FrameStats {
  size_t frames = 0;
  double median = 0, p95 = 0, worst = 0;
};

FrameStats statsOf(std::vector<double> times) {
  FrameStats stats;
  if (times.empty()) return stats;
  std::sort(times.begin(), times.end());
  stats.frames = times.size();
  stats.median = percentile(times, 0.5);
  stats.p95 = percentile(times, 0.95);
  stats.worst = times.back();
  return stats;
}

void printStats(const char* what, const std::vector<double>& times) {
  const FrameStats stats = statsOf(times);
  std::printf("  %-22s frames %5zu, median %6.1f ms, p95 %6.1f ms, worst %6.1f ms\n", what,
              stats.frames, stats.median, stats.p95, stats.worst);
}

// Every turn of the run, by what the game was doing when the turn began.
struct RunTimes {
  std::vector<double> frontEnd;  // splash, title, menu and the scene changes between them
  std::vector<double> menuHeld;  // the menu held still, warm-up turns left out
  std::vector<double> menuHeldProcessor;
  std::vector<double> driving;  // the driving scene's running frames, not paused
  std::vector<double> drivingProcessor;
  std::vector<double> results;  // the result screens
  std::vector<double> loads;    // the load frame of each course
  std::vector<double> loadsProcessor;
  std::vector<double> otherDriving;
  double firstFrame = 0.0;  // milliseconds from process start to the first presented frame
  double peakMemoryMegabytes = 0.0;
  std::vector<CourseScore> scores;
};

bool playNormalRun(Kit& realKit, WindowSize window, double startedAgo, Clock::time_point mainStart,
                   RunTimes& times) {
  SaveData settings;
  settings.screenMode = screenModeFor(window);
  if (settings.screenMode < 0 || !save(settings)) {
    std::fprintf(stderr, "the window %dx%d is none of the game's sizes\n", window.width,
                 window.height);
    return false;
  }
  // Held on the heap like the game's own: the record is large.
  auto game = std::make_unique<GameState>();
  PilotedKit kit(realKit, *game);
  if (!startUp(*game, kit)) {
    std::fprintf(stderr, "the game did not start\n");
    return false;
  }

  for (int turn = 1; turn <= MostRunTurns; ++turn) {
    const SceneId scene = game->scene.id;
    const DrivePhase phase = game->run.drivePhase;
    const bool paused = game->driving.train.pauseSelection != NotPaused;
    const int menuTurnsHeld = kit.menuTurnsHeld();

    const double processorStart = processorMilliseconds();
    const Clock::time_point start = Clock::now();
    if (!continueLoop(*game, kit)) break;
    runTurn(*game, kit);
    const Clock::time_point end = Clock::now();
    const double took = millisecondsBetween(start, end) - kit.takeUncountedMilliseconds();
    if (turn == 1) times.firstFrame = startedAgo + millisecondsBetween(mainStart, end);
    if (turn % ProgressTurns == 0) std::fprintf(stderr, "  %d turns\n", turn);

    if (kit.menuTurnsHeld() > menuTurnsHeld) {
      if (kit.menuTurnsHeld() > MenuWarmUpTurns) {
        times.menuHeld.push_back(took);
        times.menuHeldProcessor.push_back(processorMilliseconds() - processorStart);
      }
    } else if (scene != SceneId::Driving) {
      times.frontEnd.push_back(took);
    } else if (phase == DrivePhase::Loading && game->run.drivePhase == DrivePhase::Running) {
      times.loads.push_back(took);
      times.loadsProcessor.push_back(processorMilliseconds() - processorStart);
    } else if (phase == DrivePhase::Running && !paused) {
      times.driving.push_back(took);
      times.drivingProcessor.push_back(processorMilliseconds() - processorStart);
    } else if (phase == DrivePhase::Results) {
      times.results.push_back(took);
    } else {
      times.otherDriving.push_back(took);
    }
  }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  times.peakMemoryMegabytes = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
  times.scores = kit.autopilot().scores;
  if (times.scores.size() != 2) {
    std::fprintf(stderr, "the autopilot did not finish the run\n");
    return false;
  }
  return true;
}

// The full-screen passes alone, timed as the game's turn is: from the loop's present and message
// pump through the back buffer's clear, the passes and the present that waits for the drawing.
struct FloorTimes {
  std::vector<double> wall;
  std::vector<double> processor;
};

template <typename Passes>
FloorTimes timeFloor(Kit& kit, Passes passes) {
  FloorTimes times;
  for (int frame = 0; frame < FloorWarmUpFrames + FloorTimedFrames; ++frame) {
    const double processorStart = processorMilliseconds();
    const Clock::time_point start = Clock::now();
    kit.present();
    kit.pumpMessages();
    kit.setDrawTarget(BackBuffer);
    kit.clearDrawTarget();
    passes();
    kit.present();
    if (frame < FloorWarmUpFrames) continue;
    times.wall.push_back(millisecondsBetween(start, Clock::now()));
    times.processor.push_back(processorMilliseconds() - processorStart);
  }
  return times;
}

struct Floors {
  FloorTimes driving;
  FloorTimes menu;
};

// What the driving frame cannot do without: the sky over the windscreen, the composition screen
// cleared and given the cab picture, and the composition laid over the window. What the menu frame
// cannot: its picture drawn into the composition and the composition stretched over the window.
bool measureFloors(Kit& kit, WindowSize window, Floors& floors) {
  const ImageHandle composition = kit.makeScreen(LogicalWidth, LogicalHeight, true);
  const ImageHandle sky = kit.loadImage("Assets\\Image\\Background.png");
  const ImageHandle cab = kit.loadImage("Assets\\Image\\Cab.png");
  const ImageHandle menu = kit.loadImage("Assets\\Image\\Menu.png");
  if (composition == NoHandle || sky == NoHandle || cab == NoHandle || menu == NoHandle) {
    std::fprintf(stderr, "the floor's pictures did not load\n");
    return false;
  }
  const int width = window.width;
  const int height = window.height;
  const DrawArea windscreen = windscreenArea(width, height);
  floors.driving = timeFloor(kit, [&] {
    kit.setDrawArea(windscreen.x1, windscreen.y1, windscreen.x2, windscreen.y2);
    kit.drawStretched(0, 0, width, height, sky, false);
    kit.setDrawTarget(composition);
    kit.clearDrawTarget();
    kit.setBlendMode(BlendMode::None, 255);
    kit.drawImage(0, 0, cab, true);
    kit.setDrawTarget(BackBuffer);
    kit.setBlendMode(BlendMode::Alpha, 255);
    kit.drawStretched(0, 0, width, height, composition, true);
    kit.setBlendMode(BlendMode::None, 255);
  });
  floors.menu = timeFloor(kit, [&] {
    kit.setDrawTarget(composition);
    kit.setBlendMode(BlendMode::None, 255);
    kit.drawImage(0, 0, menu, false);
    kit.setDrawTarget(BackBuffer);
    kit.drawStretched(0, 0, width, height, composition, false);
  });
  for (ImageHandle image : {composition, sky, cab, menu}) kit.releaseImage(image);
  return true;
}

void report(WindowSize window, const RunTimes& run, const Floors& floors) {
  std::printf("window %dx%d, the normal run:\n", window.width, window.height);
  printStats("front end", run.frontEnd);
  printStats("result screens", run.results);
  printStats("other driving scene", run.otherDriving);
  printStats("driving", run.driving);
  printStats("driving processor", run.drivingProcessor);
  printStats("driving floor", floors.driving.wall);
  printStats("driving floor processor", floors.driving.processor);
  printStats("menu held still", run.menuHeld);
  printStats("menu held processor", run.menuHeldProcessor);
  printStats("menu floor", floors.menu.wall);
  printStats("menu floor processor", floors.menu.processor);
  // Processor time counts the rasteriser's threads' work and not their waits for a core, so on a
  // machine that others share its ratio is the steadier one.
  std::printf("  processor time ratio    driving %.2f, menu %.2f\n",
              statsOf(run.drivingProcessor).median / statsOf(floors.driving.processor).median,
              statsOf(run.menuHeldProcessor).median / statsOf(floors.menu.processor).median);
  for (size_t i = 0; i < run.loads.size(); ++i)
    std::printf("  course %zu load frame     %.1f ms, processor %.1f ms\n", i + 1, run.loads[i],
                run.loadsProcessor[i]);
  for (const CourseScore& score : run.scores)
    std::printf("  course %d score          %d\n", score.course, score.total());

  const FrameStats driving = statsOf(run.driving);
  const FrameStats drivingFloor = statsOf(floors.driving.wall);
  const double load =
      run.loads.empty() ? 0.0 : *std::max_element(run.loads.begin(), run.loads.end());
  std::printf(
      "window %dx%d: frames %zu, median %.1f ms, p95 %.1f ms, worst %.1f ms, floor %.1f ms, "
      "ratio %.2f, load %.0f ms, first frame %.0f ms, peak memory %.0f MB\n",
      window.width, window.height, driving.frames, driving.median, driving.p95, driving.worst,
      drivingFloor.median, driving.median / drivingFloor.median, load, run.firstFrame,
      run.peakMemoryMegabytes);
  const FrameStats menu = statsOf(run.menuHeld);
  const FrameStats menuFloor = statsOf(floors.menu.wall);
  std::printf(
      "menu %dx%d: frames %zu, median %.1f ms, p95 %.1f ms, worst %.1f ms, floor %.1f ms, "
      "ratio %.2f\n",
      window.width, window.height, menu.frames, menu.median, menu.p95, menu.worst, menuFloor.median,
      menu.median / menuFloor.median);
}

}  // namespace

int main(int argc, char** argv) {
  const double startedAgo = millisecondsSinceProcessStart();
  const Clock::time_point mainStart = Clock::now();

  WindowSize window;
  int multisamples = 0;
  constexpr std::string_view WindowPrefix = "--window=";
  constexpr std::string_view MultisamplePrefix = "--multisample=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    bool understood =
        argument.starts_with(WindowPrefix)
            ? std::sscanf(argv[i] + WindowPrefix.size(), "%dx%d", &window.width, &window.height) ==
                  2
            : argument.starts_with(MultisamplePrefix) &&
                  std::sscanf(argv[i] + MultisamplePrefix.size(), "%d", &multisamples) == 1 &&
                  multisamples >= 0;
    if (!understood) {
      std::fprintf(stderr, "usage: %s [--window=WIDTHxHEIGHT] [--multisample=SAMPLES]\n", argv[0]);
      return 2;
    }
  }

  WorkingFolder folder;
  if (!folder.made()) return 1;
  SdlKitOptions options;
  options.presentWaitsForDrawing = true;
  // Every frame is drawn, the repeated ones too: these time what drawing costs.
  options.skipUnchangedTurns = false;
  options.multisamples = multisamples;
  std::unique_ptr<Kit> kit = makeSdlKit(options);

  RunTimes run;
  Floors floors;
  if (!playNormalRun(*kit, window, startedAgo, mainStart, run) ||
      !measureFloors(*kit, window, floors)) {
    kit->shutdown();
    return 1;
  }
  kit->shutdown();
  report(window, run, floors);
  return 0;
}
