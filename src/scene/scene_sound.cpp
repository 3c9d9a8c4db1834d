/*
 * Sets a sound's volume from the save data, then plays it.
 */
#include "scene/scene_sound.h"

void playSceneSound(const GameState& game, Kit& kit, SoundHandle sound, PlayMode mode) {
  kit.setSoundVolume(sound, masterVolume(game.settings.saveData));
  kit.playSound(sound, mode);
}
