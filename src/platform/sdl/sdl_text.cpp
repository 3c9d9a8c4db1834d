/*
 * Chooses fonts, measures text and draws it through a cache of rendered strings. setFont finds a
 * file through fontconfig, opens it with SDL_ttf and makes it the current font, which textWidth
 * and drawText then use. drawText only records the string and a command in the current turn;
 * drawTextNow puts text on the target as a textured quad, by way of renderText. Recorded commands
 * and cache entries name a font by its index in fonts_.
 */
#include <epoxy/gl.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "platform/kit_arguments.h"
#include "platform/sdl/picture_upload.h"
#include "platform/sdl/sdl_kit.h"

namespace {

// Face names the game asks for and the installed families that stand in for them.
struct FaceSubstitute {
  std::string_view face;
  const char* family;
  int weight;
};
constexpr FaceSubstitute FaceSubstitutes[] = {
    {"ＭＳ ゴシック", "IPAGothic", FC_WEIGHT_REGULAR},
    {"MS Gothic", "IPAGothic", FC_WEIGHT_REGULAR},
    {"Arial", "Liberation Sans", FC_WEIGHT_REGULAR},
    {"Arial Black", "DejaVu Sans", FC_WEIGHT_BLACK},
};

constexpr int BoldThickness = 6;
constexpr size_t TextCacheSize = 256;

struct FontFile {
  std::string path;
  int index = 0;
  bool bold = false;  // the file's own weight is bold
};

// The match is fontconfig's nearest, not an exact one, so an unknown face can still yield a file.
// Empty when nothing matches or the match names no file.
std::optional<FontFile> findFontFile(const char* face, bool bold) {
  const char* family = face;
  int weight = FC_WEIGHT_REGULAR;
  for (const FaceSubstitute& substitute : FaceSubstitutes) {
    if (substitute.face == face) {
      family = substitute.family;
      weight = substitute.weight;
    }
  }
  // Only raises the weight: Arial Black asked for in bold keeps its heavier one.
  if (bold && weight < FC_WEIGHT_BOLD) weight = FC_WEIGHT_BOLD;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<FontFile> found;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    // The path belongs to the match, so it is copied before the match is destroyed below.
    found = FontFile{reinterpret_cast<const char*>(path), 0, false};
    FcPatternGetInteger(match, FC_INDEX, 0, &found->index);
    int matchedWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
    found->bold = matchedWeight >= FC_WEIGHT_DEMIBOLD;
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

// Returns 0 with the font made current, or -1 with the earlier choice kept. Opened fonts are
// reused by face, size, boldness and smoothing, so thicknesses 6 and 9 share one.
int SdlKit::setFont(const char* face, int size, int thickness, FontType type) {
  if (!started_ || !isFont(face, size) || !TTF_WasInit()) return -1;
  bool bold = thickness >= BoldThickness;
  bool antiAliased = type != FontType::Plain;
  for (size_t i = 0; i < fonts_.size(); ++i) {
    const Font& font = fonts_[i];
    if (font.face == face && font.size == size && font.bold == bold &&
        font.antiAliased == antiAliased) {
      currentFont_ = static_cast<int>(i);
      return 0;
    }
  }
  auto file = findFontFile(face, bold);
  if (!file) return -1;
  TTF_Font* font = TTF_OpenFontIndex(file->path.c_str(), size, file->index);
  if (font == nullptr) return -1;
  // The size is the height of a line in pixels, whatever the face's own ascent and descent.
  int lineHeight = TTF_FontHeight(font);
  // Scales the size by wanted over measured height: for size 16 and a measured 19, 16 * 16 / 19 is
  // 13.47, so 13 is set.
  if (lineHeight > 0 && lineHeight != size)
    TTF_SetFontSize(font,
                    static_cast<int>(std::lround(static_cast<double>(size) * size / lineHeight)));
  // A file whose own weight is bold is left alone, or it would be thickened twice.
  if (bold && !file->bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (!antiAliased) TTF_SetFontHinting(font, TTF_HINTING_MONO);
  fonts_.push_back(Font{face, size, bold, antiAliased, font});
  currentFont_ = static_cast<int>(fonts_.size()) - 1;
  return 0;
}

bool SdlKit::useDefaultFontIfNone() {
  if (currentFont_ < 0) setFont("ＭＳ ゴシック", 16, 4, FontType::Plain);
  return currentFont_ >= 0;
}

int SdlKit::textWidth(const char* text) {
  if (!started_ || text == nullptr || !useDefaultFontIfNone()) return -1;
  if (text[0] == '\0') return 0;
  int width = 0;
  if (TTF_SizeUTF8(fonts_[currentFont_].font, text, &width, nullptr) != 0) return -1;
  return width;
}

// The pointer leads into textCache_ and holds only until the next call, which may grow the vector
// or overwrite the entry. Null means rendering or upload failed; that is not cached, so a later
// call tries again.
const SdlKit::CachedText* SdlKit::renderText(const char* text, Colour colour, int font) {
  ++textUses_;
  CachedText* oldest = nullptr;
  for (CachedText& entry : textCache_) {
    if (entry.font == font && entry.colour == colour && entry.text == text) {
      entry.lastUse = textUses_;
      return &entry;
    }
    if (oldest == nullptr || entry.lastUse < oldest->lastUse) oldest = &entry;
  }
  const Font& face = fonts_[font];
  SDL_Color ink{colour.red, colour.green, colour.blue, 255};
  SDL_Surface* surface = face.antiAliased ? TTF_RenderUTF8_Blended(face.font, text, ink)
                                          : TTF_RenderUTF8_Solid(face.font, text, ink);
  if (surface == nullptr) return nullptr;
  CachedText rendered;
  rendered.font = font;
  rendered.colour = colour;
  rendered.text = text;
  rendered.texture = uploadSurface(surface, &rendered.width, &rendered.height);
  rendered.lastUse = textUses_;
  SDL_FreeSurface(surface);
  if (rendered.texture == 0) return nullptr;
  if (textCache_.size() < TextCacheSize) {
    textCache_.push_back(std::move(rendered));
    return &textCache_.back();
  }
  // The cache is full, so the least recently used entry gives way. It goes only now that the new
  // texture exists, so a failed render evicts nothing.
  glDeleteTextures(1, &oldest->texture);
  *oldest = std::move(rendered);
  return oldest;
}

void SdlKit::releaseTextCache() {
  for (CachedText& entry : textCache_) glDeleteTextures(1, &entry.texture);
  textCache_.clear();
}

// The command keeps an offset into the turn's texts, not a pointer, since appending may move the
// storage. After "AB" at offset 0 and its NUL, the next text starts at 3.
int SdlKit::drawText(int x, int y, const char* text, Colour colour) {
  if (!started_ || text == nullptr || !useDefaultFontIfNone()) return -1;
  if (text[0] == '\0') return 0;
  noteTargetUse(turn_, keptTarget_, TargetUse::Draw);
  const auto offset = static_cast<int32_t>(turn_.texts.size());
  turn_.texts.append(text);
  turn_.texts.push_back('\0');
  keep(DrawCommand::of(CommandOp::Text, x, y, colour, currentFont_, offset));
  return 0;
}

// Text is rendered when it is drawn, so a turn left out renders none.
void SdlKit::drawTextNow(int x, int y, const char* text, Colour colour, int font) {
  const CachedText* rendered = renderText(text, colour, font);
  if (rendered == nullptr) return;
  Picture picture;
  picture.texture = rendered->texture;
  picture.width = rendered->width;
  picture.height = rendered->height;
  // Texture v runs from 1 along the top edge to 0 along the bottom.
  QuadCorner corners[4] = {
      {static_cast<float>(x), static_cast<float>(y), 0, 1},
      {static_cast<float>(x + picture.width), static_cast<float>(y), 1, 1},
      {static_cast<float>(x), static_cast<float>(y + picture.height), 0, 0},
      {static_cast<float>(x + picture.width), static_cast<float>(y + picture.height), 1, 0},
  };
  drawPicture(picture, corners, true, false);
}
