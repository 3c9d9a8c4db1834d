/*
 * Builds the SDL kit from its options, and works out the program's place from the folder SDL
 * reports.
 */
#include "platform/sdl/sdl_kit_factory.h"

#include "platform/sdl/sdl_kit.h"

std::unique_ptr<Kit> makeSdlKit(const SdlKitOptions& options) {
  return std::make_unique<SdlKit>(options);
}

ProgramPlace findProgramPlace() {
  std::string programFolder;
  if (char* base = SDL_GetBasePath()) {
    programFolder = base;
    SDL_free(base);
  }
  return programPlaceFor(programFolder);
}
