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

// The journals' folder, open; descriptor is -1 when it could not be opened, and why says so.
struct JournalFolder {
  int descriptor = -1;
  std::string path;
  std::string why;
};

// Opens the folder at path, made if it is missing (private to the player). A link in its place is
// never followed: journals are written and removed only in a folder of their own.
JournalFolder openJournalFolder(const std::string& path);

struct CreatedJournal {
  int file = -1;     // open for writing; -1 when none could be made
  std::string name;  // in the folder
  std::string why;   // what failed, when file is -1
};

// Makes a new file in the folder named by the time, readable by the player alone; never opens an
// existing file or follows a link.
CreatedJournal createJournalFile(const JournalFolder& folder, std::time_t now);

// Removes the oldest journals until at most keep remain, never the one named writing. Only
// ordinary files named as journals are counted or removed; anything else is left alone.
void pruneJournals(const JournalFolder& folder, size_t keep, std::string_view writing);
