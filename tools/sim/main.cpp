#include <cstdio>
#include <filesystem>

#include "platform/asset_path.h"
#include "sim/sim_run.h"
#include "state/version.h"

namespace {

// Assets is looked for from the executable's folder, as the game looks for it: beside it in the
// build tree, in share/games/velmarod when installed.
std::string executableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int UsageStatus = 2;
  const std::optional<SimOptions> options = parseSimOptions(argc, argv);
  if (!options) {
    std::fputs(SimUsage, stderr);
    return UsageStatus;
  }

  ParsedScript script;
  if (!options->scriptPath.empty()) {
    script = readScriptFile(options->scriptPath, GameVersion, ScriptFileKind::JournalOrScript);
    if (!script.error.empty()) {
      std::fprintf(stderr, "velmarod-sim: %s\n", script.error.c_str());
      return UsageStatus;
    }
  }
  // A journal's settings are the game's at its start; a settings file named for the run begins
  // as they were.
  if (script.header && !options->saveDataPath.empty() &&
      !save(script.header->saveData, options->saveDataPath)) {
    std::fprintf(stderr, "velmarod-sim: %s: cannot write the settings\n",
                 options->saveDataPath.c_str());
    return UsageStatus;
  }

  const std::string& tracePath = options->tracePath;
  std::FILE* trace = nullptr;
  if (tracePath == "-") {
    trace = stdout;
  } else if (!tracePath.empty()) {
    trace = std::fopen(tracePath.c_str(), "w");
    if (!trace) {
      std::fprintf(stderr, "velmarod-sim: %s: cannot write the trace\n", tracePath.c_str());
      return UsageStatus;
    }
  }

  std::FILE* kitLog = nullptr;
  if (!options->kitLogPath.empty() && !(kitLog = std::fopen(options->kitLogPath.c_str(), "w"))) {
    std::fprintf(stderr, "velmarod-sim: %s: cannot write the kit log\n",
                 options->kitLogPath.c_str());
    return UsageStatus;
  }

  const SimResult result = runSimulation(*options, script, trace,
                                         programPlaceFor(executableFolder()).assetsParent, kitLog);

  // The trace may be on standard output; the scores then go to standard error.
  std::FILE* scoreOutput = trace == stdout ? stderr : stdout;
  for (const std::string& line : result.scoreLines) std::fprintf(scoreOutput, "%s\n", line.c_str());

  if (trace) {
    const bool written = std::fflush(trace) == 0 && !std::ferror(trace);
    if ((trace != stdout && std::fclose(trace) != 0) || !written) {
      std::fprintf(stderr, "velmarod-sim: %s: cannot write the trace\n", tracePath.c_str());
      return UsageStatus;
    }
  }
  if (kitLog && std::fclose(kitLog) != 0) {
    std::fprintf(stderr, "velmarod-sim: %s: cannot write the kit log\n",
                 options->kitLogPath.c_str());
    return UsageStatus;
  }
  return processStatus(result.gameStatus);
}
