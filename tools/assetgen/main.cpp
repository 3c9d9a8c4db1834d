#include <cstdio>
#include <string>
#include <thread>

#include "assetgen.h"

// Usage: velmarod_assetgen <Assets folder> [<icons folder>]
int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <Assets folder> [<icons folder>]\n", argv[0]);
    return 2;
  }
  std::string assetsDir = argv[1];
  // Sounds share nothing with the drawing, so they are made alongside it.
  bool soundsOk = false;
  std::thread sounds([&] { soundsOk = writeSounds(assetsDir); });
  bool picturesOk = writeFrontEndPictures(assetsDir) && writeCabPictures(assetsDir) &&
                    writeStationAndResultPictures(assetsDir) && writeTrackModels(assetsDir) &&
                    writeSceneryModels(assetsDir) && writeSkyAndHills(assetsDir) &&
                    (argc < 3 || writeDesktopIcons(argv[2]));
  sounds.join();
  return picturesOk && soundsOk ? 0 : 1;
}
