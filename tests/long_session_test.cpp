// Long sessions on the headless kit: a train left standing in the driving scene past midnight,
// and the menu → run → pause → quit round played again and again. Live objects and the kit's
// records must stay flat. The short forms run here; VELMAROD_STAND_HOURS (whole game hours from
// the course's start at about ten o'clock, so 15 pass midnight) and VELMAROD_QUIT_ROUNDS make the
// long ones (scripts/long-sessions), which also print the process's resident memory.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tour_player.h"
#include "watching_kit.h"

namespace fs = std::filesystem;

namespace {

int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

long residentKib() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct LiveCounts {
  int images = 0, models = 0, sounds = 0;
  size_t recordBytes = 0;
  bool operator==(const LiveCounts&) const = default;
};

LiveCounts liveCounts(const HeadlessKit& kit) {
  return {kit.liveImages(), kit.liveModels(), kit.liveSounds(), kit.recordBytes()};
}

class LongSession : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("velmarod-long-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    game = std::make_unique<GameState>();
    game->settings.saveDataPath = (folder_ / "savedata").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  HeadlessKit kit{fs::path(VELMAROD_ASSETS_DIR).parent_path().string()};
  std::unique_ptr<GameState> game;
  fs::path folder_;
};

TEST_F(LongSession, ATrainStandingPastMidnightKeepsEverythingFlat) {
  const int hours = fromEnvironment("VELMAROD_STAND_HOURS", 0);
  TourPlayer player;
  player.plan = {TourStop::QuitRun};
  ASSERT_TRUE(startUp(*game, kit));
  // Into the driving scene by the menu, then hands off: the train stands in emergency.
  for (int turn = 0;
       !(game->scene.id == SceneId::Driving && game->run.drivePhase == DrivePhase::Running);
       ++turn) {
    ASSERT_LT(turn, 2000) << "the tour never reached a running course";
    ASSERT_TRUE(continueLoop(*game, kit));
    steerTour(player, *game, kit);
    runTurn(*game, kit);
  }
  for (bool& key : kit.keys) key = false;
  // The short form starts two minutes before midnight; the long one stands from the start.
  if (hours == 0) {
    game->driving.train.hour = 23;
    game->driving.train.minute = 58;
  }
  const int64_t turns = hours > 0 ? int64_t{hours} * 3600 * 30 : 4 * 60 * 30;

  LiveCounts settled;
  bool wrapped = false;
  const long startKib = residentKib();
  for (int64_t turn = 0; turn < turns; ++turn) {
    ASSERT_TRUE(continueLoop(*game, kit));
    runTurn(*game, kit);
    wrapped |= game->driving.train.hour == 0 && game->driving.train.minute == 0;
    if (turn == 30 * 30) settled = liveCounts(kit);
    if (turn > 30 * 30 && turn % (30 * 60) == 0) {
      ASSERT_EQ(liveCounts(kit), settled) << turn;
    }
    if (hours > 0 && turn % (30 * 3600) == 0)
      std::printf("stand: game hour %lld, %02d:%02d, rss %ld KiB\n",
                  static_cast<long long>(turn / (30 * 3600)), game->driving.train.hour,
                  game->driving.train.minute, residentKib());
  }
  EXPECT_TRUE(wrapped) << "the clock passed midnight";
  EXPECT_EQ(game->scene.id, SceneId::Driving);
  EXPECT_EQ(game->driving.train.speed, 0.0);
  EXPECT_EQ(liveCounts(kit), settled);
  std::printf("stand: %lld turns, live %d images %d models %d sounds, rss %ld → %ld KiB\n",
              static_cast<long long>(turns), kit.liveImages(), kit.liveModels(), kit.liveSounds(),
              startKib, residentKib());
}

TEST_F(LongSession, MenuRunPauseQuitRoundsLeaveNothingBehind) {
  const int rounds = fromEnvironment("VELMAROD_QUIT_ROUNDS", 15);
  WatchingKit watch(kit);
  TourPlayer player;
  player.plan.assign(static_cast<size_t>(rounds), TourStop::QuitRun);
  std::vector<LiveCounts> onSplash;  // on each return to the splash
  std::vector<long> kibOnSplash;
  SceneId lastScene = SceneId::Splash;
  // The watcher remembers every handle ever released, so it grows with the rounds; the long form
  // measures the game's memory alone.
  constexpr int MostWatchedRounds = 100;
  Kit& gameKit = rounds <= MostWatchedRounds ? static_cast<Kit&>(watch) : kit;
  const TourRecord tour = runTour(player, kit, gameKit, *game, rounds * 2000, [&] {
    if (game->scene.id == SceneId::Splash && lastScene == SceneId::Driving) {
      onSplash.push_back(liveCounts(kit));
      kibOnSplash.push_back(residentKib());
    }
    lastScene = game->scene.id;
  });

  ASSERT_TRUE(tour.quit) << "stopped at round " << player.next << " after " << tour.turns;
  ASSERT_EQ(onSplash.size(), static_cast<size_t>(rounds));
  EXPECT_EQ(watch.misuseCount, 0) << (watch.misuses.empty() ? "" : watch.misuses.front());
  // Every round ends with the objects the first one ended with. The kit's records vary a little
  // with what the last turns drew, but must not grow round by round.
  const size_t firstBytes = onSplash[0].recordBytes;
  for (size_t round = 1; round < onSplash.size(); ++round) {
    ASSERT_EQ(onSplash[round].images, onSplash[0].images) << "round " << round;
    ASSERT_EQ(onSplash[round].models, onSplash[0].models) << "round " << round;
    ASSERT_EQ(onSplash[round].sounds, onSplash[0].sounds) << "round " << round;
    ASSERT_LE(onSplash[round].recordBytes, firstBytes + firstBytes / 10) << "round " << round;
  }
  std::printf(
      "rounds: %d in %d turns, on the splash %d images %d models %d sounds, "
      "rss %ld → %ld KiB\n",
      rounds, tour.turns, onSplash.back().images, onSplash.back().models, onSplash.back().sounds,
      kibOnSplash.front(), kibOnSplash.back());
}

}  // namespace
