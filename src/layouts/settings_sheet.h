#pragma once

#include "layouts/sprite.h"

// SettingsMap.png, the settings screen's sheet, in the order the screen draws its pieces. Rows
// run top to bottom: screen mode, volume, control type.
constexpr int SettingsRowCount = 3;

// Where the header rests once it has slid in from the left.
constexpr Sprite SettingsHeader = {0, 50, 0, 0, 925, 165};

// The three rows share one frame piece, one cursor piece and one inside piece.
constexpr Sprite SettingsRowFrames[SettingsRowCount] = {
    {105, 265, 15, 165, 1710, 130},  // screen mode
    {105, 415, 15, 165, 1710, 130},  // volume
    {105, 565, 15, 165, 1710, 130},  // control type
};
constexpr Sprite SettingsCursorFrames[SettingsRowCount] = {
    {102, 262, 12, 302, 1716, 136},  // on the screen-mode row
    {102, 412, 12, 302, 1716, 136},  // on the volume row
    {102, 562, 12, 302, 1716, 136},  // on the control-type row
};
constexpr Sprite SettingsRowInsides[SettingsRowCount] = {
    {120, 280, 30, 450, 1680, 100},  // screen mode
    {120, 430, 30, 450, 1680, 100},  // volume
    {120, 580, 30, 450, 1680, 100},  // control type
};
constexpr Sprite SettingsLabels[SettingsRowCount] = {
    {150, 295, 20, 565, 600, 70},  // "Screen mode"
    {150, 445, 20, 635, 600, 70},  // "Volume"
    {150, 595, 20, 705, 600, 70},  // "Controls"
};

// One piece per screen mode, indexed by screenMode.
constexpr Sprite ScreenModeValues[] = {
    {1077, 293, 675, 563, 495, 70},  // full screen
    {1077, 293, 675, 633, 495, 70},  // window 1920 × 1080
    {1077, 293, 675, 703, 495, 70},  // window 1600 × 900
    {1077, 293, 675, 773, 495, 70},  // window 1366 × 768
    {1077, 293, 675, 843, 495, 70},  // window 1280 × 720
};

// One piece per volume step, indexed by volumeStep, as wide as the screen-mode values, so that
// its words are set in the type and size of the other rows' values.
constexpr Sprite VolumeValues[] = {
    {1077, 443, 20, 780, 495, 70},    // off
    {1077, 443, 20, 850, 495, 70},    // very low
    {1077, 443, 20, 920, 495, 70},    // low
    {1077, 443, 1200, 775, 495, 70},  // medium
    {1077, 443, 1200, 845, 495, 70},  // high
    {1077, 443, 1200, 915, 495, 70},  // very high
};

// One piece per control type, indexed by controlType.
constexpr Sprite ControlTypeValues[] = {
    {1045, 593, 1195, 563, 560, 70},  // keyboard
    {1045, 593, 1195, 633, 560, 70},  // game pad
    {1045, 593, 1195, 703, 560, 70},  // master controller lever
};

constexpr Sprite SettingsHelpLines[] = {
    {20, 1015, 0, 1005, 1200, 45},  // keyboard
    {20, 1015, 0, 1050, 1200, 45},  // pad and lever
};
