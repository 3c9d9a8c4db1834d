#include "world/track_follower.h"

#include <cmath>

#include "layouts/cab_sheet.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "world/course.h"
#include "world/course_actions.h"

namespace {

constexpr float NearClip = 0.1f;
constexpr float FarClip = 1000.0f;
constexpr float YawSnap = 0.001f;
constexpr float YawEasingDivisor = 10.0f;
constexpr float MiddleBackgroundAhead = 800.0f;
constexpr float SideBackgroundAhead = 400.0f;
constexpr float SideBackgroundX = 500.0f;
// Window pixels the windscreen's area reaches past the opening: the linear filter of the stretched
// composition blends each window pixel from the two nearest desk pixels across an edge.
constexpr int FilterReach = 2;

// The segment end just passed: the slot the train left is laid again 200 m ahead.
StreamStep streamStep(WorldState& world, Kit& kit, int32_t course, int32_t& distanceToStop) {
  TrackFollower& follower = world.follower;
  const int32_t segment = follower.nextSegment;
  const StreamStep step{true, distanceToStop};
  // Past the record table nothing more is laid; the train runs on along its last heading.
  if (segment < SegmentRecordCount) {
    courseActions(world, kit, course, segment);
    const SegmentPose pose = layMainSegment(world, course, segment);
    const ModelHandle model = world.rings.mainRing[segment % TrackRingSlots];
    kit.setModelPosition(model, pose.position);
    kit.setModelRotation(model, pose.rotation);
  }
  distanceToStop -= 1;
  follower.nextSegment += 1;
  return step;
}

}  // namespace

StreamStep followTrack(WorldState& world, Kit& kit, int32_t course, double distance,
                       int32_t& distanceToStop) {
  TrackFollower& follower = world.follower;
  kit.setClipRange(NearClip, FarClip);
  const double heading = follower.moveHeading;
  follower.trainX = static_cast<float>(std::sin(heading) * distance + follower.trainX);
  follower.trainZ = static_cast<float>(std::cos(heading) * distance + follower.trainZ);

  if (follower.passedSegments >= SegmentRecordCount) return {};
  const SegmentRecord& segment = world.segmentRecords[follower.passedSegments];
  follower.moveHeading = segment.heading;
  // Only z is compared: the track never turns far enough for z to stop growing.
  if (follower.trainZ < segment.endZ) return {};
  follower.passedSegments += 1;
  return streamStep(world, kit, course, distanceToStop);
}

DrawArea windscreenArea(int windowWidth, int windowHeight) {
  // Left and top round down, right and bottom up, so the opening is never cut short.
  auto down = [](int logical, int window, int logicalSize) {
    return logical * window / logicalSize;
  };
  auto up = [](int logical, int window, int logicalSize) {
    return (logical * window + logicalSize - 1) / logicalSize;
  };
  return {down(WindscreenX1, windowWidth, LogicalWidth) - FilterReach,
          down(WindscreenY1, windowHeight, LogicalHeight) - FilterReach,
          up(WindscreenX2, windowWidth, LogicalWidth) + FilterReach,
          up(WindscreenY2, windowHeight, LogicalHeight) + FilterReach};
}

void drawWorld(WorldState& world, Kit& kit, ImageHandle skyImage, int windowWidth, int windowHeight,
               const DrawArea& shownArea) {
  TrackFollower& follower = world.follower;
  const float gap = std::fabs(follower.moveHeading - follower.cameraYaw);
  if (gap <= YawSnap) {
    follower.cameraYaw = follower.moveHeading;
  } else if (follower.moveHeading > follower.cameraYaw) {
    follower.cameraYaw += gap / YawEasingDivisor;
  } else {
    follower.cameraYaw -= gap / YawEasingDivisor;
  }

  // The backgrounds ride ahead of the train but never sideways, so the horizon stays put.
  const ModelHandle* backgrounds = world.course.backgroundModels;
  kit.setModelPosition(backgrounds[0], {0.0f, 0.0f, follower.trainZ + MiddleBackgroundAhead});
  kit.setModelPosition(backgrounds[1],
                       {-SideBackgroundX, 0.0f, follower.trainZ + SideBackgroundAhead});
  kit.setModelPosition(backgrounds[2],
                       {SideBackgroundX, 0.0f, follower.trainZ + SideBackgroundAhead});

  kit.setCamera({follower.trainX, EyeHeight, follower.trainZ}, 0.0f, follower.cameraYaw, 0.0f);
  kit.setDrawArea(shownArea.x1, shownArea.y1, shownArea.x2, shownArea.y2);
  kit.drawStretched(0, 0, windowWidth, windowHeight, skyImage, false);

  // Nearest first, from the slot under the train: the depth test gives the same picture in any
  // order, and what is near then hides what lies behind it before that is shaded.
  const SegmentRings& rings = world.rings;
  const int nearestSlot = follower.passedSegments % TrackRingSlots;
  for (int n = 0; n < TrackRingSlots; ++n) {
    const int i = (nearestSlot + n) % TrackRingSlots;
    kit.drawModel(rings.mainRing[i]);
    kit.drawModel(rings.sideRing[i]);
    if (i < PlatformRingSlots) {
      kit.drawModel(rings.mainPlatformRing[i]);
      kit.drawModel(rings.sidePlatformRing[i]);
    }
  }
  for (ModelHandle background : world.course.backgroundModels) kit.drawModel(background);
  kit.drawModel(world.course.floorModel);
  for (const SceneryRecord& record : world.scenery)
    if (record.visible) kit.drawModel(record.model);
  kit.setDrawArea(0, 0, windowWidth, windowHeight);
}
