#pragma once

#include <cstdint>
#include <span>

#include "world/world_state.h"

class Kit;

// Placing models along the line, shared by the world build and the stream step. Every placement
// measures from a track cursor: its x and z, and its heading for a model turned with the track.

constexpr int32_t TreeSlot = 69;        // the loaded tree; every other tree is a copy of it
constexpr int32_t StopMarkerSlot = 99;  // the stop marker of the arrival platform
constexpr float RightTreeOffset = 5.25f;
constexpr float LeftTreeOffset = -10.25f;

// One of the common track models, named by its member so that a table row can choose one.
using TrackModel = ModelHandle CommonTrackModels::*;

// The wall model of a run of side-track segments, inclusive at both ends.
struct SideSegmentRow {
  int32_t firstSegment;
  int32_t lastSegment;
  TrackModel wall;
};

// A new copy of source into slot at position, turned by heading.
void placeCopy(ModelHandle& slot, ModelHandle source, Kit& kit, Vec3 position, float heading);

// A model at position with rotation (0, heading, 0).
void poseModel(ModelHandle model, Kit& kit, Vec3 position, float heading);
void turnModel(ModelHandle model, Kit& kit, float heading);

// Pole record at the cursor, on the rails' height, turned with the track.
void placePole(WorldState& world, Kit& kit, int32_t record, const TrackCursor& here);

// Loads the tree into its own record and stands it right of the track.
void loadTree(WorldState& world, Kit& kit, const TrackCursor& here);

// A copy of the tree into record, at offset across x from the cursor, on the ground, unturned.
void placeTree(WorldState& world, Kit& kit, int32_t record, float offset, const TrackCursor& here);

// Loads the stop marker into its record beside the track at the cursor.
void placeStopMarker(WorldState& world, Kit& kit, const TrackCursor& here);

// What the world build and the stream step do to the scenery once a main segment is laid, at the
// main cursor that segment leaves.
enum class SegmentAction {
  TurnBuilding,
  MoveBuilding,
  Pole,
  ReleaseDeparturePlatform,
  LoadTree,
  LeftTree,
  RightTree,
  TreePair,
  StopMarker,
};

struct SegmentActionRow {
  int32_t course;
  int32_t segment;
  SegmentAction action;
  int32_t record;      // building, pole, or the right (or only) tree
  int32_t leftRecord;  // left tree of a pair
  float offset;        // x of a moved building from the main cursor
};

// Runs, in table order, every row of rows for this course and segment.
void runSegmentActions(WorldState& world, Kit& kit, std::span<const SegmentActionRow> rows,
                       int32_t course, int32_t segment);
