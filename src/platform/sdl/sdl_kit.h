#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/load_report.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/model_renderer.h"
#include "platform/sdl/picture_tiles.h"
#include "platform/sdl/sdl_kit_factory.h"
#include "platform/sdl/sprite_renderer.h"
#include "platform/sdl/turn_drawing.h"
#include "platform/slot_pool.h"

// The real kit: an SDL2 window with an OpenGL 3.3 core context, the keyboard, one game pad and
// the audio device. Pictures and models live in GL objects; sound goes through AudioDevice.
// Everything a turn draws is kept as a TurnDrawing and drawn by present, which leaves it out
// when it would give exactly the picture the window shows; an operation that needs GL to hold
// what was drawn so far (copying the back buffer, releasing what a kept draw uses) draws it first.
class SdlKit final : public Kit {
 public:
  explicit SdlKit(const SdlKitOptions& options = {});
  ~SdlKit() override;

  int start(const WindowSettings& settings) override;
  void shutdown() override;
  int setDrawTarget(ImageHandle target) override;
  int clearDrawTarget() override;
  int setDrawArea(int x1, int y1, int x2, int y2) override;
  int present() override;
  // Draws everything drawn so far this turn, so that GL's targets hold it: for reading them back
  // outside the kit.
  void finishDrawing() { drawKept(); }
  // How many turns present has drawn and shown since start; the others were left out.
  int turnsShown() const { return turnsShown_; }
  int pumpMessages() override;
  const char* windowLoss() override;
  // The handler holds until shutdown.
  void setDisplayLossHandler(DisplayLossHandler handler, void* context) override;
  int milliseconds() override;
  void sleepMilliseconds(int milliseconds) override;

  ImageHandle loadImage(const char* path) override;
  ImageHandle makeScreen(int width, int height, bool withAlpha) override;
  int releaseImage(ImageHandle image) override;
  int imageSize(ImageHandle image, int* width, int* height) override;
  int setBlendMode(BlendMode mode, int opacity) override;
  int drawImage(int x, int y, ImageHandle image, bool transparent) override;
  int drawRectImage(int x, int y, int sourceX, int sourceY, int width, int height,
                    ImageHandle image, bool transparent) override;
  int drawStretched(int x1, int y1, int x2, int y2, ImageHandle image, bool transparent) override;
  int drawRectRotated(int x, int y, int sourceX, int sourceY, int width, int height, float pivotX,
                      float pivotY, double scale, double angle, ImageHandle image,
                      bool transparent) override;
  int drawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled) override;
  int drawLineAA(float x1, float y1, float x2, float y2, Colour colour, float thickness) override;
  int copyBackBuffer(int x1, int y1, int x2, int y2, ImageHandle image) override;

  int setFont(const char* face, int size, int thickness, FontType type) override;
  int textWidth(const char* text) override;
  int drawText(int x, int y, const char* text, Colour colour) override;

  // Defined in sdl_models.cpp, forwarding to models_.
  ModelHandle loadModel(const char* path) override;
  ModelHandle copyModel(ModelHandle model) override;
  int releaseModel(ModelHandle model) override;
  int setModelPosition(ModelHandle model, Vec3 position) override;
  int setModelRotation(ModelHandle model, Vec3 rotation) override;
  int drawModel(ModelHandle model) override;
  int setClipRange(float nearDistance, float farDistance) override;
  int setCamera(Vec3 position, float vertical, float horizontal, float twist) override;

  // Defined in sdl_sound.cpp, forwarding to audio_.
  SoundHandle loadSound(const char* path) override;
  int releaseSound(SoundHandle sound) override;
  int playSound(SoundHandle sound, PlayMode mode) override;
  int stopSound(SoundHandle sound) override;
  int setSoundVolume(SoundHandle sound, int volume) override;
  int setSoundFrequency(SoundHandle sound, int frequency) override;
  int isSoundPlaying(SoundHandle sound) override;
  // How the device hears the sound from now on, for tests; nothing for a dead handle.
  std::optional<HeardSound> soundAsHeard(SoundHandle sound) { return audio_.heard(sound); }

  int keyDown(int code) override;
  int padMask() override;
  int padCount() override;
  int padStick(int* x, int* y) override;
  int setPadDeadZone(double fraction) override;

 private:
  // A picture file as decoded on another thread, or why it could not be.
  struct DecodedPicture {
    SDL_Surface* pixels = nullptr;  // RGBA, rows top first
    std::string error;
  };
  struct PendingPicture {
    std::string gamePath;  // for the load report
    std::future<DecodedPicture> decoded;
  };
  // A loaded picture or an off-screen screen. Every texture holds its rows bottom first, as GL
  // framebuffers do, so that copies between them need no flip.
  struct Picture {
    // Set while the picture's file is being decoded: loading only reads the file's size, so
    // that the pictures a scene loads one after another decode side by side on every core. The
    // picture is uploaded, or found unreadable, when it is first drawn or released.
    std::shared_ptr<PendingPicture> pending;
    unsigned texture = 0;
    unsigned framebuffer = 0;  // screens only
    unsigned depthBuffer = 0;  // screens only
    int width = 0;
    int height = 0;
    bool hasAlpha = true;
    bool premultiplied = false;  // screens hold premultiplied colour
    bool linearFilter = false;
    // Which tiles hold nothing, only opaque pixels or anything else: fixed at load for a
    // picture, kept up to date by every draw for a screen.
    TileGrid tiles;
    // Whether a model has been drawn into the screen since it was last cleared: a screen only
    // ever drawn in 2-D needs neither a depth buffer nor a depth clear, which on a software
    // rasteriser is a second full-size clear.
    bool depthUsed = false;
  };
  struct Font {
    std::string face;
    int size = 0;
    bool bold = false;
    bool antiAliased = false;
    TTF_Font* font = nullptr;
  };
  struct CachedText {
    int font = -1;
    Colour colour;
    std::string text;
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    uint64_t lastUse = 0;
  };

  // Starts keeping a new turn's drawing, from the state the last turn left.
  void beginTurn();
  // Keeps a drawing operation for present; the turn's use of targets is noted before.
  void keep(const DrawCommand& command) { turn_.commands.push_back(command); }
  // Whether an opaque draw over (x1, y1)-(x2, y2) writes every pixel of the kept target.
  bool coversTarget(int x1, int y1, int x2, int y2, bool opaque) const;
  void noteSourceUse(ImageHandle image, const Picture& picture);
  void keptTargetSize(int* width, int* height) const;
  // Draws what the turn has kept and not yet drawn.
  void drawKept();
  void perform(const DrawCommand& command);
  // The operations as kept commands perform them, on the drawn state below.
  void useTarget(ImageHandle target);
  void clearTarget();
  void limitDrawArea(int x1, int y1, int x2, int y2);
  void drawImageNow(int x, int y, ImageHandle image, bool transparent);
  void drawRectImageNow(int x, int y, int sourceX, int sourceY, int width, int height,
                        ImageHandle image, bool transparent);
  void drawStretchedNow(int x1, int y1, int x2, int y2, ImageHandle image, bool transparent);
  void drawRectRotatedNow(int x, int y, int sourceX, int sourceY, int width, int height,
                          float pivotX, float pivotY, double scale, double angle, ImageHandle image,
                          bool transparent);
  void drawBoxNow(int x1, int y1, int x2, int y2, Colour colour, bool filled);
  void drawLineNow(float x1, float y1, float x2, float y2, Colour colour, float thickness);
  void drawTextNow(int x, int y, const char* text, Colour colour, int font);
  void drawModelNow(const ModelRenderer::PlacedModel& placed);
  // Binds the draw target and applies its draw area.
  void bindDrawTarget();
  void applyDrawArea();
  int targetWidth() const;
  int targetHeight() const;
  void drawPicture(Picture& picture, const QuadCorner (&corners)[4], bool transparent,
                   bool linearFilter);
  // The whole picture over (x1, y1)-(x2, y2), leaving out its empty tiles and copying its opaque
  // ones without blending.
  void drawWholePicture(Picture& picture, int x1, int y1, int x2, int y2, bool transparent,
                        bool linearFilter);
  void drawColourQuad(float x1, float y1, float x2, float y2, Colour colour);
  // The picture already stretched to width by height, made on first use; null when it cannot
  // be made.
  Picture* resampledCopy(ImageHandle image, Picture& picture, int width, int height);
  void releaseResampledCopy();
  // Waits for a picture still decoding and uploads it; false when it has no texture.
  bool finishLoading(Picture& picture);
  ImageHandle loadImageNow(const char* path, const std::string& file);
  // A decoded picture's RGBA pixels classified into tiles and uploaded, then freed.
  static void takePixels(Picture& picture, SDL_Surface* pixels);
  // Keeps the tiles of the screen being drawn into up to date.
  void noteDrawn(float x1, float y1, float x2, float y2, bool opaque);
  void noteDrawn(const QuadCorner (&corners)[4], bool opaque);
  bool giveDepthBuffer(Picture& screen);
  bool useDefaultFontIfNone();
  const CachedText* renderText(const char* text, Colour colour, int font);
  void releaseTextCache();
  void handleEvent(const SDL_Event& event);
  void openPad(int deviceIndex);
  void closePad();
  void readStick(int* x, int* y);
  // Draws the back buffer over the window and swaps: present's work when something was drawn.
  void showBackBuffer();
  // Whether the game may stand still now that it is inactive: its last picture is kept for an
  // expose. If not, a back buffer of the kit's own is made for the next turn to keep it in.
  bool readyToStandStill();
  // Draws into the window itself again, once the game is active, if it did before it stood still.
  void leaveStandStill();
  void releaseBackBuffer();
  // The steps of start, in their order; a step that fails has said why.
  bool openDisplay();
  bool openWindow(const WindowSettings& settings);
  void setWindowIcon(const char* iconPath);
  bool makeBackBufferAndRenderers(int width, int height);
  void startDrawingOnBackBuffer();

  SdlKitOptions options_;
  std::string assetsParent_;  // the folder that holds Assets, beside the program or installed
  LoadReport loadReport_;     // pictures and sounds that could not be loaded
  AudioDevice audio_;
  // Drawing a model only queues it: every other operation that draws, clears, changes the target
  // or the draw area, loads, releases or presents draws the queue first.
  ModelRenderer models_;

  bool started_ = false;
  bool closed_ = false;
  bool focusLost_ = false;
  // Set when the back buffer is the kit's own and holds the picture the window shows, with
  // nothing drawn into it since.
  bool backBufferHoldsShown_ = false;
  // Set when the kit's own back buffer was made only to keep the picture while the game stood
  // still, and the game drew into the window before.
  bool backBufferForStandStill_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SpriteRenderer sprites_;
  int backWidth_ = 0;
  int backHeight_ = 0;
  unsigned backFramebuffer_ = 0;
  unsigned backColourBuffer_ = 0;  // a texture, drawn to the window by present
  unsigned backDepthBuffer_ = 0;
  bool backBufferLinear_ = false;
  // The turn being drawn, and the last turn drawn: what the window shows.
  TurnDrawing turn_;
  TurnDrawing shown_;
  size_t drawnCommands_ = 0;  // of turn_, drawn already
  int turnsShown_ = 0;
  // Set when the window's picture cannot be told from shown_: at start, after the window was
  // exposed or resized, after a turn drawn in parts, and after anything shown_ uses was released.
  bool redrawNeeded_ = true;
  // The state the turn's operations have set so far, as the game sees it.
  ImageHandle keptTarget_ = BackBuffer;
  bool keptAreaSet_ = false;  // a draw area set since the target was chosen
  DrawArea keptArea_;         // as given
  bool keptWholeArea_ = true;
  BlendMode keptBlendMode_ = BlendMode::None;
  int keptOpacity_ = 255;

  // The state of GL as the kept commands have left it.
  // Set by clearing the back buffer, cleared by anything drawn into it.
  bool backBufferClear_ = false;
  ImageHandle drawTarget_ = BackBuffer;
  bool wholeArea_ = true;  // no draw area set since the target was chosen
  DrawArea drawArea_;

  SlotPool<ImageHandle, Picture> pictures_;
  // The last loaded picture stretched opaquely (the sky behind the world), kept at the size it
  // was stretched to: copying it unscaled every frame costs far less than filtering it again.
  ImageHandle resampledSource_ = NoHandle;
  Picture resampled_;
  std::array<DrawSpan, 2048> drawSpans_;  // room for splitting any picture, so none is allocated
  BlendMode blendMode_ = BlendMode::None;
  int opacity_ = 255;

  std::vector<Font> fonts_;
  int currentFont_ = -1;
  std::vector<CachedText> textCache_;
  uint64_t textUses_ = 0;

  SDL_GameController* controller_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID padInstance_ = -1;
  double deadZone_ = 0.35;
};
