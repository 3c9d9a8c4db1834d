// The whole game toured with a damaged copy of its assets: without the folder, and with every
// file of one kind missing, cut short or replaced by garbage. Each tour takes every scene, both
// courses, the tutorial, the pause menu and the lever's inspection; the game must finish it with
// the damaged objects simply absent and one line on standard error for each file it could not
// load.

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string_view>

#include "tour_player.h"
#include "watching_kit.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { None, NoFolder, Missing, Truncated, Garbage };

struct DamageCase {
  const char* name;
  const char* extension;  // the kind of file damaged
  Damage damage;
};

const DamageCase DamageCases[] = {
    {"Intact", "", Damage::None},
    {"NoAssetsFolder", "", Damage::NoFolder},
    {"PicturesMissing", ".png", Damage::Missing},
    {"PicturesTruncated", ".png", Damage::Truncated},
    {"PicturesGarbage", ".png", Damage::Garbage},
    {"ModelsMissing", ".mqo", Damage::Missing},
    {"ModelsTruncated", ".mqo", Damage::Truncated},
    {"ModelsGarbage", ".mqo", Damage::Garbage},
    {"WavesMissing", ".wav", Damage::Missing},
    {"WavesTruncated", ".wav", Damage::Truncated},
    {"WavesGarbage", ".wav", Damage::Garbage},
    {"Mp3Missing", ".mp3", Damage::Missing},
    {"Mp3Truncated", ".mp3", Damage::Truncated},
    {"Mp3Garbage", ".mp3", Damage::Garbage},
};

std::string readBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The game's name for a file under Assets: "Assets\Image\Title.png".
std::string gamePath(const fs::path& relative) {
  std::string path = "Assets\\" + relative.generic_string();
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// A copy of the built Assets under folder, intact files linked, damaged ones written; returns the
// game paths of the damaged files.
std::set<std::string> makeDamagedAssets(const fs::path& folder, const DamageCase& damage) {
  std::set<std::string> damaged;
  if (damage.damage == Damage::NoFolder) return damaged;
  const fs::path source = VELMAROD_ASSETS_DIR;
  std::mt19937 random(20261215);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
    const fs::path relative = fs::relative(entry.path(), source);
    const fs::path target = folder / "Assets" / relative;
    if (entry.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    if (damage.damage == Damage::None || entry.path().extension() != damage.extension) {
      fs::create_symlink(entry.path(), target);
      continue;
    }
    damaged.insert(gamePath(relative));
    std::string bytes = readBytes(entry.path());
    if (damage.damage == Damage::Missing) continue;
    if (damage.damage == Damage::Truncated) bytes.resize(bytes.size() / 2);
    if (damage.damage == Damage::Garbage)
      for (char& byte : bytes) byte = static_cast<char>(random());
    writeBytes(target, bytes);
  }
  return damaged;
}

struct ReportLine {
  std::string path;
  std::string line;
};

// The path a load report names, "Velmarod: cannot load Assets\...: why"; empty for any other
// line.
std::string reportedPath(const std::string& line) {
  constexpr std::string_view Prefix = "Velmarod: cannot load ";
  if (!line.starts_with(Prefix) || !line.substr(Prefix.size()).starts_with("Assets\\")) return "";
  const size_t end = line.find(": ", Prefix.size());
  if (end == std::string::npos || end + 2 == line.size()) return "";
  return line.substr(Prefix.size(), end - Prefix.size());
}

// The kit's lines; the MP3 decoder's own warnings, which the kits cannot silence, are left out.
std::vector<ReportLine> reportLines(const std::string& errors) {
  std::vector<ReportLine> found;
  std::istringstream stream(errors);
  for (std::string line; std::getline(stream, line);) {
    if (!line.starts_with("Velmarod:")) continue;
    found.push_back({reportedPath(line), line});
  }
  return found;
}

class DamagedAssetsTour : public ::testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("velmarod-damaged-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_P(DamagedAssetsTour, EveryScenePlaysWithTheDamagedFilesAbsentAndNamedOnce) {
  const DamageCase& damage = GetParam();
  const std::set<std::string> damaged = makeDamagedAssets(folder_, damage);

  HeadlessKit kit(folder_.string());
  kit.padCountValue = 1;  // for the lever's inspection
  WatchingKit watch(kit);
  auto game = std::make_unique<GameState>();
  game->settings.saveDataPath = (folder_ / "savedata").string();
  TourPlayer player;
  player.plan = {TourStop::LeverSettings, TourStop::QuitRun,   TourStop::KeyboardSettings,
                 TourStop::Tutorial,      TourStop::NormalRun, TourStop::BackToSplash};

  ::testing::internal::CaptureStderr();
  const TourRecord tour = runTour(player, kit, watch, *game, 60000, [] {});
  const std::string errors = ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(tour.quit) << "the tour stopped after " << tour.turns << " turns at stop "
                         << player.next << ", scene " << static_cast<int>(game->scene.id);
  EXPECT_EQ(tour.scenes.size(), 8u) << "every scene and Quit";
  EXPECT_EQ(tour.resultScreens, 2);
  EXPECT_TRUE(tour.tutorialDriven);
  EXPECT_TRUE(tour.paused);
  EXPECT_EQ(watch.misuseCount, 0) << (watch.misuses.empty() ? "" : watch.misuses.front());

  const std::set<std::string> failed(watch.failedLoads.begin(), watch.failedLoads.end());
  std::multiset<std::string> reported;
  for (const ReportLine& report : reportLines(errors)) {
    EXPECT_FALSE(report.path.empty()) << "not a load report: " << report.line;
    reported.insert(report.path);
  }
  EXPECT_EQ(std::set<std::string>(reported.begin(), reported.end()), failed)
      << "one line for each file that did not load:\n"
      << errors;
  EXPECT_EQ(reported.size(), failed.size()) << "each file is named once:\n" << errors;

  if (damage.damage == Damage::None) {
    EXPECT_TRUE(failed.empty());
  }
  if (damage.damage == Damage::NoFolder) {
    EXPECT_EQ(failed, watch.askedLoads);
  } else {
    for (const std::string& path : failed) EXPECT_TRUE(damaged.contains(path)) << path;
  }

  // A missing or garbage file is never loaded; a file cut short may still give what it holds.
  std::set<std::string> askedDamaged;
  for (const std::string& path : watch.askedLoads)
    if (damaged.contains(path)) askedDamaged.insert(path);
  if (damage.damage != Damage::None && damage.damage != Damage::NoFolder) {
    EXPECT_FALSE(askedDamaged.empty()) << "the tour loads files of this kind";
  }
  if (damage.damage == Damage::Missing || damage.damage == Damage::Garbage) {
    EXPECT_EQ(askedDamaged, failed);
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, DamagedAssetsTour, ::testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
