// Records the session whose pictures docs/look keeps, as a journal the game replays: the settings
// screen, the normal run driven by the sim's autopilot with the pause menu opened once on the
// open line, and the start of a tutorial run. It plays on the headless kit, so the journal comes
// out the same on every machine.
// Usage: velmarod_look_record JOURNAL

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/game.h"
#include "drive/stop_scoring.h"
#include "platform/asset_path.h"
#include "platform/headless/headless_kit.h"
#include "replay/journal_kit.h"
#include "sim/autopilot.h"
#include "state/game_state.h"
#include "state/version.h"

namespace {

// A key is held on its turn and the next, then up for a turn, as the autopilot presses them.
constexpr int PressTurns = 2;
constexpr int PressSpacing = 3;
// Turns a screen is left standing before the next key, so that its picture has settled.
constexpr int SettleTurns = 90;
// The pause menu opens once the train is this close to Dovrel, on the open line at speed.
constexpr int32_t PauseAtDistance = 240;
// Turns between the pause menu's keys: open, down to the quit entry, back up, close.
constexpr int PauseStepTurns = 60;
// Turns the tutorial's first panels are watched before the window is closed.
constexpr int TutorialTurns = 600;

enum MenuEntry { TutorialRun = 0, NormalRun = 1, SettingsEntry = 2 };
// What each visit to the menu chooses, in order.
constexpr MenuEntry MenuVisits[] = {SettingsEntry, NormalRun, TutorialRun};

std::string executableFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string self(path, static_cast<size_t>(length));
  return self.substr(0, self.rfind('/'));
}

// Plays the front end and the pause by its own presses and leaves the driving to the autopilot.
struct Director {
  Autopilot pilot;
  int heldKey = -1;
  int64_t lastPressTurn = -10;
  int menuVisit = 0;
  int64_t pauseOpenedTurn = -1;  // -1 until the pause menu has been opened

  void press(HeadlessKit& kit, int64_t turn, int key) {
    kit.keys[key] = true;
    heldKey = key;
    lastPressTurn = turn;
  }

  void steer(const GameState& game, HeadlessKit& kit, int64_t turn) {
    if (heldKey >= 0 && turn >= lastPressTurn + PressTurns) {
      kit.keys[heldKey] = false;
      heldKey = -1;
    }
    if (turn < lastPressTurn + PressSpacing) return;
    const SceneControl& scene = game.scene;
    switch (scene.id) {
      case SceneId::Title:
        if (scene.frameInScene >= SettleTurns) press(kit, turn, KeyCode::Space);
        break;
      case SceneId::Menu:
        steerMenu(game, kit, turn);
        break;
      case SceneId::Settings:
        if (scene.frameInScene >= SettleTurns) press(kit, turn, KeyCode::Space);
        break;
      case SceneId::Driving:
        if (game.run.tutorialStep != NormalRunTutorialStep) {
          if (scene.frameInScene >= TutorialTurns) kit.windowClosed = true;
        } else if (!steerPause(game, kit, turn)) {
          steerAutopilot(pilot, game, kit, turn);
        }
        break;
      default:
        break;
    }
  }

  void steerMenu(const GameState& game, HeadlessKit& kit, int64_t turn) {
    if (game.scene.frameInScene < 1) return;
    const int wanted = MenuVisits[menuVisit];
    if (game.cursors.menuCursor < wanted) {
      press(kit, turn, KeyCode::Down);
    } else if (game.cursors.menuCursor > wanted) {
      press(kit, turn, KeyCode::Up);
    } else if (game.scene.frameInScene >= SettleTurns) {
      press(kit, turn, KeyCode::Space);
      ++menuVisit;
    }
  }

  // True while the pause takes the keys from the autopilot: it opens once, between two of the
  // autopilot's presses, and every later step is timed from its opening.
  bool steerPause(const GameState& game, HeadlessKit& kit, int64_t turn) {
    const TrainState& train = game.driving.train;
    if (pauseOpenedTurn < 0) {
      const bool due = game.run.courseNumber == 1 && game.run.drivePhase == DrivePhase::Running &&
                       train.distanceToStop <= PauseAtDistance && pilot.heldKey < 0 &&
                       turn >= pilot.lastPressTurn + PressSpacing;
      if (!due) return false;
      pauseOpenedTurn = turn;
      press(kit, turn, KeyCode::Escape);
      return true;
    }
    const int64_t since = turn - pauseOpenedTurn;
    if (since == PauseStepTurns) press(kit, turn, KeyCode::Down);
    if (since == 2 * PauseStepTurns) press(kit, turn, KeyCode::Up);
    if (since == 3 * PauseStepTurns) press(kit, turn, KeyCode::Escape);
    return since <= 3 * PauseStepTurns + PressSpacing;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s JOURNAL\n", argv[0]);
    return 2;
  }
  const int file = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) {
    std::perror(argv[1]);
    return 1;
  }

  HeadlessKit kit(programPlaceFor(executableFolder()).assetsParent);
  JournalKit journal(kit);
  // Held on the heap like the game's own: the record is large. No settings file is read or
  // written: the session starts from the defaults.
  auto game = std::make_unique<GameState>();
  game->settings.saveDataPath.clear();
  Director director;
  kit.beforeTurn = [&](HeadlessKit& k, int turn) { director.steer(*game, k, turn); };
  if (!startUp(*game, journal)) {
    std::fprintf(stderr, "the game did not start\n");
    return 1;
  }

  JournalHeader header;
  header.version = GameVersion;
  // A fixed date, so that the journal is the same every time it is made.
  header.date = "2026-12-16T12:00:00+0000";
  header.pad = false;
  header.saveData = game->settings.startUpSaveData;
  std::string why;
  if (!journal.begin(file, header, why)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
    return 1;
  }

  DrivePhase phase = game->run.drivePhase;
  int64_t turns = 0;
  while (continueLoop(*game, journal)) {
    runTurn(*game, journal);
    ++turns;
    if (stopScored(phase, game->run.drivePhase))
      journal.flushWithNote(scoreLine(game->driving.train.courseNumber, game->driving.score));
    phase = game->run.drivePhase;
  }
  journal.finish(turns, game->scene.id == SceneId::Quit);
  journal.shutdown();
  std::printf("%lld turns\n", static_cast<long long>(turns));
  return director.pilot.scores.size() == 2 ? 0 : 1;
}
