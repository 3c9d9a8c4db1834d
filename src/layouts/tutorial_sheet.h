#pragma once

#include "layouts/sprite.h"

// TutorialMap.png and the guide's message panel drawn from it over the cab view. The asset tool
// writes each message on the strip the game reads for it, so both take the places from here.

// The panel's background, drawn first; its messages stand on it one, two or three lines high.
constexpr Sprite TutorialPanel = {460, 440, 0, 0, 1000, 200};

constexpr int TutorialStripWidth = 1000, TutorialStripHeight = 50;

// One line of a step's message: the strip of the sheet and where it lands on the panel. The strips
// follow each other down the sheet in step order.
struct TutorialLine {
  int step;
  Sprite strip;
};
constexpr TutorialLine TutorialLines[] = {
    {1, {460, 515, 0, 200, 1000, 50}},    // step 1
    {2, {460, 465, 0, 250, 1000, 50}},    // step 2, line 1 of 3
    {2, {460, 515, 0, 300, 1000, 50}},    // step 2, line 2 of 3
    {2, {460, 565, 0, 350, 1000, 50}},    // step 2, line 3 of 3
    {3, {460, 465, 0, 400, 1000, 50}},    // step 3, line 1 of 3
    {3, {460, 515, 0, 450, 1000, 50}},    // step 3, line 2 of 3
    {3, {460, 565, 0, 500, 1000, 50}},    // step 3, line 3 of 3
    {4, {460, 490, 0, 550, 1000, 50}},    // step 4, line 1 of 2
    {4, {460, 540, 0, 600, 1000, 50}},    // step 4, line 2 of 2
    {5, {460, 490, 0, 650, 1000, 50}},    // step 5, line 1 of 2
    {5, {460, 540, 0, 700, 1000, 50}},    // step 5, line 2 of 2
    {6, {460, 515, 0, 750, 1000, 50}},    // step 6
    {7, {460, 515, 0, 800, 1000, 50}},    // step 7
    {8, {460, 515, 0, 850, 1000, 50}},    // step 8
    {9, {460, 515, 0, 900, 1000, 50}},    // step 9
    {10, {460, 515, 0, 950, 1000, 50}},   // step 10
    {12, {460, 515, 0, 1000, 1000, 50}},  // step 12
    {13, {460, 490, 0, 1050, 1000, 50}},  // step 13, line 1 of 2
    {13, {460, 540, 0, 1100, 1000, 50}},  // step 13, line 2 of 2
    {14, {460, 515, 0, 1150, 1000, 50}},  // step 14
};

constexpr int TutorialSheetWidth = 1000, TutorialSheetHeight = 1200;
