#pragma once

#include <string>

// The folder an installed game keeps the player's files in, as SDL's preference path names it:
// $XDG_DATA_HOME/velmarod, or ~/.local/share/velmarod where XDG_DATA_HOME is unset, empty or not
// absolute. Empty when neither variable gives a folder.
std::string playerDataFolder(const char* xdgDataHome, const char* home);

// Makes the folder and any missing parents, each private to the player (0700). True when the
// folder exists and can be written; otherwise why says what failed.
bool preparePlayerDataFolder(const std::string& folder, std::string& why);
