#pragma once

#include "state/game_state.h"

// Where the driving scene keeps its pictures and sounds among the scene's slots. The course's load
// frame fills them; the pause menu, the tutorial, the train's sounds and the result screen use
// them, and the result screen puts its own sheet and sounds in place of some on its frame 30. The
// release step empties them all when the scene is left.

// sceneImages
constexpr int SkyImageSlot = 0;  // Background.png, stretched behind the world
constexpr int CabImageSlot = 1;  // Cab.png, the desk around the windscreen

// sheetImages
constexpr int CabSheetSlot = 0;        // GameMap.png: the instruments, plates and digits
constexpr int DeparturePlateSlot = 1;  // the departure station's plate on the desk
constexpr int ArrivalPlateSlot = 2;    // the arrival station's plate on the desk
constexpr int DepartureBoardSlot = 3;  // the station boards the result screen shows
constexpr int ArrivalBoardSlot = 4;
constexpr int TutorialSheetSlot = 5;  // TutorialMap.png, on a tutorial run only
// From the result screen's frame 30, in place of the cab sheet.
constexpr int ResultSheetSlot = CabSheetSlot;

// sceneSounds while the train runs, in load order.
enum class TrainSound {
  Door = 0,
  Flange = 1,  // rail-joint click
  BrakeDecompress = 2,
  BrakeStop = 3,  // loop: the squeal of a brake stop
  Notch = 4,      // also the pause menu's cursor and choices
  Inverter = 5,   // loop: the traction inverter
  Announcement0 = 6,
  AnnouncementA = 7,
  AnnouncementB = 8,
  Buzzer = 9,
  FirstStation = 10,
  // Loops of our own in the slots the course leaves free; none of them covers a sound above.
  Rolling = 11,         // the wheels on the rails, by the speed
  EmergencyBrake = 12,  // the brake pipe venting and the blocks grinding, under B9 at speed
  CabAmbience = 13,     // the compressor and the blower, at the master volume
};

// sceneSounds from the result screen's frame 30, in place of the first three train sounds.
enum class ResultSound { Decide = 0, Row = 1, Total = 2 };

inline SoundHandle& soundSlot(SceneResources& resources, TrainSound sound) {
  return resources.sceneSounds[static_cast<int>(sound)];
}
inline SoundHandle soundSlot(const SceneResources& resources, TrainSound sound) {
  return resources.sceneSounds[static_cast<int>(sound)];
}
inline SoundHandle& soundSlot(SceneResources& resources, ResultSound sound) {
  return resources.sceneSounds[static_cast<int>(sound)];
}
inline SoundHandle soundSlot(const SceneResources& resources, ResultSound sound) {
  return resources.sceneSounds[static_cast<int>(sound)];
}

// The pictures of the driver's desk.
struct CabPictures {
  ImageHandle cabImage = NoHandle;
  ImageHandle sheet = NoHandle;
  ImageHandle departurePlate = NoHandle;
  ImageHandle arrivalPlate = NoHandle;
};

inline CabPictures cabPictures(const SceneResources& resources) {
  return {resources.sceneImages[CabImageSlot], resources.sheetImages[CabSheetSlot],
          resources.sheetImages[DeparturePlateSlot], resources.sheetImages[ArrivalPlateSlot]};
}
