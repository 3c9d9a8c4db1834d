#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "state/save_data.h"

// Hold counters: how many frames in a row each key and pad bit has been held. Actions fire on the
// frame a counter is exactly 1, so nothing repeats while a key stays down.
constexpr int KeyCount = 256;
constexpr int PadCounterCount = 8;
constexpr int MaxHoldCount = 1800;  // a held key counts 1..1801, then starts over

// Pad mask bit of each pad counter, in counter order.
constexpr int PadCounterMasks[PadCounterCount] = {
    PadBit::Down,    PadBit::Left,    PadBit::Right,   PadBit::Up,
    PadBit::Button1, PadBit::Button2, PadBit::Button3, PadBit::Button9,
};

struct InputState {
  int32_t keyCounters[KeyCount] = {};
  int32_t padCounters[PadCounterCount] = {};
  bool padPresent = false;  // decided once at start-up
  int32_t stickX = 0;       // pad 1's stick, -1000..1000; negative y is away from the player
  int32_t stickY = 0;
  bool controlsFree = true;  // false while a lever player holds the lever off neutral
};

enum class Action { Decide, Cancel, Up, Down, Left, Right };

void updateCounters(InputState& input, Kit& kit);
// Reads pad 1's stick, with or without a pad, and whether the front end may react to input.
void readStick(InputState& input, Kit& kit, ControlType controlType);

bool keyPressed(const InputState& input, int keyCode);
bool padPressed(const InputState& input, int padMask);
// The action's key or its pad bit was pressed this frame; both on one frame count once.
bool pressed(const InputState& input, Action action);
// The action's key alone was pressed this frame.
bool keyPressed(const InputState& input, Action action);
