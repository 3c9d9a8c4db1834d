/*
 * Builds a compile-time table of asset records, each holding a path, a kind and, for some
 * pictures, a size in pixels. Three small helpers fill in the records, the Asset constants give
 * each one a name, and AssetFiles gathers copies of them for code that walks the whole tree.
 * Nothing ties the two lists together, so a new constant must also be added to AssetFiles by hand
 * or that code will not see it. Sizes of the cab's plates and the tutorial sheet come from the
 * layout headers, while the others are written out here and must be kept in step with the sprite
 * tables. assetsRelativePath turns a stored path into the form used below the Assets folder.
 */
#pragma once

#include <cstring>
#include <string>

#include "layouts/cab_sheet.h"
#include "layouts/tutorial_sheet.h"

// Every file the game loads from Assets, named once: the game loads by these names, the asset tool
// writes its files under them, and the tests make their stand-ins from them. A picture's size is
// given where the game relies on it (it cuts sprites from it, or draws it at its own size over a
// known place); elsewhere it is 0 by 0. Paths are written as the game gives them to the kit.

enum class AssetKind { Picture, Model, Sound };

// A plain aggregate that can be built at compile time. It does not own its path: the pointer
// refers to a string literal, which lives as long as the program, so records can be copied freely.
// A path built at run time would have to outlive every copy.
struct AssetFile {
  const char* path;
  AssetKind kind;
  // Zero means that no size is stated, not that the picture is empty, so a reader must test for it
  // before using the numbers.
  int width = 0;
  int height = 0;
};

// Give both sizes or neither: a width alone would leave the height at 0, which is half a
// statement.
constexpr AssetFile pictureFile(const char* path, int width = 0, int height = 0) {
  return {path, AssetKind::Picture, width, height};
}
// The sizes are left to their defaults, so a model has 0 by 0, just like a picture of unstated
// size; only the kind tells them apart.
constexpr AssetFile modelFile(const char* path) {
  return {path, AssetKind::Model};
}
constexpr AssetFile soundFile(const char* path) {
  return {path, AssetKind::Sound};
}

namespace Asset {

// The front end and the window.
constexpr AssetFile WindowIcon = pictureFile("Assets\\Image\\Icon.png");
constexpr AssetFile LeverNotice = pictureFile("Assets\\Image\\MCInformation.png", 640, 270);
constexpr AssetFile Logo = pictureFile("Assets\\Image\\Quendrel.png", 602, 220);
constexpr AssetFile TitlePicture = pictureFile("Assets\\Image\\Title.png", 1920, 1080);
// Exactly two prompt strips of 1200 by 100, one above the other: the second starts at row 100 and
// ends at 200.
constexpr AssetFile TitleSheet = pictureFile("Assets\\Image\\TitleMap.png", 1200, 200);
// The rectangles in MenuHighlights are pixels of this picture, so at another size the highlights
// would no longer lie over their captions.
constexpr AssetFile MenuPicture = pictureFile("Assets\\Image\\Menu.png", 1920, 1080);
// The lowest highlights start at row 400 and are 100 high, which takes them to the sheet's bottom
// edge at 500.
constexpr AssetFile MenuSheet = pictureFile("Assets\\Image\\MenuMap.png", 1400, 500);
constexpr AssetFile SettingsPicture = pictureFile("Assets\\Image\\Settings.png", 1920, 1080);
// The sheet has to hold the furthest pieces: control-type values reach column 1195 + 560 = 1755,
// and the second help line reaches row 1050 + 45 = 1095.
constexpr AssetFile SettingsSheet = pictureFile("Assets\\Image\\SettingsMap.png", 1760, 1100);
constexpr AssetFile InspectionPicture = pictureFile("Assets\\Image\\Inspection.png");
constexpr AssetFile DecideSound = soundFile("Assets\\Sound\\Decide.wav");
constexpr AssetFile CursorSound = soundFile("Assets\\Sound\\Result1.wav");  // also a result row's
constexpr AssetFile Theme = soundFile("Assets\\Sound\\Theme.mp3");

// The cab, the sky and the result screen.
constexpr AssetFile Sky = pictureFile("Assets\\Image\\Background.png");
// The desk positions in cab_sheet.h are pixels of this picture, so a change of size means moving
// all of them.
constexpr AssetFile CabPicture = pictureFile("Assets\\Image\\Cab.png", 1920, 1080);
// The pause pieces set the limits here: the cursors reach column 508 + 284 = 792 and the lower
// hint reaches row 838 + 38 = 876.
constexpr AssetFile CabSheet = pictureFile("Assets\\Image\\GameMap.png", 800, 880);
// The height follows from the strips: a 200-row panel and 20 lines of 50 rows make 1200. Another
// line in TutorialLines needs TutorialSheetHeight raised by 50.
constexpr AssetFile TutorialSheet =
    pictureFile("Assets\\Image\\TutorialMap.png", TutorialSheetWidth, TutorialSheetHeight);
// The score panel starts at row 170 and is 1130 high, so it ends exactly at 1300; a taller panel
// needs a taller sheet.
constexpr AssetFile ResultSheet = pictureFile("Assets\\Image\\ResultMap.png", 1090, 1300);
constexpr AssetFile TotalSound = soundFile("Assets\\Sound\\Result2.wav");

// The stations' plates on the desk and boards on the result screen.
constexpr AssetFile DeparturePlate1 =
    pictureFile("Assets\\Image\\StationDep\\1.png", StationPlateWidth, StationPlateHeight);
constexpr AssetFile DeparturePlate2 =
    pictureFile("Assets\\Image\\StationDep\\2.png", StationPlateWidth, StationPlateHeight);
// Departures exist for stations 1 and 2 and arrivals for 2 and 3, which makes the pairs 1 to 2 and
// 2 to 3.
constexpr AssetFile ArrivalPlate2 =
    pictureFile("Assets\\Image\\StationArr\\2.png", StationPlateWidth, StationPlateHeight);
constexpr AssetFile ArrivalPlate3 =
    pictureFile("Assets\\Image\\StationArr\\3.png", StationPlateWidth, StationPlateHeight);
// The boards' size repeats StationBoardWidth and StationBoardHeight from result_sheet.h, which is
// not included here, so both places must change together.
constexpr AssetFile StationBoard1 = pictureFile("Assets\\Image\\Station\\1.png", 500, 250);
constexpr AssetFile StationBoard2 = pictureFile("Assets\\Image\\Station\\2.png", 500, 250);
constexpr AssetFile StationBoard3 = pictureFile("Assets\\Image\\Station\\3.png", 500, 250);

// The train's sounds.
constexpr AssetFile DoorSound = soundFile("Assets\\Sound\\Door.wav");
constexpr AssetFile FlangeSound = soundFile("Assets\\Sound\\Flange.wav");
constexpr AssetFile BrakeDecompressSound = soundFile("Assets\\Sound\\BrakeDecompress.wav");
constexpr AssetFile BrakeStopSound = soundFile("Assets\\Sound\\BrakeStop.wav");
constexpr AssetFile NotchSound = soundFile("Assets\\Sound\\Notch.wav");  // also the menus' confirm
constexpr AssetFile InverterSound = soundFile("Assets\\Sound\\Inverter.wav");
constexpr AssetFile Announcement0 = soundFile("Assets\\Sound\\Announcement_0.wav");
constexpr AssetFile Announcement1 = soundFile("Assets\\Sound\\Announcement_1.wav");
constexpr AssetFile Announcement2 = soundFile("Assets\\Sound\\Announcement_2.wav");
constexpr AssetFile Announcement3 = soundFile("Assets\\Sound\\Announcement_3.wav");
constexpr AssetFile Announcement4 = soundFile("Assets\\Sound\\Announcement_4.wav");
constexpr AssetFile BuzzerSound = soundFile("Assets\\Sound\\Buzzer.wav");
constexpr AssetFile FirstStationSound = soundFile("Assets\\Sound\\Kestrin.wav");
constexpr AssetFile RollingSound = soundFile("Assets\\Sound\\Rolling.wav");
constexpr AssetFile EmergencyBrakeSound = soundFile("Assets\\Sound\\EmergencyBrake.wav");
constexpr AssetFile CabAmbienceSound = soundFile("Assets\\Sound\\CabAmbience.wav");

// The track, loaded once at start-up.
constexpr AssetFile Rail = modelFile("Assets\\Model\\Rail.mqo");
constexpr AssetFile RailWallLeft = modelFile("Assets\\Model\\Rail_WallL.mqo");
constexpr AssetFile RailWallRight = modelFile("Assets\\Model\\Rail_WallR.mqo");
constexpr AssetFile RailWallBoth = modelFile("Assets\\Model\\Rail_WallLR.mqo");
constexpr AssetFile Pole = modelFile("Assets\\Model\\Pole.mqo");

// A course's world.
constexpr AssetFile Hills = modelFile("Assets\\Model\\Background.mqo");
constexpr AssetFile Floor = modelFile("Assets\\Model\\Floor_01.mqo");
constexpr AssetFile Platform1 = modelFile("Assets\\Model\\Platform_01.mqo");
constexpr AssetFile Platform2High = modelFile("Assets\\Model\\Platform_02_High.mqo");
constexpr AssetFile Platform2Low = modelFile("Assets\\Model\\Platform_02_Low.mqo");
constexpr AssetFile Platform3High = modelFile("Assets\\Model\\Platform_03_High.mqo");
constexpr AssetFile Platform3Low = modelFile("Assets\\Model\\Platform_03_Low.mqo");
constexpr AssetFile StopMarker = modelFile("Assets\\Model\\Stop.mqo");
// From here on the models lie one folder deeper, so this one's relative path is
// Model/Object/Tree.mqo.
constexpr AssetFile Tree = modelFile("Assets\\Model\\Object\\Tree.mqo");
constexpr AssetFile Building1_0 = modelFile("Assets\\Model\\Object\\1_0.mqo");
constexpr AssetFile Building1_1 = modelFile("Assets\\Model\\Object\\1_1.mqo");
constexpr AssetFile Building0_2 = modelFile("Assets\\Model\\Object\\0_2.mqo");
constexpr AssetFile Building0_3 = modelFile("Assets\\Model\\Object\\0_3.mqo");
constexpr AssetFile Building0_4 = modelFile("Assets\\Model\\Object\\0_4.mqo");
constexpr AssetFile Building0_5 = modelFile("Assets\\Model\\Object\\0_5.mqo");
constexpr AssetFile CommonBuilding1 = modelFile("Assets\\Model\\Object\\CommonBldg1.mqo");
constexpr AssetFile CommonBuilding2 = modelFile("Assets\\Model\\Object\\CommonBldg2.mqo");
constexpr AssetFile CommonBuilding3 = modelFile("Assets\\Model\\Object\\CommonBldg3.mqo");
constexpr AssetFile CommonBuilding4 = modelFile("Assets\\Model\\Object\\CommonBldg4.mqo");

}  // namespace Asset

// All of them, for whoever makes or checks the whole tree.
constexpr AssetFile AssetFiles[] = {
    Asset::WindowIcon,
    Asset::LeverNotice,
    Asset::Logo,
    Asset::TitlePicture,
    Asset::TitleSheet,
    Asset::MenuPicture,
    Asset::MenuSheet,
    Asset::SettingsPicture,
    Asset::SettingsSheet,
    Asset::InspectionPicture,
    Asset::DecideSound,
    Asset::CursorSound,
    Asset::Theme,
    Asset::Sky,
    Asset::CabPicture,
    Asset::CabSheet,
    Asset::TutorialSheet,
    Asset::ResultSheet,
    Asset::TotalSound,
    Asset::DeparturePlate1,
    Asset::DeparturePlate2,
    Asset::ArrivalPlate2,
    Asset::ArrivalPlate3,
    Asset::StationBoard1,
    Asset::StationBoard2,
    Asset::StationBoard3,
    Asset::DoorSound,
    Asset::FlangeSound,
    Asset::BrakeDecompressSound,
    Asset::BrakeStopSound,
    Asset::NotchSound,
    Asset::InverterSound,
    Asset::Announcement0,
    Asset::Announcement1,
    Asset::Announcement2,
    Asset::Announcement3,
    Asset::Announcement4,
    Asset::BuzzerSound,
    Asset::FirstStationSound,
    Asset::RollingSound,
    Asset::EmergencyBrakeSound,
    Asset::CabAmbienceSound,
    Asset::Rail,
    Asset::RailWallLeft,
    Asset::RailWallRight,
    Asset::RailWallBoth,
    Asset::Pole,
    Asset::Hills,
    Asset::Floor,
    Asset::Platform1,
    Asset::Platform2High,
    Asset::Platform2Low,
    Asset::Platform3High,
    Asset::Platform3Low,
    Asset::StopMarker,
    Asset::Tree,
    Asset::Building1_0,
    Asset::Building1_1,
    Asset::Building0_2,
    Asset::Building0_3,
    Asset::Building0_4,
    Asset::Building0_5,
    Asset::CommonBuilding1,
    Asset::CommonBuilding2,
    Asset::CommonBuilding3,
    Asset::CommonBuilding4,
};

// The path below the Assets folder with forward slashes ("Image/Cab.png"), as the asset tool
// writes it and the tests make it.
inline std::string assetsRelativePath(const AssetFile& file) {
  // Skips the seven characters of the prefix by moving the pointer, without checking that they are
  // there, so every path must begin with exactly "Assets\\". The rest is copied into a string,
  // which leaves the shared literal untouched.
  std::string path = file.path + std::strlen("Assets\\");
  // Every backslash is replaced, not just the first, because paths can be nested:
  // Image\StationDep\1.png becomes Image/StationDep/1.png.
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}
