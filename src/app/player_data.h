#pragma once

#include <unistd.h>

#include <string>

// Whether the running player may reach a path in the given ways, as access(2) answers.
using AccessCheck = int (*)(const char* path, int mode);

// The folder an installed game keeps the player's files in, as SDL's preference path names it:
// $XDG_DATA_HOME/velmarod, or ~/.local/share/velmarod where XDG_DATA_HOME is unset, empty or not
// absolute. Empty when neither variable gives a folder.
std::string playerDataFolder(const char* xdgDataHome, const char* home);

// Makes the folder and any missing parents, each private to the player (0700). True when the
// folder exists and can be written; otherwise why says what failed. Tests, run as root who may
// write anywhere, give their own mayAccess.
bool preparePlayerDataFolder(const std::string& folder, std::string& why,
                             AccessCheck mayAccess = access);
