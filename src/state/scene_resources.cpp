/*
 * Gathers the sound handles scattered over the scenes' records into one flat array, so a caller
 * can walk them without knowing the scenes.
 */
#include "state/scene_resources.h"

#include <algorithm>

std::array<SoundHandle, SceneSoundCount> sceneSounds(const SceneResources& resources) {
  std::array<SoundHandle, SceneSoundCount> sounds;
  const SoundHandle frontEnd[] = {resources.title.confirmSound,    resources.menu.confirmSound,
                                  resources.menu.cursorSound,      resources.menu.theme,
                                  resources.settings.confirmSound, resources.settings.cursorSound};
  // 6 + 3 + 14 = 23 handles: a longer list would be copied past the array's end, a shorter one
  // would leave its tail unfilled.
  static_assert(sizeof frontEnd / sizeof frontEnd[0] + ResultSoundCount + TrainSoundCount ==
                SceneSoundCount);
  auto next = std::copy(std::begin(frontEnd), std::end(frontEnd), sounds.begin());
  next = std::copy(std::begin(resources.result.sounds), std::end(resources.result.sounds), next);
  std::copy(std::begin(resources.course.trainSounds), std::end(resources.course.trainSounds), next);
  return sounds;
}
