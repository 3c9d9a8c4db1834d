// The game's own work on the headless kit, where drawing costs nothing: one running frame of the
// driving scene, a course's load frame and a whole normal run played by the autopilot. Ends with
// one summary line.

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "bench_support.h"
#include "platform/headless/headless_kit.h"
#include "replay/journal_kit.h"
#include "sim/sim_run.h"
#include "state/game_state.h"

namespace {

std::string assetsParent;  // the folder that holds Assets

std::unique_ptr<GameState> startGame(Kit& kit) {
  auto game = std::make_unique<GameState>();
  if (!startUp(*game, kit)) return nullptr;
  return game;
}

bool running(const GameState& game) {
  return game.run.drivePhase == DrivePhase::Running && game.driving.train.distanceToStop > 0;
}

// A running frame, course after course: the train is held at speed and the course loaded afresh
// (untimed) each time it passes the stop marker.
void RunningFrame(benchmark::State& state, int32_t course, bool journalled) {
  HeadlessKit headless(assetsParent);
  // Journalled, the game reads its input through the kit that writes the journal, as it plays.
  JournalKit journal(headless);
  Kit& kit = journalled ? static_cast<Kit&>(journal) : headless;
  std::unique_ptr<GameState> game = startGame(kit);
  std::string why;
  if (journalled &&
      !journal.begin(open("bench.journal", O_WRONLY | O_CREAT | O_TRUNC, 0600), {}, why)) {
    state.SkipWithError(("the journal could not be begun: " + why).c_str());
    return;
  }
  if (!game) {
    state.SkipWithError("the game did not start");
    return;
  }
  loadCourse(*game, kit, course);
  for (auto _ : state) {
    if (!running(*game)) {
      state.PauseTiming();
      loadCourse(*game, kit, course);
      state.ResumeTiming();
      if (!running(*game)) {
        state.SkipWithError("the course did not load");
        return;
      }
    }
    driveTurn(*game, kit, HeldSpeed);
  }
}

// The load frame: the world built, the course's pictures and sounds read from disk (from the
// system's file cache, after the first) and the silent loops started.
void LoadFrame(benchmark::State& state, int32_t course) {
  HeadlessKit kit(assetsParent);
  std::unique_ptr<GameState> game = startGame(kit);
  if (!game) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    prepareCourseLoad(*game, kit, course);
    state.ResumeTiming();
    continueLoop(*game, kit);
    runTurn(*game, kit);
  }
  if (game->run.drivePhase != DrivePhase::Running) state.SkipWithError("the course did not load");
}

// The whole normal run, title to splash, with the autopilot's own planning included.
void AutopilotRun(benchmark::State& state) {
  SimOptions options;
  options.autopilot = true;
  SimResult result;
  for (auto _ : state) result = runSimulation(options, {}, nullptr, assetsParent);
  int32_t total = 0;
  for (const CourseScore& score : result.scores) total += score.total();
  if (result.scores.size() != 2) {
    state.SkipWithError("the autopilot did not finish the run");
    return;
  }
  state.counters["turns"] = result.turns;
  state.counters["score"] = total;
}

// Seconds per iteration of one benchmark run, by the wall clock and by the processor. All this
// work is on one thread and never waits, so on a machine that others share the processor time is
// the work and the wall clock also holds the waits for a turn on a core.
struct IterationTimes {
  std::vector<double> wall;
  std::vector<double> processor;
};

// The console's table, plus each benchmark's times per iteration for the summary line.
class SummaryReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
      IterationTimes& times = times_[run.benchmark_name()];
      const double iterations = static_cast<double>(run.iterations);
      times.wall.push_back(run.real_accumulated_time / iterations);
      times.processor.push_back(run.cpu_accumulated_time / iterations);
    }
  }

  // The slowest of the named benchmarks' medians over repetitions; zeros when none ran.
  std::pair<double, double> slowest(std::initializer_list<const char*> names) {
    std::pair<double, double> slowest{0.0, 0.0};
    for (const char* name : names) {
      IterationTimes& times = times_[name];
      if (times.wall.empty()) continue;
      std::sort(times.wall.begin(), times.wall.end());
      std::sort(times.processor.begin(), times.processor.end());
      slowest.first = std::max(slowest.first, percentile(times.wall, 0.5));
      slowest.second = std::max(slowest.second, percentile(times.processor, 0.5));
    }
    return slowest;
  }

 private:
  std::map<std::string, IterationTimes> times_;
};

void registerBenchmarks() {
  for (int32_t course : {1, 2}) {
    const std::string number = std::to_string(course);
    benchmark::RegisterBenchmark(("RunningFrame/" + number).c_str(), RunningFrame, course, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("JournalledRunningFrame/" + number).c_str(), RunningFrame, course,
                                 true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("LoadFrame/" + number).c_str(), LoadFrame, course)
        ->Unit(benchmark::kMillisecond);
  }
  // One run takes seconds, so the first iteration is all there is.
  benchmark::RegisterBenchmark("AutopilotRun", AutopilotRun)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  assetsParent = executableFolder();
  WorkingFolder folder;
  if (!folder.made()) return 1;

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto [frameWall, frameProcessor] = reporter.slowest({"RunningFrame/1", "RunningFrame/2"});
  const auto [loadWall, loadProcessor] = reporter.slowest({"LoadFrame/1", "LoadFrame/2"});
  const auto [runWall, runProcessor] = reporter.slowest({"AutopilotRun"});
  std::printf(
      "logic: running frame %.1f µs, load frame %.1f ms, autopilot run %.2f s (processor time; "
      "wall clock %.1f µs, %.1f ms, %.2f s)\n",
      frameProcessor * 1e6, loadProcessor * 1e3, runProcessor, frameWall * 1e6, loadWall * 1e3,
      runWall);
  return 0;
}
