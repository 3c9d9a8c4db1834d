#pragma once

#include "platform/kit.h"

// Runs the whole game on the given kit and returns the process's exit status.
int runGame(Kit& kit);
