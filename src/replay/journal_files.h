#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

// Where the sessions' journals are kept: one file a session in replays/ of the game's data folder,
// named by the local date and time the session started, the newest KeptJournals of them.

constexpr const char* ReplaysFolder = "replays";
constexpr size_t KeptJournals = 100;

// "2026-12-16_14-03-22.journal"; a second session started in the same second is "...-2.journal",
// and so on up to "-9". Names sort as the sessions started.
std::string journalFileName(const std::tm& local, int sameSecond);
bool isJournalFileName(std::string_view name);

struct CreatedJournal {
  int file = -1;  // open for writing; -1 when none could be made
  std::string path;
  std::string why;  // what failed, when file is -1
};

// Makes the folder if it is missing (private to the player) and a new file in it named by the
// time, readable by the player alone; never opens an existing file or follows a link.
CreatedJournal createJournalFile(const std::string& folder, std::time_t now);

// Removes the oldest journals until at most keep remain. Only ordinary files named as journals
// are counted or removed; anything else in the folder is left alone.
void pruneJournals(const std::string& folder, size_t keep);
