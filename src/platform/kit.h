#pragma once

#include <cstdint>
#include <ostream>
#include <type_traits>

// The one interface through which the game reaches the window, pictures, models, sound and
// input. Every loaded object is named by a handle of its kind: an ImageHandle, ModelHandle or
// SoundHandle, four bytes each, and one kind is never accepted where another is expected. Each
// kit hands them out from a generational SlotPool, so a released handle stays dead even once its
// slot holds a new object. NoHandle (value -1) names nothing of any kind and is never returned for
// a loaded object; every operation on NoHandle or on a released handle does nothing (and returns
// -1 where it returns). Paths are written with backslashes under "Assets" and resolved beside the
// executable; a path that leaves Assets loads nothing.

// Names no object; it converts to a handle of every kind whose value is -1.
struct NoHandleType {};
constexpr NoHandleType NoHandle{};

template <class Kind>
struct KitHandle {
  int32_t value = -1;  // kits give out only non-negative values; -2 is BackBuffer

  constexpr KitHandle() = default;
  constexpr explicit KitHandle(int32_t handleValue) : value(handleValue) {}
  // NoHandle fits every kind, so that empty slots of any kind are written the same way.
  constexpr KitHandle(NoHandleType) {}
  bool operator==(const KitHandle&) const = default;
};

struct ImageKind {
  static constexpr const char* name = "image";
};
struct ModelKind {
  static constexpr const char* name = "model";
};
struct SoundKind {
  static constexpr const char* name = "sound";
};

using ImageHandle = KitHandle<ImageKind>;
using ModelHandle = KitHandle<ModelKind>;
using SoundHandle = KitHandle<SoundKind>;
static_assert(sizeof(ImageHandle) == 4 && std::is_trivially_copyable_v<ImageHandle>);

// Draw target meaning the window's back buffer rather than an off-screen screen.
constexpr ImageHandle BackBuffer{-2};

// Readable test failures: "image 3", "no model".
template <class Kind>
std::ostream& operator<<(std::ostream& out, KitHandle<Kind> handle) {
  if (handle.value == -1) return out << "no " << Kind::name;
  return out << Kind::name << ' ' << handle.value;
}
inline std::ostream& operator<<(std::ostream& out, NoHandleType) {
  return out << "NoHandle";
}

struct Colour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Colour&) const = default;
};

constexpr Colour makeColour(int red, int green, int blue) {
  return Colour{static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
}

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  bool operator==(const Vec3&) const = default;
};

// A rectangle of pixels, right and bottom edges excluded.
struct DrawArea {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const DrawArea&) const = default;
};

enum class BlendMode { None, Alpha };

enum class FontType { Plain, AntiAliased4x4, AntiAliased8x8 };

enum class PlayMode {
  Background,   // once, returns at once
  Loop,         // endlessly, returns at once
  WaitUntilEnd  // once, returns when it has finished (window messages keep flowing)
};

struct WindowSettings {
  int width = 1366;
  int height = 768;
  bool fullScreen = false;
  const char* caption = "";
  const char* iconPath = "";  // an image under Assets; a missing file leaves the default icon
};

class Kit {
 public:
  virtual ~Kit() = default;

  // Frame. start returns 0, or -1 when the kit cannot run (no display).
  virtual int start(const WindowSettings& settings) = 0;
  virtual void shutdown() = 0;
  virtual int setDrawTarget(ImageHandle target) = 0;
  virtual int clearDrawTarget() = 0;  // non-zero on failure; clears the whole target
  // Limits every later draw, 2-D or model, to the pixels in (x1, y1)-(x2, y2) of the draw
  // target, clamped to it, until the next setDrawArea or setDrawTarget (which gives back the
  // whole target).
  virtual int setDrawArea(int x1, int y1, int x2, int y2) = 0;
  virtual int present() = 0;       // non-zero on failure
  virtual int pumpMessages() = 0;  // non-zero once the window is closed
  // What took the window away from outside the game ("the window was destroyed"), or null while
  // it stands and after the player closed it. pumpMessages returns non-zero from then on.
  virtual const char* windowLoss() = 0;
  // Called when the connection to the display is cut: no call of the kit comes back from there,
  // so the program ends as soon as handler returns, and handler keeps whatever must be kept.
  using DisplayLossHandler = void (*)(void* context, const char* how);
  virtual void setDisplayLossHandler(DisplayLossHandler handler, void* context) = 0;
  virtual int milliseconds() = 0;
  virtual void sleepMilliseconds(int milliseconds) = 0;

  // Pictures. "transparent" draws honour the picture's alpha channel; opaque draws ignore it.
  virtual ImageHandle loadImage(const char* path) = 0;
  virtual ImageHandle makeScreen(int width, int height, bool withAlpha) = 0;
  virtual int releaseImage(ImageHandle image) = 0;
  virtual int imageSize(ImageHandle image, int* width, int* height) = 0;
  virtual int setBlendMode(BlendMode mode, int opacity) = 0;
  virtual int drawImage(int x, int y, ImageHandle image, bool transparent) = 0;
  virtual int drawRectImage(int x, int y, int sourceX, int sourceY, int width, int height,
                            ImageHandle image, bool transparent) = 0;
  virtual int drawStretched(int x1, int y1, int x2, int y2, ImageHandle image,
                            bool transparent) = 0;
  // Draws the source rectangle so that its point (pivotX, pivotY) lands on (x, y), scaled and
  // turned clockwise on the screen by angle radians.
  virtual int drawRectRotated(int x, int y, int sourceX, int sourceY, int width, int height,
                              float pivotX, float pivotY, double scale, double angle,
                              ImageHandle image, bool transparent) = 0;
  virtual int drawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled) = 0;
  virtual int drawLineAA(float x1, float y1, float x2, float y2, Colour colour,
                         float thickness) = 0;
  // Copies (x1, y1)-(x2, y2) of the back buffer into image, which must be exactly that size.
  virtual int copyBackBuffer(int x1, int y1, int x2, int y2, ImageHandle image) = 0;

  // Text in the default font, UTF-8.
  virtual int setFont(const char* face, int size, int thickness, FontType type) = 0;
  virtual int textWidth(const char* text) = 0;
  virtual int drawText(int x, int y, const char* text, Colour colour) = 0;

  // Models. A copy shares the mesh of its source and starts at the origin, unturned.
  // Rotation angles are about x, y and z in radians; (0, h, 0) turns +z toward +x.
  virtual ModelHandle loadModel(const char* path) = 0;
  virtual ModelHandle copyModel(ModelHandle model) = 0;
  virtual int releaseModel(ModelHandle model) = 0;
  virtual int setModelPosition(ModelHandle model, Vec3 position) = 0;
  virtual int setModelRotation(ModelHandle model, Vec3 rotation) = 0;
  virtual int drawModel(ModelHandle model) = 0;
  virtual int setClipRange(float nearDistance, float farDistance) = 0;
  virtual int setCamera(Vec3 position, float vertical, float horizontal, float twist) = 0;

  // Sound. Each sound has three playback buffers: a fourth play restarts the oldest.
  virtual SoundHandle loadSound(const char* path) = 0;
  virtual int releaseSound(SoundHandle sound) = 0;
  virtual int playSound(SoundHandle sound, PlayMode mode) = 0;
  virtual int stopSound(SoundHandle sound) = 0;
  // 0..255, for every play of the sound, running or to come. It is heard from the next present
  // on, so that only the last of several volumes set in one turn is ever heard, and at once by a
  // play started after it.
  virtual int setSoundVolume(SoundHandle sound, int volume) = 0;
  virtual int setSoundFrequency(SoundHandle sound, int frequency) = 0;  // Hz
  virtual int isSoundPlaying(SoundHandle sound) = 0;                    // 1 while playing

  // Input. Keys by their 256 scan codes; pad 1 as a mask of direction and button bits and a
  // stick reading -1000..1000 per axis with the dead zone applied.
  virtual int keyDown(int code) = 0;
  virtual int padMask() = 0;
  virtual int padCount() = 0;
  virtual int padStick(int* x, int* y) = 0;
  virtual int setPadDeadZone(double fraction) = 0;
};

// Scan codes the game reads.
namespace KeyCode {
constexpr int Escape = 0x01;
constexpr int Space = 0x39;
constexpr int Up = 0xC8;
constexpr int Left = 0xCB;
constexpr int Right = 0xCD;
constexpr int Down = 0xD0;
}  // namespace KeyCode

// Bits of the pad mask.
namespace PadBit {
constexpr int Down = 0x1;
constexpr int Left = 0x2;
constexpr int Right = 0x4;
constexpr int Up = 0x8;
constexpr int Button1 = 0x10;
constexpr int Button2 = 0x20;
constexpr int Button3 = 0x40;
constexpr int Button4 = 0x80;
constexpr int Button9 = 0x1000;
}  // namespace PadBit
