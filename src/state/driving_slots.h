#pragma once

#include "platform/kit.h"

// The driving scene's pictures and sounds by name. The course's load frame fills its record; the
// pause menu, the tutorial, the train's sounds and the cab display read it. On its frame 30 the
// result screen frees the cab's sheet and first three sounds and fills a record of its own. The
// release step unloads both when the scene is left.

// The course's sounds in load order: an index into CourseResources::trainSounds.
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
constexpr int TrainSoundCount = static_cast<int>(TrainSound::CabAmbience) + 1;

struct CourseResources {
  ImageHandle sky;             // Background.png, stretched behind the world
  ImageHandle cab;             // Cab.png, the desk around the windscreen
  ImageHandle cabSheet;        // GameMap.png: the instruments, plates and digits
  ImageHandle departurePlate;  // the departure station's plate on the desk
  ImageHandle arrivalPlate;    // the arrival station's plate on the desk
  ImageHandle departureBoard;  // the station boards the result screen shows
  ImageHandle arrivalBoard;
  ImageHandle tutorialSheet;  // TutorialMap.png, on a tutorial run only
  SoundHandle trainSounds[TrainSoundCount];
};

inline SoundHandle& trainSound(CourseResources& course, TrainSound sound) {
  return course.trainSounds[static_cast<int>(sound)];
}
inline SoundHandle trainSound(const CourseResources& course, TrainSound sound) {
  return course.trainSounds[static_cast<int>(sound)];
}

// The result screen's sounds: an index into ResultResources::sounds.
enum class ResultSound { Decide = 0, Row = 1, Total = 2 };
constexpr int ResultSoundCount = static_cast<int>(ResultSound::Total) + 1;

// From the result screen's frame 30 until the scene is left.
struct ResultResources {
  ImageHandle sheet;  // ResultMap.png: banner, panel, labels and prompts
  SoundHandle sounds[ResultSoundCount];
};

inline SoundHandle& resultSound(ResultResources& result, ResultSound sound) {
  return result.sounds[static_cast<int>(sound)];
}
inline SoundHandle resultSound(const ResultResources& result, ResultSound sound) {
  return result.sounds[static_cast<int>(sound)];
}

// The pictures of the driver's desk.
struct CabPictures {
  ImageHandle cabImage = NoHandle;
  ImageHandle sheet = NoHandle;
  ImageHandle departurePlate = NoHandle;
  ImageHandle arrivalPlate = NoHandle;
};

inline CabPictures cabPictures(const CourseResources& course) {
  return {course.cab, course.cabSheet, course.departurePlate, course.arrivalPlate};
}
