#pragma once

#include <vector>

#include "state/scene_resources.h"

// Every picture handle of every scene's record, empty or not, for counting what is still held.
inline std::vector<ImageHandle> sceneImages(const SceneResources& resources) {
  const CourseResources& course = resources.course;
  return {resources.splash.logo,
          resources.title.picture,
          resources.title.promptSheet,
          resources.menu.picture,
          resources.menu.highlightSheet,
          resources.settings.background,
          resources.settings.spriteSheet,
          resources.inspection.picture,
          course.sky,
          course.cab,
          course.cabSheet,
          course.departurePlate,
          course.arrivalPlate,
          course.departureBoard,
          course.arrivalBoard,
          course.tutorialSheet,
          resources.result.sheet};
}
