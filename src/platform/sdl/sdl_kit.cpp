#include "platform/sdl/sdl_kit.h"

#include <SDL_image.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/asset_path.h"
#include "platform/kit_arguments.h"
#include "platform/sdl/picture_upload.h"
#include "platform/sdl/sdl_kit_factory.h"
#include "platform/sdl/x11_window_watch.h"

namespace {

// ALSA writes a line on standard error for each device it fails to open, which on a machine
// without a sound card is several lines before the game goes on silent. SDL loads the library
// itself, by this name; a silent error handler set here holds for that same library.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietAlsaMessages() {
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (alsa == nullptr) return;
  auto setHandler =
      reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(ignoreAlsaMessage);
  // The library stays loaded for the process, so that the handler stays set.
}

// The software GL driver allocates and frees its vertex buffers around every draw, and a loaded
// picture passes through several buffers of its full size. With the C library's defaults the
// large ones were mapped fresh and the freed top of the heap went back to the system, so every
// frame and every load paid for page faults and for zeroing fresh pages. Taking blocks of up to
// 32 MB from the heap and keeping a freed top of up to 128 MB lets them reuse warm pages.
void keepFreedHeapForDrawing() {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
  mallopt(M_TOP_PAD, 16 * 1024 * 1024);
}

void reportStartFailure(const char* what, const char* why) {
  std::fprintf(stderr, "Velmarod: %s: %s\n", what, why);
}

// A small train-green badge with a white "V", used when the icon file is missing.
SDL_Surface* makeDefaultIcon() {
  constexpr int Size = 32;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return nullptr;
  auto distanceToSegment = [](float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
  };
  auto* pixels = static_cast<uint8_t*>(icon->pixels);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      uint8_t* pixel = pixels + y * icon->pitch + x * 4;
      float px = x + 0.5f, py = y + 0.5f;
      bool inBadge = std::hypot(px - 16, py - 16) <= 15.5f;
      bool inLetter = std::min(distanceToSegment(px, py, 9, 8, 16, 25),
                               distanceToSegment(px, py, 23, 8, 16, 25)) <= 2.2f;
      pixel[0] = inLetter ? 255 : 24;
      pixel[1] = inLetter ? 255 : 120;
      pixel[2] = inLetter ? 255 : 64;
      pixel[3] = inBadge ? 255 : 0;
    }
  }
  return icon;
}

bool makeBackBuffer(int width, int height, unsigned* framebuffer, unsigned* colour,
                    unsigned* depth) {
  *colour = makeTexture(width, height, nullptr);
  glGenRenderbuffers(1, depth);
  glBindRenderbuffer(GL_RENDERBUFFER, *depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

SdlKit::SdlKit(const SdlKitOptions& options) : options_(options) {}

SdlKit::~SdlKit() {
  shutdown();
}

int SdlKit::start(const WindowSettings& settings) {
  if (started_) return 0;
  if (!openDisplay()) return -1;
  keepFreedHeapForDrawing();
  started_ = true;
  closed_ = false;
  focusLost_ = false;
  assetsParent_ =
      options_.assetsParent.empty() ? findProgramPlace().assetsParent : options_.assetsParent;
  audio_.open();
  if (!openWindow(settings)) {
    shutdown();
    return -1;
  }
  setWindowIcon(settings.iconPath);
  if (!makeBackBufferAndRenderers(settings.width, settings.height)) {
    shutdown();
    return -1;
  }
  startDrawingOnBackBuffer();
  if (SDL_NumJoysticks() > 0) openPad(0);
  return 0;
}

bool SdlKit::openDisplay() {
  // The game stands still while it has lost focus anyway; a window that never got focus (a
  // virtual display) must still read the pad.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Wayland needs the session's runtime folder; without one, trying it only adds the Wayland
  // library's own complaint to the game's one line.
  const char* runtimeFolder = SDL_getenv("XDG_RUNTIME_DIR");
  if (runtimeFolder == nullptr || runtimeFolder[0] == '\0')
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) !=
      0) {
    reportStartFailure("cannot open a display", SDL_GetError());
    return false;
  }
  // SDL falls back to an invisible driver when there is no display; only run on one when asked.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = driver != nullptr &&
                   (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && (askedDriver == nullptr || askedDriver[0] == '\0')) {
    reportStartFailure("cannot open a display", "no display server answered");
    SDL_Quit();
    return false;
  }
  // No audio driver at all is no reason to stop: the game then runs silent, without the sound
  // library's report of each card it did not find.
  quietAlsaMessages();
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  return true;
}

bool SdlKit::openWindow(const WindowSettings& settings) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window's own buffer is the back buffer whenever it has the size the game asked for.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options_.multisamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options_.multisamples);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  int windowWidth = settings.width;
  int windowHeight = settings.height;
  if (settings.fullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Without a window manager the window keeps the size it was made with, so make it whole.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      windowWidth = desktop.w;
      windowHeight = desktop.h;
    }
  }
  window_ =
      SDL_CreateWindow(settings.caption != nullptr ? settings.caption : "", SDL_WINDOWPOS_CENTERED,
                       SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight, flags);
  if (window_ == nullptr) {
    reportStartFailure("cannot open a window", SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    reportStartFailure("cannot create an OpenGL 3.3 context", SDL_GetError());
    return false;
  }
  SDL_GL_SetSwapInterval(0);
  // After the context: SDL sets Xlib handlers of its own while it makes one.
  watchX11Window(window_);
  return true;
}

void SdlKit::setWindowIcon(const char* iconPath) {
  IMG_Init(IMG_INIT_PNG);
  SDL_Surface* icon = nullptr;
  if (auto iconFile = resolveAssetPath(assetsParent_, iconPath)) icon = IMG_Load(iconFile->c_str());
  if (icon == nullptr) icon = makeDefaultIcon();
  if (icon != nullptr) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
}

// The back buffer has the size the game asked for, whatever size the window got. When the window
// got that size the game draws straight into it: copying a back buffer of its own over the window
// would be one more whole-window pass on a software rasteriser.
bool SdlKit::makeBackBufferAndRenderers(int width, int height) {
  backWidth_ = width;
  backHeight_ = height;
  backBufferLinear_ = false;
  std::string error;
  if (!createSpriteRenderer(sprites_, &error)) {
    reportStartFailure("cannot draw", error.c_str());
    return false;
  }
  int windowWidth = 0, windowHeight = 0, depthBits = 0;
  SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
  const bool intoWindow = windowWidth == width && windowHeight == height && depthBits >= 24;
  if (!intoWindow && !makeBackBuffer(backWidth_, backHeight_, &backFramebuffer_, &backColourBuffer_,
                                     &backDepthBuffer_)) {
    reportStartFailure("cannot draw", "the back buffer is incomplete");
    return false;
  }
  if (TTF_Init() != 0) reportStartFailure("text is not available", TTF_GetError());
  models_.initialise();
  return true;
}

void SdlKit::startDrawingOnBackBuffer() {
  blendMode_ = keptBlendMode_ = BlendMode::None;
  opacity_ = keptOpacity_ = 255;
  drawTarget_ = keptTarget_ = BackBuffer;
  wholeArea_ = keptWholeArea_ = true;
  keptAreaSet_ = false;
  bindDrawTarget();
  clearTarget();
  startTurnDrawing(shown_);
  redrawNeeded_ = true;
  turnsShown_ = 0;
  beginTurn();
}

void SdlKit::shutdown() {
  if (!started_) return;
  started_ = false;
  closePad();
  if (context_ != nullptr) {
    models_.destroy();
    releaseTextCache();
    releaseResampledCopy();
    pictures_.forEach([this](Picture& picture) {
      finishLoading(picture);
      if (picture.framebuffer != 0) glDeleteFramebuffers(1, &picture.framebuffer);
      if (picture.depthBuffer != 0) glDeleteRenderbuffers(1, &picture.depthBuffer);
      glDeleteTextures(1, &picture.texture);
    });
    pictures_.clear();
    releaseBackBuffer();
    destroySpriteRenderer(sprites_);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  for (Font& font : fonts_) TTF_CloseFont(font.font);
  fonts_.clear();
  currentFont_ = -1;
  if (TTF_WasInit()) TTF_Quit();
  IMG_Quit();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  settleX11Errors();
  audio_.close();
  SDL_Quit();
  setX11DisplayLossHandler(nullptr, nullptr);
}

void SdlKit::releaseBackBuffer() {
  backBufferHoldsShown_ = false;
  backBufferForStandStill_ = false;
  if (backFramebuffer_ != 0) glDeleteFramebuffers(1, &backFramebuffer_);
  if (backColourBuffer_ != 0) glDeleteTextures(1, &backColourBuffer_);
  if (backDepthBuffer_ != 0) glDeleteRenderbuffers(1, &backDepthBuffer_);
  backFramebuffer_ = backColourBuffer_ = backDepthBuffer_ = 0;
}

void SdlKit::bindDrawTarget() {
  if (const Picture* screen = pictures_.find(drawTarget_)) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen->framebuffer);
    glViewport(0, 0, screen->width, screen->height);
  } else {
    drawTarget_ = BackBuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
    glViewport(0, 0, backWidth_, backHeight_);
  }
  applyDrawArea();
}

// The scissor counts rows from the bottom, as the target's rows are stored.
void SdlKit::applyDrawArea() {
  if (wholeArea_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(drawArea_.x1, targetHeight() - drawArea_.y2, drawArea_.x2 - drawArea_.x1,
            drawArea_.y2 - drawArea_.y1);
}

int SdlKit::targetWidth() const {
  return drawTarget_ == BackBuffer ? backWidth_ : pictures_.find(drawTarget_)->width;
}

int SdlKit::targetHeight() const {
  return drawTarget_ == BackBuffer ? backHeight_ : pictures_.find(drawTarget_)->height;
}

void SdlKit::beginTurn() {
  startTurnDrawing(turn_);
  drawnCommands_ = 0;
  keep(DrawCommand::of(CommandOp::Begin, keptTarget_, keptAreaSet_, keptArea_.x1, keptArea_.y1,
                       keptArea_.x2, keptArea_.y2, static_cast<int32_t>(keptBlendMode_),
                       keptOpacity_));
}

void SdlKit::keptTargetSize(int* width, int* height) const {
  const Picture* screen = keptTarget_ != BackBuffer ? pictures_.find(keptTarget_) : nullptr;
  *width = screen != nullptr ? screen->width : backWidth_;
  *height = screen != nullptr ? screen->height : backHeight_;
}

bool SdlKit::coversTarget(int x1, int y1, int x2, int y2, bool opaque) const {
  const bool fading = keptBlendMode_ == BlendMode::Alpha && keptOpacity_ < 255;
  int width = 0, height = 0;
  keptTargetSize(&width, &height);
  return opaque && !fading && keptWholeArea_ && std::min(x1, x2) <= 0 && std::min(y1, y2) <= 0 &&
         std::max(x1, x2) >= width && std::max(y1, y2) >= height;
}

void SdlKit::noteSourceUse(ImageHandle image, const Picture& picture) {
  // A loaded picture never changes; a screen may have been drawn into.
  if (picture.framebuffer != 0) noteTargetUse(turn_, image, TargetUse::Read);
}

void SdlKit::drawKept() {
  if (!started_) return;  // nothing can be drawn without the window's context
  if (drawnCommands_ < turn_.commands.size()) backBufferHoldsShown_ = false;
  for (; drawnCommands_ < turn_.commands.size(); ++drawnCommands_)
    perform(turn_.commands[drawnCommands_]);
  models_.drawQueued();
}

void SdlKit::perform(const DrawCommand& command) {
  DrawCommandReader read{command};
  switch (command.op) {
    case CommandOp::Begin: {
      useTarget(ImageHandle{read.integer()});
      const bool areaSet = read.flag();
      const int x1 = read.integer(), y1 = read.integer(), x2 = read.integer(), y2 = read.integer();
      if (areaSet) limitDrawArea(x1, y1, x2, y2);
      blendMode_ = static_cast<BlendMode>(read.integer());
      opacity_ = read.integer();
      break;
    }
    case CommandOp::Target:
      useTarget(ImageHandle{read.integer()});
      break;
    case CommandOp::Clear:
      clearTarget();
      break;
    case CommandOp::Area: {
      const int x1 = read.integer(), y1 = read.integer(), x2 = read.integer(), y2 = read.integer();
      limitDrawArea(x1, y1, x2, y2);
      break;
    }
    case CommandOp::Blend:
      blendMode_ = static_cast<BlendMode>(read.integer());
      opacity_ = read.integer();
      break;
    case CommandOp::Image: {
      const int x = read.integer(), y = read.integer();
      const ImageHandle image{read.integer()};
      drawImageNow(x, y, image, read.flag());
      break;
    }
    case CommandOp::RectImage: {
      const int x = read.integer(), y = read.integer();
      const int sourceX = read.integer(), sourceY = read.integer();
      const int width = read.integer(), height = read.integer();
      const ImageHandle image{read.integer()};
      drawRectImageNow(x, y, sourceX, sourceY, width, height, image, read.flag());
      break;
    }
    case CommandOp::Stretched: {
      const int x1 = read.integer(), y1 = read.integer(), x2 = read.integer(), y2 = read.integer();
      const ImageHandle image{read.integer()};
      drawStretchedNow(x1, y1, x2, y2, image, read.flag());
      break;
    }
    case CommandOp::RectRotated: {
      const int x = read.integer(), y = read.integer();
      const int sourceX = read.integer(), sourceY = read.integer();
      const int width = read.integer(), height = read.integer();
      const float pivotX = read.real(), pivotY = read.real();
      const double scale = read.wide(), angle = read.wide();
      const ImageHandle image{read.integer()};
      drawRectRotatedNow(x, y, sourceX, sourceY, width, height, pivotX, pivotY, scale, angle, image,
                         read.flag());
      break;
    }
    case CommandOp::Box: {
      const int x1 = read.integer(), y1 = read.integer(), x2 = read.integer(), y2 = read.integer();
      const Colour colour = read.colour();
      drawBoxNow(x1, y1, x2, y2, colour, read.flag());
      break;
    }
    case CommandOp::Line: {
      const float x1 = read.real(), y1 = read.real(), x2 = read.real(), y2 = read.real();
      const Colour colour = read.colour();
      drawLineNow(x1, y1, x2, y2, colour, read.real());
      break;
    }
    case CommandOp::Text: {
      const int x = read.integer(), y = read.integer();
      const Colour colour = read.colour();
      const int font = read.integer();
      drawTextNow(x, y, turn_.texts.c_str() + read.integer(), colour, font);
      break;
    }
    case CommandOp::Model: {
      ModelRenderer::PlacedModel placed;
      placed.mesh = read.integer();
      for (float& value : placed.transform) value = read.real();
      for (float& value : placed.sunInModel) value = read.real();
      placed.distance = read.real();
      drawModelNow(placed);
      break;
    }
  }
}

int SdlKit::setDrawTarget(ImageHandle target) {
  if (!started_) return -1;
  if (target != BackBuffer) {
    const Picture* screen = pictures_.find(target);
    if (screen == nullptr || screen->framebuffer == 0) return -1;
  }
  keptTarget_ = target;
  keptAreaSet_ = false;
  keptWholeArea_ = true;
  keep(DrawCommand::of(CommandOp::Target, target));
  return 0;
}

void SdlKit::useTarget(ImageHandle target) {
  models_.drawQueued();
  drawTarget_ = target;
  wholeArea_ = true;
  bindDrawTarget();
}

int SdlKit::setDrawArea(int x1, int y1, int x2, int y2) {
  if (!started_) return -1;
  keptAreaSet_ = true;
  keptArea_ = DrawArea{x1, y1, x2, y2};
  int width = 0, height = 0;
  keptTargetSize(&width, &height);
  keptWholeArea_ = std::min(x1, x2) <= 0 && std::min(y1, y2) <= 0 && std::max(x1, x2) >= width &&
                   std::max(y1, y2) >= height;
  keep(DrawCommand::of(CommandOp::Area, x1, y1, x2, y2));
  return 0;
}

void SdlKit::limitDrawArea(int x1, int y1, int x2, int y2) {
  models_.drawQueued();
  const int width = targetWidth(), height = targetHeight();
  drawArea_ = clampedDrawArea(x1, y1, x2, y2, width, height);
  wholeArea_ = drawArea_ == DrawArea{0, 0, width, height};
  applyDrawArea();
}

int SdlKit::clearDrawTarget() {
  if (!started_) return -1;
  noteTargetUse(turn_, keptTarget_, TargetUse::Clear);
  keep(DrawCommand{CommandOp::Clear});
  return 0;
}

// A software rasteriser clears by writing every pixel, so a clear leaves out what is clear
// already: a back buffer nothing was drawn into since its last clear, and the empty tiles of a
// screen with alpha.
void SdlKit::clearTarget() {
  models_.drawQueued();
  Picture* screen = drawTarget_ != BackBuffer ? pictures_.find(drawTarget_) : nullptr;
  if (screen == nullptr && backBufferClear_) return;
  const bool transparent = screen != nullptr && screen->hasAlpha;
  int x1 = 0, y1 = 0, x2 = targetWidth(), y2 = targetHeight();
  const bool clearColour = !transparent || drawnBounds(screen->tiles, &x1, &y1, &x2, &y2);
  if (transparent) fillTiles(screen->tiles, TileCoverage::Empty);
  const bool clearDepth = screen == nullptr || screen->depthUsed;
  if (screen != nullptr) screen->depthUsed = false;
  if (screen == nullptr) backBufferClear_ = true;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, transparent ? 0.0f : 1.0f);
  glClearDepth(1.0);
  glClearStencil(0);
  if (clearDepth) {
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  if (clearColour) {
    // Rows of the scissor count from the bottom, as the target's rows are stored.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x1, targetHeight() - y2, x2 - x1, y2 - y1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  applyDrawArea();
}

// A turn that drew nothing leaves the window as it is, and so does a turn whose drawing is the
// very drawing the window shows, from the same start, using nothing an earlier turn left behind.
int SdlKit::present() {
  if (!started_) return -1;
  // A turn's volumes are heard together with its picture, each at the last value the turn set.
  audio_.commitVolumes();
  const bool drawnInParts = drawnCommands_ > 0;
  const bool drewNothing = turn_.commands.size() <= 1 && !drawnInParts;
  const bool unchanged = options_.skipUnchangedTurns && !redrawNeeded_ && !drawnInParts &&
                         !turn_.buildsOnEarlierTurns && sameDrawing(turn_, shown_);
  if (!drewNothing && !unchanged) {
    drawKept();
    // A turn drawn in parts is not all in its commands: the next turn must draw again.
    redrawNeeded_ = drawnInParts;
    const bool intoOwnBackBuffer = backFramebuffer_ != 0;
    showBackBuffer();
    backBufferHoldsShown_ = intoOwnBackBuffer;
    std::swap(turn_, shown_);
    ++turnsShown_;
  }
  beginTurn();
  if (options_.presentWaitsForDrawing) glFinish();
  return 0;
}

void SdlKit::showBackBuffer() {
  if (backFramebuffer_ == 0) {
    SDL_GL_SwapWindow(window_);
    // A driver may hand back an older picture to draw into after the swap.
    backBufferClear_ = false;
    // A window manager may still give the window another size; from then on the game draws into
    // a back buffer of its own, which present scales over the window.
    int windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
    if (windowWidth != backWidth_ || windowHeight != backHeight_) {
      if (!makeBackBuffer(backWidth_, backHeight_, &backFramebuffer_, &backColourBuffer_,
                          &backDepthBuffer_))
        releaseBackBuffer();
      bindDrawTarget();
      redrawNeeded_ = true;
    }
    return;
  }
  int windowWidth = 0, windowHeight = 0;
  SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glDisable(GL_SCISSOR_TEST);
  // A textured quad rather than a framebuffer blit: on a software rasteriser it is far cheaper.
  QuadPaint paint;
  paint.fill = QuadFill::Opaque;
  paint.texture = backColourBuffer_;
  float left = 0, top = 0, width = static_cast<float>(windowWidth),
        height = static_cast<float>(windowHeight);
  bool scaled = windowWidth != backWidth_ || windowHeight != backHeight_;
  if (scaled) {
    // Full screen on a display of another size: keep the shape, black bars around.
    float scale = std::min(width / backWidth_, height / backHeight_);
    left = std::round((width - backWidth_ * scale) / 2);
    top = std::round((height - backHeight_ * scale) / 2);
    width = std::round(backWidth_ * scale);
    height = std::round(backHeight_ * scale);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (backBufferLinear_ != scaled) {
    glBindTexture(GL_TEXTURE_2D, backColourBuffer_);
    GLint filter = scaled ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    backBufferLinear_ = scaled;
  }
  const QuadCorner corners[4] = {{left, top, 0, 1},
                                 {left + width, top, 1, 1},
                                 {left, top + height, 0, 0},
                                 {left + width, top + height, 1, 0}};
  drawQuad(sprites_, windowWidth, windowHeight, corners, paint);
  SDL_GL_SwapWindow(window_);
  bindDrawTarget();
}

void SdlKit::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusLost_ = false;
      // The window's picture may be gone or shown at another size: the next turn draws it again.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED)
        redrawNeeded_ = true;
      break;
    case SDL_DISPLAYEVENT:
      redrawNeeded_ = true;
      break;
    case SDL_JOYDEVICEADDED:
      if (joystick_ == nullptr) openPad(event.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      if (joystick_ != nullptr && event.jdevice.which == padInstance_) {
        closePad();
        if (SDL_NumJoysticks() > 0) openPad(0);
      }
      break;
    default:
      break;
  }
}

int SdlKit::pumpMessages() {
  if (!started_) return -1;
  // Peeking takes every queued event; polling would stop early at SDL's poll marker.
  SDL_Event event;
  SDL_PumpEvents();
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    handleEvent(event);
  // Only an explicit loss of focus stops the game; a window that never had focus keeps running.
  // No turn runs while it stands still, but an uncovered window is given its picture again.
  if (focusLost_ && !closed_ && !x11WindowLost() && readyToStandStill()) {
    while (focusLost_ && !closed_ && !x11WindowLost()) {
      if (redrawNeeded_ && backBufferHoldsShown_) {
        showBackBuffer();
        redrawNeeded_ = false;
      }
      if (SDL_WaitEventTimeout(&event, 100)) handleEvent(event);
    }
  }
  if (!focusLost_) leaveStandStill();
  return closed_ || x11WindowLost() ? 1 : 0;
}

// After a swap the window's own back buffer holds nothing that can be shown again, so the picture
// is kept in one of the kit's own. Drawing the game's picture again needs a turn of the game: the
// turn after the focus went runs, into that back buffer, and the game stands still after it.
bool SdlKit::readyToStandStill() {
  if (backBufferHoldsShown_) return true;
  if (backFramebuffer_ == 0 && drawnCommands_ == 0) {
    if (!makeBackBuffer(backWidth_, backHeight_, &backFramebuffer_, &backColourBuffer_,
                        &backDepthBuffer_)) {
      releaseBackBuffer();
      bindDrawTarget();
      return true;  // standing still without a picture to show again, as ever
    }
    backBufferForStandStill_ = true;
    bindDrawTarget();
  }
  redrawNeeded_ = true;
  return false;
}

void SdlKit::leaveStandStill() {
  if (!backBufferForStandStill_ || drawnCommands_ > 0) return;
  int windowWidth = 0, windowHeight = 0;
  SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
  if (windowWidth != backWidth_ || windowHeight != backHeight_) return;
  releaseBackBuffer();
  bindDrawTarget();
  backBufferClear_ = false;
  redrawNeeded_ = true;
}

const char* SdlKit::windowLoss() {
  return x11WindowLost() ? "the window was destroyed" : nullptr;
}

void SdlKit::setDisplayLossHandler(DisplayLossHandler handler, void* context) {
  setX11DisplayLossHandler(handler, context);
}

int SdlKit::milliseconds() {
  return static_cast<int>(SDL_GetTicks());
}

void SdlKit::sleepMilliseconds(int milliseconds) {
  if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}
