#pragma once

struct CourseResources;
struct GameState;
class Kit;
struct ResultResources;
struct WorldState;

// The driving scene by its phase: the load frame of a course, then its running (or paused) frames,
// then the result screen or the tutorial's closing messages.
void runDriving(GameState& game, Kit& kit);

// Frees what a course loaded, its world's models included, and what the result screen loaded in
// its place; empty handles are passed over, so it may run any number of times.
void unloadCourse(CourseResources& course, ResultResources& result, WorldState& world, Kit& kit);
