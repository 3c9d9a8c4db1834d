#pragma once

struct CabPictures;
struct GameState;
struct SceneResources;
class Kit;

// The driving scene by its phase: the load frame of a course, then its running (or paused) frames,
// then the result screen or the tutorial's closing messages.
void runDriving(GameState& game, Kit& kit);

// The desk's pictures among the scene's slots, where the course's load frame put them.
CabPictures cabPictures(const SceneResources& resources);
