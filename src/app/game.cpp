#include "app/game.h"

int runGame(Kit&) {
  return 0;
}
