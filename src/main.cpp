#include "app/game.h"
#include "platform/sdl/sdl_kit.h"

int main() {
  SdlKit kit;
  return runGame(kit);
}
