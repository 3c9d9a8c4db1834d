#include "sim/sim_run.h"

#include <charconv>
#include <climits>
#include <memory>
#include <string_view>

#include "app/game.h"
#include "drive/stop_scoring.h"
#include "replay/replay_kit.h"
#include "sim/kit_log.h"
#include "sim/sim_trace.h"

std::optional<SimOptions> parseSimOptions(int argc, const char* const* argv) {
  SimOptions options;
  for (int at = 1; at < argc; ++at) {
    const std::string_view option = argv[at];
    if (option == "--pad") {
      options.pad = true;
      continue;
    }
    if (option == "--autopilot") {
      options.autopilot = true;
      continue;
    }
    if (at + 1 >= argc) return {};
    const std::string_view value = argv[++at];
    if (value.empty()) return {};
    if (option == "--script") {
      options.scriptPath = value;
    } else if (option == "--trace") {
      options.tracePath = value;
    } else if (option == "--savedata") {
      options.saveDataPath = value;
    } else if (option == "--kit-log") {
      options.kitLogPath = value;
    } else if (option == "--turns") {
      int turns = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), turns);
      // The window closes before turn N + 1, which must still be a number.
      if (error != std::errc() || end != value.data() + value.size() || turns < 0 ||
          turns == INT_MAX)
        return {};
      options.turns = turns;
    } else {
      return {};
    }
  }
  // The autopilot is the only input there is.
  if (options.autopilot && !options.scriptPath.empty()) return {};
  return options;
}

int processStatus(int gameStatus) {
  return gameStatus & 0xFF;
}

SimResult runSimulation(const SimOptions& options, const ParsedScript& script, std::FILE* traceFile,
                        const std::string& assetsParent, std::FILE* kitLog) {
  HeadlessKit kit(assetsParent);
  kit.padCountValue = options.pad ? 1 : 0;
  // Held on the heap like the game's own: the record is large.
  auto game = std::make_unique<GameState>();
  game->settings.saveDataPath = options.saveDataPath.empty() ? SaveDataFile : options.saveDataPath;
  if (script.header) {
    kit.padCountValue = script.header->pad ? 1 : 0;
    game->settings.saveData = script.header->saveData;
    game->settings.saveDataPath = options.saveDataPath;
  }
  // The script's input, held for good once its lines are over, as the script says.
  ReplayKit scripted(kit, script, false);
  Kit& input = options.autopilot ? static_cast<Kit&>(kit) : scripted;
  KitLog logged(input, kitLog);
  Kit& played = kitLog ? static_cast<Kit&>(logged) : input;

  SimResult result;
  Trace trace;
  trace.file = traceFile;
  const int lastTurn = options.turns >= 0 ? options.turns : MaxSimTurns;
  int turnsBegun = 0;
  int turnsWritten = 0;
  DrivePhase phase = game->run.drivePhase;
  auto afterTurn = [&](int turn) {
    writeTurnLine(trace, turn, *game, kit);
    turnsWritten = turn;
    if (stopScored(phase, game->run.drivePhase))
      result.scoreLines.push_back(scoreLine(game->driving.train.courseNumber, game->driving.score));
    phase = game->run.drivePhase;
  };
  Autopilot autopilot;
  // Runs at every message pump: after turn - 1 and before turn, which does not run when the
  // window is closed here or the scene has become Quit. A script's close comes before it, so the
  // hook does not see that turn.
  kit.beforeTurn = [&](HeadlessKit& k, int turn) {
    if (turn > 1) afterTurn(turn - 1);
    if (turn > lastTurn) k.windowClosed = true;
    if (options.autopilot) steerAutopilot(autopilot, *game, k, turn);
    if (k.windowClosed || game->scene.id == SceneId::Quit) return;
    turnsBegun = turn;
    noteTurnStart(trace, *game, k);
  };

  result.gameStatus = runGame(played, *game);
  result.turns = turnsBegun;
  result.scores = autopilot.scores;
  // A window closed during a turn's blocking sound, or by the script, ends the loop before the
  // next pump's hook.
  if (turnsBegun > turnsWritten) afterTurn(turnsBegun);
  writeExitLine(trace, processStatus(result.gameStatus), result.turns, kit);
  return result;
}
