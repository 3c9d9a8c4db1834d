#pragma once

#include <array>

#include "platform/kit.h"
#include "state/driving_slots.h"

// Each scene's pictures and sounds by name. A scene fills its record on its load frame, and its
// unload, beside its code, empties it when the release step sees the scene left. Every handle
// starts empty.

struct SplashResources {
  ImageHandle logo;
};

struct TitleResources {
  ImageHandle picture;
  ImageHandle promptSheet;
  SoundHandle confirmSound;
};

struct MenuResources {
  ImageHandle picture;
  ImageHandle highlightSheet;
  SoundHandle confirmSound;
  SoundHandle cursorSound;
  SoundHandle theme;
};

struct SettingsResources {
  ImageHandle background;
  ImageHandle spriteSheet;
  SoundHandle confirmSound;
  SoundHandle cursorSound;
};

struct InspectionResources {
  ImageHandle picture;
};

struct SceneResources {
  SplashResources splash;
  TitleResources title;
  MenuResources menu;
  SettingsResources settings;
  InspectionResources inspection;
  CourseResources course;
  ResultResources result;
};

// Every scene sound there is a place for, empty or not: the front end's, then the result
// screen's, then the course's, which is the order in which the loop sets their volume each turn.
constexpr int SceneSoundCount = 1 + 3 + 2 + ResultSoundCount + TrainSoundCount;
std::array<SoundHandle, SceneSoundCount> sceneSounds(const SceneResources& resources);
