#include "app/game.h"
#include "platform/sdl/sdl_kit_factory.h"

int main() {
  std::unique_ptr<Kit> kit = makeSdlKit();
  return runGame(*kit);
}
