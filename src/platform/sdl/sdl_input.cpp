/*
 * Answers the game's questions about keyboard and pad from SDL's current state, which advances as
 * events are pumped. One pad is open at a time, either as a game controller with named buttons or
 * as a plain joystick read by index, and both end up in the same mask and stick range.
 */
#include <algorithm>
#include <cmath>

#include "platform/sdl/key_map.h"
#include "platform/sdl/sdl_kit.h"

namespace {

constexpr int StickRange = 1000;

// Inside the dead zone an axis reads 0; beyond it the rest of the travel spreads over 0..1000.
int applyDeadZone(Sint16 raw, double deadZone) {
  // The lowest raw value, -32768, lies just past -1 and is clamped.
  double position = std::clamp(raw / 32767.0, -1.0, 1.0);
  double magnitude = std::abs(position);
  if (magnitude <= deadZone || deadZone >= 1.0) return 0;
  // With a dead zone of 0.2, raw 16384 is about 0.5 and gives 0.3 / 0.8 * 1000 = 375. The test
  // above also keeps a dead zone of 1 from dividing by zero.
  int value = static_cast<int>(std::lround((magnitude - deadZone) / (1.0 - deadZone) * StickRange));
  return position < 0 ? -value : value;
}

// Game controller buttons and the pad bits they set: A is the game's button 3, Start button 9.
struct ControllerButtonBit {
  SDL_GameControllerButton button;
  int bit;
};
constexpr ControllerButtonBit ControllerButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_X, PadBit::Button1},
    {SDL_CONTROLLER_BUTTON_B, PadBit::Button2},
    {SDL_CONTROLLER_BUTTON_A, PadBit::Button3},
    {SDL_CONTROLLER_BUTTON_Y, PadBit::Button4},
    {SDL_CONTROLLER_BUTTON_START, PadBit::Button9},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadBit::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadBit::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadBit::Right},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadBit::Up},
};

constexpr int RawButtonCount = 12;

}  // namespace

int SdlKit::keyDown(int code) {
  if (!started_ || code < 0 || code >= static_cast<int>(KeyMap.size())) return 0;
  SDL_Scancode scancode = KeyMap[code];
  if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
  return SDL_GetKeyboardState(nullptr)[scancode] ? 1 : 0;
}

// Call with no pad open, as the pointers are overwritten without closing anything. After a failed
// open joystick_ stays null, so the next device-added event tries again.
void SdlKit::openPad(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex)) {
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (controller_ != nullptr) joystick_ = SDL_GameControllerGetJoystick(controller_);
  } else {
    joystick_ = SDL_JoystickOpen(deviceIndex);
  }
  padInstance_ = joystick_ != nullptr ? SDL_JoystickInstanceID(joystick_) : -1;
}

// A controller owns the joystick taken from it, so only the controller is closed; closing both
// would release the joystick twice.
void SdlKit::closePad() {
  if (controller_ != nullptr) {
    SDL_GameControllerClose(controller_);
  } else if (joystick_ != nullptr) {
    SDL_JoystickClose(joystick_);
  }
  controller_ = nullptr;
  joystick_ = nullptr;
  padInstance_ = -1;
}

void SdlKit::readStick(int* x, int* y) {
  Sint16 rawX = 0, rawY = 0;
  if (controller_ != nullptr) {
    rawX = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    rawY = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY);
  } else if (joystick_ != nullptr && SDL_JoystickNumAxes(joystick_) >= 2) {
    rawX = SDL_JoystickGetAxis(joystick_, 0);
    rawY = SDL_JoystickGetAxis(joystick_, 1);
  }
  *x = applyDeadZone(rawX, deadZone_);
  *y = applyDeadZone(rawY, deadZone_);
}

int SdlKit::padMask() {
  if (!started_ || joystick_ == nullptr) return 0;
  int x = 0, y = 0;
  readStick(&x, &y);
  // The dead zone has already been applied, so any deflection left counts as a full direction; a
  // positive y is down.
  int mask = 0;
  if (y > 0) mask |= PadBit::Down;
  if (x < 0) mask |= PadBit::Left;
  if (x > 0) mask |= PadBit::Right;
  if (y < 0) mask |= PadBit::Up;
  if (controller_ != nullptr) {
    for (const ControllerButtonBit& entry : ControllerButtonBits)
      if (SDL_GameControllerGetButton(controller_, entry.button)) mask |= entry.bit;
    return mask;
  }
  if (SDL_JoystickNumHats(joystick_) > 0) {
    Uint8 hat = SDL_JoystickGetHat(joystick_, 0);
    if (hat & SDL_HAT_DOWN) mask |= PadBit::Down;
    if (hat & SDL_HAT_LEFT) mask |= PadBit::Left;
    if (hat & SDL_HAT_RIGHT) mask |= PadBit::Right;
    if (hat & SDL_HAT_UP) mask |= PadBit::Up;
  }
  // Button i sets the bit i places above Button1, which needs the button bits to be consecutive;
  // the cap keeps further buttons out of the mask.
  int buttons = std::min(SDL_JoystickNumButtons(joystick_), RawButtonCount);
  for (int i = 0; i < buttons; ++i)
    if (SDL_JoystickGetButton(joystick_, i)) mask |= PadBit::Button1 << i;
  return mask;
}

int SdlKit::padCount() {
  if (!started_) return 0;
  // SDL reports an error as a negative number, which counts as no pads. Attached devices count
  // whether or not they are open.
  return std::max(SDL_NumJoysticks(), 0);
}

int SdlKit::padStick(int* x, int* y) {
  int stickX = 0, stickY = 0;
  if (started_) readStick(&stickX, &stickY);
  if (x != nullptr) *x = stickX;
  if (y != nullptr) *y = stickY;
  return 0;
}

int SdlKit::setPadDeadZone(double fraction) {
  // At 1 the stick reads 0 everywhere.
  deadZone_ = std::clamp(fraction, 0.0, 1.0);
  return 0;
}
