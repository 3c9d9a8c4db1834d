#pragma once

#include <memory>
#include <string>

#include "platform/asset_path.h"
#include "platform/kit.h"

// What a caller may ask of the real kit beyond the Kit operations.
struct SdlKitOptions {
  // present returns only once the rasteriser has finished the frame. A software rasteriser draws
  // on threads of its own, so a timed frame needs this to include its drawing; the game does not.
  bool presentWaitsForDrawing = false;
  // The folder that holds Assets, as findProgramPlace found it; empty to let the kit find it.
  std::string assetsParent;
  // present leaves out the drawing and the swap of a turn whose picture would be exactly the one
  // the window shows already. Off to prove that leaving them out changes nothing, and to time
  // what drawing costs.
  bool skipUnchangedTurns = true;
  // Samples per pixel of the window's buffer; 0 for one. The game draws with one: its soft-edged
  // wires cost nothing, where multisampling costs the software rasteriser more than a twentieth
  // of a frame. Kept to measure that again.
  int multisamples = 0;
};

// The real kit, behind Kit, so that its users compile without any SDL or GL header.
std::unique_ptr<Kit> makeSdlKit(const SdlKitOptions& options = {});

// Where this program finds its assets, from the folder its executable is in: the one decision
// between the build tree and an install.
ProgramPlace findProgramPlace();
