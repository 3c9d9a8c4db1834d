/*
 * Turns the raw key and pad state into hold counters, which the press tests compare with 1.
 * updateCounters must run once a frame, before those tests: a second run in the same frame would
 * move a fresh press on to 2 and lose it.
 */
#include "state/input.h"

namespace {

struct ActionBinding {
  Action action;
  int keyCode;
  int padMask;
};

constexpr ActionBinding ActionBindings[] = {
    {Action::Decide, KeyCode::Space, PadBit::Button3},
    {Action::Cancel, KeyCode::Escape, PadBit::Button9},
    {Action::Up, KeyCode::Up, PadBit::Up},
    {Action::Down, KeyCode::Down, PadBit::Down},
    {Action::Left, KeyCode::Left, PadBit::Left},
    {Action::Right, KeyCode::Right, PadBit::Right},
};

// Past the limit a held key drops to 0 and starts over: 1800 gives 1801, 1801 gives 0, so a key
// still held fires again on its frame 1803.
int32_t nextCount(int32_t counter, bool held) {
  return held && counter <= MaxHoldCount ? counter + 1 : 0;
}

}  // namespace

void updateCounters(InputState& input, Kit& kit) {
  for (int code = 0; code < KeyCount; ++code)
    input.keyCounters[code] = nextCount(input.keyCounters[code], kit.keyDown(code) == 1);
  // Without a pad the mask is 0, which returns the pad counters to 0.
  const int mask = input.padPresent ? kit.padMask() : 0;
  for (int i = 0; i < PadCounterCount; ++i)
    input.padCounters[i] = nextCount(input.padCounters[i], (mask & PadCounterMasks[i]) != 0);
}

void readStick(InputState& input, Kit& kit, ControlType controlType) {
  int x = 0;
  int y = 0;
  kit.padStick(&x, &y);
  input.stickX = x;
  input.stickY = y;
  input.controlsFree = !(controlType == ControlType::Lever && y != 0);
}

bool keyPressed(const InputState& input, int keyCode) {
  return keyCode >= 0 && keyCode < KeyCount && input.keyCounters[keyCode] == 1;
}

bool padPressed(const InputState& input, int padMask) {
  // The whole mask must match one entry, so two bits combined read as not pressed.
  for (int i = 0; i < PadCounterCount; ++i)
    if (PadCounterMasks[i] == padMask) return input.padCounters[i] == 1;
  return false;
}

const ActionBinding* bindingOf(Action action) {
  for (const ActionBinding& binding : ActionBindings)
    if (binding.action == action) return &binding;
  return nullptr;
}

bool pressed(const InputState& input, Action action) {
  const ActionBinding* binding = bindingOf(action);
  return binding && (keyPressed(input, binding->keyCode) || padPressed(input, binding->padMask));
}

bool keyPressed(const InputState& input, Action action) {
  const ActionBinding* binding = bindingOf(action);
  return binding && keyPressed(input, binding->keyCode);
}
