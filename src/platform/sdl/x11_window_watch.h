#pragma once

#include <SDL.h>

// Under SDL's X11 driver something outside the game can destroy its window (xdotool windowclose)
// or cut its display connection (xkill), and Xlib's own handlers then end the program at once,
// before the game has kept its journal. These take their place: an error that says the window is
// gone marks it lost, so that the game ends its session as when the window closes; a cut
// connection calls the game's handler and ends the program. Xlib is the one SDL loaded, found at
// run time, so that the program itself never links against it. Kept apart from the kit's
// headers, whose names X11's clash with.

// Kit::DisplayLossHandler.
using X11DisplayLossHandler = void (*)(void* context, const char* how);

// Starts watching the window; under another video driver it does nothing.
void watchX11Window(SDL_Window* window);
// Waits for every X error still on its way, so that each meets the handlers above: SDL puts back
// Xlib's own before it closes the display. For the kit's shutdown, once the window is destroyed.
void settleX11Errors();
// Whether an X error has said that the watched window is gone.
bool x11WindowLost();
// The handler holds until it is replaced; null for none, when a cut connection gives one line of
// its own on standard error.
void setX11DisplayLossHandler(X11DisplayLossHandler handler, void* context);
