#include "app/session.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "app/game.h"
#include "drive/stop_scoring.h"
#include "replay/journal_files.h"
#include "replay/journal_kit.h"
#include "replay/replay_kit.h"
#include "state/version.h"

namespace {

// runGame's loop, printing each scored stop as it happens; the journal, if any, is flushed there
// so that a crash later keeps the run. Returns the number of turns that ran.
int64_t loopPrintingScores(GameState& game, Kit& kit, JournalKit* journal) {
  DrivePhase phase = game.run.drivePhase;
  int64_t turns = 0;
  while (continueLoop(game, kit)) {
    runTurn(game, kit);
    ++turns;
    if (stopScored(phase, game.run.drivePhase)) {
      const std::string line = scoreLine(game.driving.train.courseNumber, game.driving.score);
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      if (journal) journal->flushWithNote(line);
    }
    phase = game.run.drivePhase;
  }
  return turns;
}

// The one line of a session whose window was taken from outside the game.
void reportWindowLoss(const char* how) {
  std::fprintf(stderr, "Velmarod: %s; the session ends here\n", how);
}

// A display cut off ends the program inside the kit's call: the journal is finished there.
void finishJournalOnDisplayLoss(void* journal, const char* how) {
  static_cast<JournalKit*>(journal)->finishOnWindowLoss(how);
  reportWindowLoss(how);
}

void reportDisplayLoss(void*, const char* how) {
  reportWindowLoss(how);
}

// runGame's status, or WindowLostStatus when the window was taken away.
int endOfSession(Kit& kit) {
  const char* how = kit.windowLoss();
  if (how == nullptr) return 0;
  reportWindowLoss(how);
  return WindowLostStatus;
}

std::string journalDate(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S%z", &local);
  return date;
}

// Starts the session's journal in replaysFolder with its header and keeps the newest journals
// there; a journal that cannot be made or begun costs the journal, not the game, and is said once.
void beginJournal(JournalKit& journal, const GameState& game, const std::string& replaysFolder) {
  const std::time_t now = std::time(nullptr);
  const JournalFolder folder = openJournalFolder(replaysFolder);
  const CreatedJournal created =
      folder.descriptor >= 0 ? createJournalFile(folder, now) : CreatedJournal{};
  std::string why = folder.descriptor >= 0 ? created.why : folder.why;
  if (created.file >= 0) {
    JournalHeader header;
    header.version = GameVersion;
    header.date = journalDate(now);
    header.pad = game.input.padPresent;
    header.saveData = game.settings.startUpSaveData;
    if (journal.begin(created.file, header, why)) {
      pruneJournals(folder, KeptJournals, created.name);
    } else {
      // A header cut short is no journal, and would count as one of those kept.
      unlinkat(folder.descriptor, created.name.c_str(), 0);
      why = folder.path + "/" + created.name + ": " + why;
    }
  }
  if (!why.empty())
    std::fprintf(stderr, "Velmarod: this session is not journalled: %s\n", why.c_str());
  if (folder.descriptor >= 0) close(folder.descriptor);
}

}  // namespace

int playJournalledSession(Kit& kit, GameState& game, const std::string& replaysFolder) {
  JournalKit journal(kit);
  if (!startUp(game, journal)) return -1;
  // Without a data folder nothing is kept, as start-up has said.
  if (!replaysFolder.empty()) beginJournal(journal, game, replaysFolder);
  journal.setDisplayLossHandler(finishJournalOnDisplayLoss, &journal);
  const int64_t turns = loopPrintingScores(game, journal, &journal);
  journal.finish(turns, game.scene.id == SceneId::Quit);
  const int status = endOfSession(journal);
  journal.shutdown();
  return status;
}

int replaySession(Kit& kit, GameState& game, const ParsedScript& journal) {
  game.settings.saveDataPath.clear();
  if (journal.header) game.settings.saveData = journal.header->saveData;
  ReplayKit replay(kit, journal, true);
  if (!startUp(game, replay)) return -1;
  replay.setDisplayLossHandler(reportDisplayLoss, nullptr);
  loopPrintingScores(game, replay, nullptr);
  const int status = endOfSession(replay);
  replay.shutdown();
  return status;
}
