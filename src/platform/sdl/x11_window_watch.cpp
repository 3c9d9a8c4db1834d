#include "platform/sdl/x11_window_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

// Xlib calls its handlers from inside whichever call met the error, on that call's thread.
std::atomic<unsigned long> watchedWindow{0};
Display* watchedDisplay = nullptr;
int (*syncDisplay)(Display*, Bool) = nullptr;
std::atomic<bool> windowLost{false};
ErrorHandler earlierErrorHandler = nullptr;
std::atomic<X11DisplayLossHandler> displayLossHandler{nullptr};
std::atomic<void*> displayLossContext{nullptr};

// Xlib's own handler for a cut connection ends the program with this status, and so does ours.
constexpr int DisplayLostStatus = 1;

// A window destroyed from outside shows as BadWindow or BadDrawable on the next request that
// names it, or as an extension's error (GLX's bad drawable) on the next swap. Once it is gone
// every later error is about what went with it.
int noteWindowError(Display* display, XErrorEvent* error) {
  const bool aboutWindow = watchedWindow != 0 && error->resourceid == watchedWindow;
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable ||
                    error->error_code >= FirstExtensionError;
  if (windowLost || (aboutWindow && gone)) {
    windowLost = true;
    return 0;
  }
  return earlierErrorHandler != nullptr ? earlierErrorHandler(display, error) : 0;
}

// Xlib ends the program when this returns, and no call into it can come back to the game.
int endOnDisplayLoss(Display*) {
  constexpr const char* How = "the display connection was lost";
  windowLost = true;
  if (X11DisplayLossHandler handler = displayLossHandler)
    handler(displayLossContext, How);
  else
    std::fprintf(stderr, "Velmarod: %s\n", How);
  std::fflush(nullptr);
  // Nothing else runs on the way out: the display every exit handler might reach is gone.
  _exit(DisplayLostStatus);
}

}  // namespace

void watchX11Window(SDL_Window* window) {
  windowLost = false;
  watchedWindow = 0;
  watchedDisplay = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto setErrorHandler =
      reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
  auto setIoErrorHandler =
      reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(dlsym(x11, "XSetIOErrorHandler"));
  syncDisplay = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(x11, "XSync"));
  // SDL holds the library loaded for as long as its display is open.
  dlclose(x11);
  if (setErrorHandler == nullptr || setIoErrorHandler == nullptr || syncDisplay == nullptr) return;
  watchedWindow = info.info.x11.window;
  watchedDisplay = info.info.x11.display;
  // A kit started again in the same program finds its own handler still in place.
  const ErrorHandler earlier = setErrorHandler(noteWindowError);
  if (earlier != noteWindowError) earlierErrorHandler = earlier;
  setIoErrorHandler(endOnDisplayLoss);
}

void settleX11Errors() {
  if (watchedDisplay != nullptr) syncDisplay(watchedDisplay, False);
  watchedDisplay = nullptr;
}

bool x11WindowLost() {
  return windowLost;
}

void setX11DisplayLossHandler(X11DisplayLossHandler handler, void* context) {
  displayLossContext = context;
  displayLossHandler = handler;
}
