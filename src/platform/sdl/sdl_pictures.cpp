/*
 * Loads, makes, releases and draws pictures, and draws boxes and lines, in two stages. A public
 * draw call checks its arguments, notes how the turn uses source and target, and keeps a
 * DrawCommand; the matching Now method later turns that command into quads under the blending then
 * in force. PNG files that look whole are decoded on threads of their own, and finishLoading must
 * turn the result into a texture before a picture is drawn. Each picture carries a grid of tiles,
 * kept up to date as screens are drawn into, which lets drawWholePicture skip empty parts and draw
 * opaque parts without blending.
 */
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/asset_path.h"
#include "platform/kit_arguments.h"
#include "platform/sdl/picture_upload.h"
#include "platform/sdl/sdl_kit.h"

namespace {

// The width and height of a PNG file that looks whole, from its header, without decoding it:
// the signature, a first IHDR chunk and a last IEND chunk. False for anything else, which is
// then loaded at once so that its failure is known when the load returns.
bool wholePngSize(const std::string& file, int* width, int* height) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return false;
  unsigned char head[24] = {}, tail[12] = {};
  // Each step runs only if the one before it worked, so a file shorter than 24 bytes stops at the
  // first read. The result is held in a flag so that the stream is closed whichever step failed.
  const bool read = std::fread(head, 1, sizeof head, stream) == sizeof head &&
                    std::fseek(stream, -static_cast<long>(sizeof tail), SEEK_END) == 0 &&
                    std::fread(tail, 1, sizeof tail, stream) == sizeof tail;
  std::fclose(stream);
  constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  constexpr unsigned char End[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  if (!read || std::memcmp(head, Signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0 ||
      std::memcmp(tail, End, sizeof End) != 0)
    return false;
  // PNG stores its numbers with the highest byte first: the bytes 0, 0, 2, 128 give 2 * 256 + 128
  // = 640.
  auto bigEndian = [](const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
  };
  // Larger than any texture the renderer takes, and far larger than any of the game's pictures.
  constexpr uint32_t LargestSide = 8192;
  // The width starts at byte 16, after 8 bytes of signature, 4 of chunk length and 4 of chunk
  // type; the height follows and ends at byte 24, which is why head holds that many.
  const uint32_t w = bigEndian(head + 16), h = bigEndian(head + 20);
  // The sides are compared while still unsigned, so a huge value is turned away here and cannot
  // become a negative int.
  if (w == 0 || h == 0 || w > LargestSide || h > LargestSide) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

// Decodes a file into a surface that the caller owns and must free, or returns null with the
// reason in error. The pixels lie as red, green, blue, alpha bytes on any machine, so takePixels
// can read them bytewise. It also runs on decoding threads, so it must touch neither the kit's
// state nor GL.
SDL_Surface* readPicture(const std::string& file, std::string* error) {
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (surface == nullptr) {
    *error = IMG_GetError();
    return nullptr;
  }
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  // The conversion makes a new surface, so the decoded one is freed whether or not the conversion
  // worked.
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (pixels == nullptr) *error = SDL_GetError();
  return pixels;
}

}  // namespace

// Returns a handle while the file is still being decoded; the size from the header lets imageSize
// answer at once. A decoding failure therefore appears later, when finishLoading reports it and
// the draw call returns -1.
ImageHandle SdlKit::loadImage(const char* path) {
  models_.drawQueued();
  if (!started_) return NoHandle;
  auto file = resolveAssetPath(assetsParent_, path);
  if (!file) {
    loadReport_.fileNotLoaded(path, "not a path under Assets");
    return NoHandle;
  }
  Picture picture;
  if (!wholePngSize(*file, &picture.width, &picture.height)) return loadImageNow(path, *file);
  picture.pending = std::make_shared<PendingPicture>();
  picture.pending->gamePath = path;
  // The thread outlives this call, so it takes its own copy of the path. The async policy makes
  // decoding start now; a deferred task would do all its work inside finishLoading.
  picture.pending->decoded = std::async(std::launch::async, [file = *file] {
    DecodedPicture decoded;
    decoded.pixels = readPicture(file, &decoded.error);
    // SDL keeps an error message per thread and frees it only for threads it started itself.
    SDL_TLSCleanup();
    return decoded;
  });
  ImageHandle handle = pictures_.add(picture);
  // Without a handle nobody will finish this picture, so the thread is waited for and its surface
  // freed here. A failed decoding gives null, which SDL_FreeSurface accepts.
  if (handle == NoHandle) SDL_FreeSurface(picture.pending->decoded.get().pixels);
  return handle;
}

// Takes the files that wholePngSize did not recognise. They are decoded and uploaded before the
// return, so the caller learns of a failure from NoHandle.
ImageHandle SdlKit::loadImageNow(const char* path, const std::string& file) {
  std::string error;
  SDL_Surface* pixels = readPicture(file, &error);
  if (pixels == nullptr) {
    loadReport_.fileNotLoaded(path, error);
    return NoHandle;
  }
  Picture picture;
  takePixels(picture, pixels);
  if (picture.texture == 0) return NoHandle;
  ImageHandle handle = pictures_.add(picture);
  if (handle == NoHandle) glDeleteTextures(1, &picture.texture);
  return handle;
}

// Takes over the surface: it is freed here, and the caller must not use it again. The tiles are
// classified from its pixels before that. The upload needs GL, so this is done outside the
// decoding thread.
void SdlKit::takePixels(Picture& picture, SDL_Surface* pixels) {
  picture.tiles = classifyTiles(static_cast<const uint8_t*>(pixels->pixels), pixels->w, pixels->h,
                                pixels->pitch);
  picture.texture = uploadSurface(pixels, &picture.width, &picture.height);
  SDL_FreeSurface(pixels);
}

// True if the picture has a texture to draw with. While a decoding is pending this waits for its
// thread, so the first use of a large picture may block.
bool SdlKit::finishLoading(Picture& picture) {
  if (picture.pending == nullptr) return picture.texture != 0;
  // A future gives its result only once, which is why pending is cleared below. After a failure
  // the texture stays 0 and pending is empty, so later calls return false without reporting the
  // file again.
  DecodedPicture decoded = picture.pending->decoded.get();
  if (decoded.pixels == nullptr) {
    loadReport_.fileNotLoaded(picture.pending->gamePath.c_str(), decoded.error);
  } else {
    takePixels(picture, decoded.pixels);
  }
  picture.pending.reset();
  return picture.texture != 0;
}

ImageHandle SdlKit::makeScreen(int width, int height, bool withAlpha) {
  models_.drawQueued();
  if (!started_ || !isScreenSize(width, height)) return NoHandle;
  Picture screen;
  screen.width = width;
  screen.height = height;
  screen.hasAlpha = withAlpha;
  // Drawing into a screen leaves colours already multiplied by their alpha, so drawPicture must
  // not multiply them a second time.
  screen.premultiplied = true;
  // The tiles must agree with the cleared screen. One without alpha starts and stays Opaque, since
  // noteDrawn leaves its tiles alone.
  screen.tiles =
      makeTileGrid(width, height, withAlpha ? TileCoverage::Empty : TileCoverage::Opaque);
  screen.texture = makeTexture(width, height, nullptr);
  glGenFramebuffers(1, &screen.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen.texture, 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The screen joins the table only if its framebuffer is complete. Both that failure and a
  // refused add end in NoHandle, so one branch frees the GL objects and binds the draw target
  // again.
  ImageHandle handle = complete ? pictures_.add(screen) : ImageHandle{NoHandle};
  if (handle == NoHandle) {
    glDeleteFramebuffers(1, &screen.framebuffer);
    glDeleteTextures(1, &screen.texture);
    bindDrawTarget();
    return NoHandle;
  }
  // A texture made without pixels has undefined contents, so the new screen becomes the target
  // just long enough to be cleared.
  ImageHandle previousTarget = drawTarget_;
  drawTarget_ = handle;
  bindDrawTarget();
  clearTarget();
  drawTarget_ = previousTarget;
  bindDrawTarget();
  return handle;
}

int SdlKit::releaseImage(ImageHandle image) {
  if (pictures_.find(image) == nullptr) return -1;
  // The turn's kept draws may use it, and the window's picture may have come from it.
  drawKept();
  // Set only after the handle was found, so releasing an unknown image forces neither drawing nor
  // a redraw.
  redrawNeeded_ = true;
  Picture* picture = pictures_.find(image);
  finishLoading(*picture);  // its decoding thread must end before the picture goes
  // The copy is recognised by its source's handle, so it must not outlive that picture: another
  // picture under the same handle would be taken for its source.
  if (image == resampledSource_) releaseResampledCopy();
  if (picture->framebuffer != 0) glDeleteFramebuffers(1, &picture->framebuffer);
  if (picture->depthBuffer != 0) glDeleteRenderbuffers(1, &picture->depthBuffer);
  glDeleteTextures(1, &picture->texture);
  pictures_.release(image);
  if (drawTarget_ == image) {
    drawTarget_ = BackBuffer;
    bindDrawTarget();
  }
  // drawTarget_ is where commands are being drawn and keptTarget_ is where newly kept ones will
  // go. They can differ, so each falls back to the back buffer on its own.
  if (keptTarget_ == image) keptTarget_ = BackBuffer;
  return 0;
}

// Does not wait for decoding: until then the size is the one read from the header. Either pointer
// may be null if that side is not wanted.
int SdlKit::imageSize(ImageHandle image, int* width, int* height) {
  const Picture* picture = pictures_.find(image);
  if (picture == nullptr) return -1;
  if (width != nullptr) *width = picture->width;
  if (height != nullptr) *height = picture->height;
  return 0;
}

namespace {

// The corners of an axis-aligned destination rectangle showing the source rectangle of a
// picture whose rows are stored bottom first.
void rectangleCorners(float x1, float y1, float x2, float y2, int sourceX, int sourceY,
                      int sourceWidth, int sourceHeight, int pictureWidth, int pictureHeight,
                      QuadCorner (&corners)[4]) {
  // In a picture of 100 by 50, the source at 25, 10 of 50 by 20 gives u from 0.25 to 0.75 and v
  // from 0.8 down to 0.4. The top edge has the larger v because the bottom row is stored first.
  float u1 = static_cast<float>(sourceX) / pictureWidth;
  float u2 = static_cast<float>(sourceX + sourceWidth) / pictureWidth;
  float v1 = 1.0f - static_cast<float>(sourceY) / pictureHeight;
  float v2 = 1.0f - static_cast<float>(sourceY + sourceHeight) / pictureHeight;
  // The order is top left, top right, bottom left, bottom right; noteDrawn relies on it to tell an
  // upright quad.
  corners[0] = {x1, y1, u1, v1};
  corners[1] = {x2, y1, u2, v1};
  corners[2] = {x1, y2, u1, v2};
  corners[3] = {x2, y2, u2, v2};
}

}  // namespace

int SdlKit::setBlendMode(BlendMode mode, int opacity) {
  keptBlendMode_ = mode;
  keptOpacity_ = std::clamp(opacity, 0, 255);
  // Blending is kept as a command among the draws, so each draw is later painted with the mode set
  // before it, not with the last one of the turn.
  keep(DrawCommand::of(CommandOp::Blend, static_cast<int32_t>(mode), keptOpacity_));
  return 0;
}

void SdlKit::drawPicture(Picture& picture, const QuadCorner (&corners)[4], bool transparent,
                         bool linearFilter) {
  // drawModelNow only queues its model, so models asked for earlier must reach the target before
  // this quad is drawn over them.
  models_.drawQueued();
  bool fading = blendMode_ == BlendMode::Alpha && opacity_ < 255;
  // Invisible, so it returns before noteDrawn and the tiles do not count it as drawn.
  if (fading && opacity_ == 0) return;
  // The filter belongs to the texture and lasts between draws; the picture remembers it so that GL
  // is called only when it changes.
  if (picture.linearFilter != linearFilter) {
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    picture.linearFilter = linearFilter;
  }
  QuadPaint paint;
  paint.texture = picture.texture;
  paint.opacity = fading ? opacity_ / 255.0f : 1.0f;
  // Without transparency the picture's own alpha is ignored, and only a fade needs blending: an
  // opacity of 51 becomes 0.2. With transparency it always blends, and the fill depends on whether
  // the colours are already multiplied by alpha.
  if (!transparent || !picture.hasAlpha) {
    paint.fill = fading ? QuadFill::OpaqueFaded : QuadFill::Opaque;
    paint.blend = fading;
  } else {
    paint.fill = picture.premultiplied ? QuadFill::Premultiplied : QuadFill::Straight;
    paint.blend = true;
  }
  noteDrawn(corners, paint.fill == QuadFill::Opaque && !paint.blend);
  drawQuad(sprites_, targetWidth(), targetHeight(), corners, paint);
}

void SdlKit::noteDrawn(float x1, float y1, float x2, float y2, bool opaque) {
  // The back buffer has no tiles, only a flag saying that nothing has been drawn since it was
  // cleared.
  if (drawTarget_ == BackBuffer) {
    backBufferClear_ = false;
    return;
  }
  Picture* screen = pictures_.find(drawTarget_);
  if (screen == nullptr || !screen->hasAlpha) return;
  // Nothing outside the draw area is touched, so no tile there may be taken for drawn.
  if (!wholeArea_) {
    x1 = std::max(x1, static_cast<float>(drawArea_.x1));
    y1 = std::max(y1, static_cast<float>(drawArea_.y1));
    x2 = std::min(x2, static_cast<float>(drawArea_.x2));
    y2 = std::min(y2, static_cast<float>(drawArea_.y2));
    // Clipping can turn the rectangle inside out: one from 0 to 50 in an area starting at 60
    // becomes 60 to 50, and nothing is drawn.
    if (x1 >= x2 || y1 >= y2) return;
  }
  markDrawn(screen->tiles, x1, y1, x2, y2, opaque);
}

// A turned quad is noted by its bounds, and never as opaque.
void SdlKit::noteDrawn(const QuadCorner (&corners)[4], bool opaque) {
  float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const QuadCorner& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  // The bounds of a turned quad include corners it does not paint. Marking those tiles opaque
  // would later have them drawn without blending, showing pixels that should be see-through.
  const bool upright = corners[0].y == corners[1].y && corners[0].x == corners[2].x &&
                       corners[3].x == corners[1].x && corners[3].y == corners[2].y;
  noteDrawn(left, top, right, bottom, opaque && upright);
}

void SdlKit::drawWholePicture(Picture& picture, int x1, int y1, int x2, int y2, bool transparent,
                              bool linearFilter) {
  const bool fading = blendMode_ == BlendMode::Alpha && opacity_ < 255;
  // Only a transparent draw gains from being split, and a fade has to blend its opaque parts as
  // well. A negative result means one quad for the whole picture.
  const int spans = transparent && picture.hasAlpha && !fading
                        ? splitDraw(picture.tiles, x1, y1, x2, y2, linearFilter, drawSpans_)
                        : -1;
  if (spans < 0) {
    QuadCorner corners[4];
    rectangleCorners(x1, y1, x2, y2, 0, 0, picture.width, picture.height, picture.width,
                     picture.height, corners);
    drawPicture(picture, corners, transparent, linearFilter);
    return;
  }
  // Each span shows the part of the picture the whole quad would have shown there.
  const float width = static_cast<float>(x2 - x1);
  const float height = static_cast<float>(y2 - y1);
  for (int i = 0; i < spans; ++i) {
    const DrawSpan& span = drawSpans_[i];
    if (span.coverage == TileCoverage::Empty) continue;
    // Spans are in target coordinates. For a picture drawn from 100 to 300, the span from 150 to
    // 200 shows u from 0.25 to 0.5; v is turned over as in rectangleCorners.
    const float u1 = (span.x1 - x1) / width, u2 = (span.x2 - x1) / width;
    const float v1 = 1.0f - (span.y1 - y1) / height, v2 = 1.0f - (span.y2 - y1) / height;
    const float left = static_cast<float>(span.x1), right = static_cast<float>(span.x2);
    const float top = static_cast<float>(span.y1), bottom = static_cast<float>(span.y2);
    const QuadCorner corners[4] = {
        {left, top, u1, v1}, {right, top, u2, v1}, {left, bottom, u1, v2}, {right, bottom, u2, v2}};
    // Only a Mixed span is drawn as transparent; an Opaque one goes down drawPicture's path
    // without blending.
    drawPicture(picture, corners, span.coverage == TileCoverage::Mixed, linearFilter);
  }
}

int SdlKit::drawImage(int x, int y, ImageHandle image, bool transparent) {
  Picture* picture = pictures_.find(image);
  // Loading is finished here rather than when the command is drawn, so that the caller gets -1 for
  // a file that cannot be decoded and nothing is kept.
  if (picture == nullptr || !finishLoading(*picture)) return -1;
  noteSourceUse(image, *picture);
  const bool opaque = !transparent || !picture->hasAlpha;
  noteTargetUse(turn_, keptTarget_,
                coversTarget(x, y, x + picture->width, y + picture->height, opaque)
                    ? TargetUse::Cover
                    : TargetUse::Draw);
  keep(DrawCommand::of(CommandOp::Image, x, y, image, transparent));
  return 0;
}

void SdlKit::drawImageNow(int x, int y, ImageHandle image, bool transparent) {
  // The command holds a handle, not a pointer. It still finds its picture, because releaseImage
  // draws the kept commands before it lets a picture go.
  Picture* picture = pictures_.find(image);
  if (picture == nullptr || !finishLoading(*picture)) return;
  drawWholePicture(*picture, x, y, x + picture->width, y + picture->height, transparent, false);
}

int SdlKit::drawRectImage(int x, int y, int sourceX, int sourceY, int width, int height,
                          ImageHandle image, bool transparent) {
  Picture* picture = pictures_.find(image);
  if (picture == nullptr || !finishLoading(*picture)) return -1;
  noteSourceUse(image, *picture);
  const bool opaque = !transparent || !picture->hasAlpha;
  // Only a source rectangle inside the picture is sure to give every pixel it is drawn over.
  const bool inside = sourceX >= 0 && sourceY >= 0 && sourceX + width <= picture->width &&
                      sourceY + height <= picture->height;
  noteTargetUse(turn_, keptTarget_,
                inside && coversTarget(x, y, x + width, y + height, opaque) ? TargetUse::Cover
                                                                            : TargetUse::Draw);
  keep(DrawCommand::of(CommandOp::RectImage, x, y, sourceX, sourceY, width, height, image,
                       transparent));
  return 0;
}

void SdlKit::drawRectImageNow(int x, int y, int sourceX, int sourceY, int width, int height,
                              ImageHandle image, bool transparent) {
  Picture* picture = pictures_.find(image);
  if (picture == nullptr || !finishLoading(*picture)) return;
  QuadCorner corners[4];
  rectangleCorners(x, y, x + width, y + height, sourceX, sourceY, width, height, picture->width,
                   picture->height, corners);
  // The destination is as large as the source rectangle, so each pixel maps to one pixel and no
  // smoothing is wanted.
  drawPicture(*picture, corners, transparent, false);
}

int SdlKit::drawStretched(int x1, int y1, int x2, int y2, ImageHandle image, bool transparent) {
  Picture* picture = pictures_.find(image);
  if (picture == nullptr || !finishLoading(*picture)) return -1;
  noteSourceUse(image, *picture);
  noteTargetUse(turn_, keptTarget_,
                coversTarget(x1, y1, x2, y2, !transparent || !picture->hasAlpha) ? TargetUse::Cover
                                                                                 : TargetUse::Draw);
  keep(DrawCommand::of(CommandOp::Stretched, x1, y1, x2, y2, image, transparent));
  return 0;
}

void SdlKit::drawStretchedNow(int x1, int y1, int x2, int y2, ImageHandle image, bool transparent) {
  Picture* picture = pictures_.find(image);
  if (picture == nullptr || !finishLoading(*picture)) return;
  bool unscaled = x2 - x1 == picture->width && y2 - y1 == picture->height;
  // A loaded picture never changes, so an opaque stretch of it can be filtered once and copied
  // after; a fade would round its colours twice, so it takes the direct way.
  const bool fading = blendMode_ == BlendMode::Alpha && opacity_ < 255;
  const bool opaque = !transparent || !picture->hasAlpha;
  // A framebuffer marks a screen, whose pixels may change between draws, so screens are stretched
  // directly. So are mirrored or empty rectangles, for which no copy of a positive size could be
  // made.
  if (!unscaled && opaque && !fading && picture->framebuffer == 0 && x1 < x2 && y1 < y2) {
    if (Picture* copy = resampledCopy(image, *picture, x2 - x1, y2 - y1)) {
      drawWholePicture(*copy, x1, y1, x2, y2, false, false);
      return;
    }
  }
  drawWholePicture(*picture, x1, y1, x2, y2, transparent, !unscaled);
}

// Holds one copy at a time: another picture or another size replaces it, so two stretches taking
// turns are filtered anew each time. The pointer is to the kit's own member, and its contents last
// until the next replacement or release. Null means the caller must stretch directly.
SdlKit::Picture* SdlKit::resampledCopy(ImageHandle image, Picture& picture, int width, int height) {
  models_.drawQueued();
  if (image == resampledSource_ && resampled_.width == width && resampled_.height == height)
    return &resampled_;
  releaseResampledCopy();
  Picture copy;
  copy.width = width;
  copy.height = height;
  copy.hasAlpha = false;
  copy.tiles = makeTileGrid(width, height, TileCoverage::Opaque);
  copy.texture = makeTexture(width, height, nullptr);
  glGenFramebuffers(1, &copy.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, copy.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.texture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &copy.framebuffer);
    glDeleteTextures(1, &copy.texture);
    bindDrawTarget();
    return nullptr;
  }
  // The same quad the direct stretch would draw, so the copy holds exactly its pixels.
  glViewport(0, 0, width, height);
  // The scissor would otherwise cut the copy to the draw area of the current target.
  glDisable(GL_SCISSOR_TEST);
  // The change is recorded in the picture, so that a later unscaled draw in drawPicture knows to
  // go back to GL_NEAREST.
  if (!picture.linearFilter) {
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    picture.linearFilter = true;
  }
  QuadPaint paint;
  paint.fill = QuadFill::Opaque;
  paint.texture = picture.texture;
  QuadCorner corners[4];
  rectangleCorners(0, 0, width, height, 0, 0, picture.width, picture.height, picture.width,
                   picture.height, corners);
  drawQuad(sprites_, width, height, corners, paint);
  resampledSource_ = image;
  resampled_ = std::move(copy);
  // The copy's framebuffer is still bound, and the caller's next quad must go to the draw target.
  bindDrawTarget();
  return &resampled_;
}

void SdlKit::releaseResampledCopy() {
  // NoHandle means there is no copy, so calling this twice in a row does nothing the second time.
  if (resampledSource_ == NoHandle) return;
  glDeleteFramebuffers(1, &resampled_.framebuffer);
  glDeleteTextures(1, &resampled_.texture);
  resampled_ = Picture{};
  resampledSource_ = NoHandle;
}

int SdlKit::drawRectRotated(int x, int y, int sourceX, int sourceY, int width, int height,
                            float pivotX, float pivotY, double scale, double angle,
                            ImageHandle image, bool transparent) {
  Picture* picture = pictures_.find(image);
  if (picture == nullptr || !finishLoading(*picture)) return -1;
  noteSourceUse(image, *picture);
  // Noted as a plain Draw even at angle 0 and scale 1: no test is made here whether the turned
  // rectangle covers the target.
  noteTargetUse(turn_, keptTarget_, TargetUse::Draw);
  keep(DrawCommand::of(CommandOp::RectRotated, x, y, sourceX, sourceY, width, height, pivotX,
                       pivotY, scale, angle, image, transparent));
  return 0;
}

void SdlKit::drawRectRotatedNow(int x, int y, int sourceX, int sourceY, int width, int height,
                                float pivotX, float pivotY, double scale, double angle,
                                ImageHandle image, bool transparent) {
  Picture* picture = pictures_.find(image);
  if (picture == nullptr || !finishLoading(*picture)) return;
  QuadCorner corners[4];
  rectangleCorners(0, 0, width, height, sourceX, sourceY, width, height, picture->width,
                   picture->height, corners);
  // With y pointing down this rotation turns clockwise on the screen.
  double cosine = std::cos(angle) * scale;
  double sine = std::sin(angle) * scale;
  // The pivot is measured from the rectangle's top left corner and lands on x, y. With a pivot of
  // 5, 5 and scale 2 at angle 0, corner 0, 0 goes to x - 10, y - 10. A quarter turn moves a point
  // 5 to the right of the pivot to 5 below it. The angle is in radians.
  for (QuadCorner& corner : corners) {
    double dx = corner.x - pivotX;
    double dy = corner.y - pivotY;
    corner.x = static_cast<float>(x + dx * cosine - dy * sine);
    corner.y = static_cast<float>(y + dx * sine + dy * cosine);
  }
  drawPicture(*picture, corners, transparent, angle != 0.0 || scale != 1.0);
}

void SdlKit::drawColourQuad(float x1, float y1, float x2, float y2, Colour colour) {
  models_.drawQueued();
  QuadPaint paint;
  paint.fill = QuadFill::Colour;
  paint.red = colour.red / 255.0f;
  paint.green = colour.green / 255.0f;
  paint.blue = colour.blue / 255.0f;
  // Callers return early at opacity 0, so a quad that gets here always leaves a mark and may be
  // noted as drawn.
  paint.blend = blendMode_ == BlendMode::Alpha && opacity_ < 255;
  paint.opacity = paint.blend ? opacity_ / 255.0f : 1.0f;
  const QuadCorner corners[4] = {{x1, y1, 0, 0}, {x2, y1, 0, 0}, {x1, y2, 0, 0}, {x2, y2, 0, 0}};
  noteDrawn(x1, y1, x2, y2, !paint.blend);
  drawQuad(sprites_, targetWidth(), targetHeight(), corners, paint);
}

int SdlKit::drawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled) {
  if (!started_) return -1;
  // A box without width or height has no pixels: nothing is kept, and the call still succeeds.
  if (x1 == x2 || y1 == y2) return 0;
  noteTargetUse(turn_, keptTarget_,
                filled && coversTarget(x1, y1, x2, y2, true) ? TargetUse::Cover : TargetUse::Draw);
  keep(DrawCommand::of(CommandOp::Box, x1, y1, x2, y2, colour, filled));
  return 0;
}

void SdlKit::drawBoxNow(int x1, int y1, int x2, int y2, Colour colour, bool filled) {
  // The corners may come in any order; the outline below needs x1, y1 to be the top left.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (blendMode_ == BlendMode::Alpha && opacity_ == 0) return;
  // An outline of a box at most two pixels wide or high leaves no inside, so one filled quad gives
  // the same pixels.
  if (filled || x2 - x1 <= 2 || y2 - y1 <= 2) {
    drawColourQuad(x1, y1, x2, y2, colour);
    return;
  }
  // The outline stays inside the rectangle, one pixel wide, corners drawn once.
  drawColourQuad(x1, y1, x2, y1 + 1, colour);
  drawColourQuad(x1, y2 - 1, x2, y2, colour);
  // The sides leave out the rows already drawn, since a fading colour laid twice on a corner would
  // look stronger there. For a box from 10 to 20 they run from 11 to 19.
  drawColourQuad(x1, y1 + 1, x1 + 1, y2 - 1, colour);
  drawColourQuad(x2 - 1, y1 + 1, x2, y2 - 1, colour);
}

int SdlKit::drawLineAA(float x1, float y1, float x2, float y2, Colour colour, float thickness) {
  if (!started_) return -1;
  noteTargetUse(turn_, keptTarget_, TargetUse::Draw);
  keep(DrawCommand::of(CommandOp::Line, x1, y1, x2, y2, colour, thickness));
  return 0;
}

void SdlKit::drawLineNow(float x1, float y1, float x2, float y2, Colour colour, float thickness) {
  models_.drawQueued();
  if (blendMode_ == BlendMode::Alpha && opacity_ == 0) return;
  float dx = x2 - x1;
  float dy = y2 - y1;
  float length = std::hypot(dx, dy);
  // A line of no length has no direction; taking it as pointing right avoids dividing by zero and
  // still draws a dot.
  float alongX = length > 0 ? dx / length : 1.0f;
  float alongY = length > 0 ? dy / length : 0.0f;
  float halfWidth = std::max(thickness, 1.0f) / 2;
  // One pixel of margin on every side gives room for the soft edge.
  float reach = halfWidth + 1;
  // Gives a point by its distance along the line from the first end and across it. Both distances
  // also travel in the texture coordinates, so the line fill can measure in pixels. A line from
  // 10, 10 to 30, 10 of thickness 3 has a reach of 2.5, so its quad spans x 9 to 31 and y 7.5 to
  // 12.5.
  auto corner = [&](float along, float across) {
    return QuadCorner{x1 + alongX * along - alongY * across, y1 + alongY * along + alongX * across,
                      across, along};
  };
  const QuadCorner corners[4] = {corner(-1, -reach), corner(-1, reach), corner(length + 1, -reach),
                                 corner(length + 1, reach)};
  QuadPaint paint;
  paint.fill = QuadFill::Line;
  paint.red = colour.red / 255.0f;
  paint.green = colour.green / 255.0f;
  paint.blue = colour.blue / 255.0f;
  paint.opacity = blendMode_ == BlendMode::Alpha ? opacity_ / 255.0f : 1.0f;
  // The soft edge is partly see-through, so a line blends even at full opacity.
  paint.blend = true;
  paint.lineHalfWidth = halfWidth;
  paint.lineLength = length;
  noteDrawn(corners, false);
  drawQuad(sprites_, targetWidth(), targetHeight(), corners, paint);
}

int SdlKit::copyBackBuffer(int x1, int y1, int x2, int y2, ImageHandle image) {
  // The copy must hold what the turn has drawn so far, and it changes what the screen shows.
  drawKept();
  redrawNeeded_ = true;
  Picture* picture = pictures_.find(image);
  if (picture == nullptr || !finishLoading(*picture)) return -1;
  if (!copyFits(x1, y1, x2, y2, picture->width, picture->height, backWidth_, backHeight_))
    return -1;
  const int width = x2 - x1;
  const int height = y2 - y1;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
  glBindTexture(GL_TEXTURE_2D, picture->texture);
  // GL counts rows from the bottom: with a back buffer 480 high, the rows from 100 to 200 start at
  // 480 - 200 = 280. The texture also stores its bottom row first, so nothing has to be turned
  // over.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x1, backHeight_ - y2, width, height);
  // The old classification no longer fits the new pixels. Mixed is right for any contents, because
  // such tiles are neither skipped nor drawn without blending.
  if (picture->hasAlpha) fillTiles(picture->tiles, TileCoverage::Mixed);
  bindDrawTarget();
  return 0;
}
