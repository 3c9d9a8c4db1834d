#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "world/world_state.h"

class Kit;

constexpr float EyeHeight = 9.6f;  // camera y, 1.6 above the rails

// A segment end passed this frame and the segment laid 200 m ahead for it.
struct StreamStep {
  bool taken = false;
  int32_t distanceBefore = 0;  // distanceToStop before the step lowered it
};

// Moves the train distance metres along its segment; passing a segment end lays the next segment
// ahead (at most one per frame) and lowers distanceToStop.
StreamStep followTrack(WorldState& world, Kit& kit, int32_t course, double distance,
                       int32_t& distanceToStop);

// The windscreen opening in window pixels, reaching far enough past its edges that every window
// pixel outside it shows only solid desk once the composition is stretched over the window.
DrawArea windscreenArea(int windowWidth, int windowHeight);

// The camera eases toward the track's heading; the sky, then every laid model, drawn only into
// the area of the window that shows them.
void drawWorld(WorldState& world, Kit& kit, ImageHandle skyImage, int windowWidth, int windowHeight,
               const DrawArea& shownArea);
