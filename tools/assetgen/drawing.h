#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// Small drawing kit shared by every picture: one palette, rounded panels, text through pango,
// seven-segment read-out digits and the key and button glyphs of the hint lines.

struct Rgba {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 1;
};

constexpr Rgba rgb(int r, int g, int b, double a = 1.0) {
  return {r / 255.0, g / 255.0, b / 255.0, a};
}
constexpr Rgba withAlpha(Rgba c, double a) {
  return {c.r, c.g, c.b, a};
}

// The line's look: deep navy panels, one teal line colour, one warm amber accent, white text.
namespace palette {
constexpr Rgba NavyDeep = rgb(9, 17, 33);
constexpr Rgba Navy = rgb(18, 33, 61);
constexpr Rgba NavyLight = rgb(34, 56, 95);
constexpr Rgba NavyEdge = rgb(66, 94, 140);
constexpr Rgba Line = rgb(24, 178, 164);
constexpr Rgba LineDark = rgb(14, 120, 112);
constexpr Rgba Accent = rgb(255, 178, 40);
constexpr Rgba AccentDark = rgb(214, 128, 16);
constexpr Rgba White = rgb(255, 255, 255);
constexpr Rgba TextSoft = rgb(178, 196, 222);
constexpr Rgba Alert = rgb(232, 72, 60);
constexpr Rgba Paper = rgb(245, 247, 250);
constexpr Rgba Ink = rgb(20, 30, 48);
constexpr Rgba LcdGlass = rgb(10, 16, 14);
constexpr Rgba LcdLit = rgb(255, 170, 46);
constexpr Rgba LcdGhost = rgb(255, 170, 46, 0.07);
}  // namespace palette

struct Picture {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0;
  int height = 0;
};

// A picture starts fully transparent; an opaque one is written without an alpha channel.
Picture makePicture(int width, int height, bool opaque = false);
// Writes the picture as PNG (making folders as needed) and frees it.
bool savePicture(Picture& picture, const std::string& path);

void setColour(cairo_t* cr, Rgba colour);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void verticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
// A rounded panel with a top-to-bottom gradient, a soft drop shadow and a thin light rim.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba top,
               Rgba bottom, double shadow = 10);
void softShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread,
                double alpha);

enum class Align { Left, Centre, Right };

struct TextStyle {
  const char* family = "Liberation Sans";
  double size = 32;  // pixel height of the em square
  int weight = 400;  // pango weight: 400 normal, 700 bold, 900 black
  Rgba colour = palette::White;
  bool italic = false;
  double letterSpacing = 0;  // pixels
};

inline TextStyle style(double size, int weight, Rgba colour) {
  TextStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = colour;
  return s;
}

// Indexed by station number: 1 Kestrin, 2 Dovrel, 3 Vantry.
constexpr const char* StationNames[] = {"", "Kestrin", "Dovrel", "Vantry"};

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws one line of text in the box, vertically centred on the box; with fit the size shrinks
// until the text fits the box's width.
void drawText(cairo_t* cr, const std::string& text, TextStyle style, double x, double y, double w,
              double h, Align align, bool fit = true);

// A slanted seven-segment digit (0..9, or -1 for a minus sign) in the box; ghost is the
// colour of the unlit segments, glow adds a soft halo to the lit ones.
void drawSegmentDigit(cairo_t* cr, int digit, double x, double y, double w, double h, Rgba lit,
                      Rgba ghost, bool glow);
// A lit colon of a read-out, its two dots centred on x.
void drawSegmentColon(cairo_t* cr, double x, double y, double h, Rgba lit);

// Hint lines mix words with key caps and pad glyphs.
enum class HintKind { Words, Key, PadSouth, PadStart, PadDpad, Gap };
struct HintItem {
  HintKind kind;
  std::string label;
};
void drawHintLine(cairo_t* cr, const std::vector<HintItem>& items, double x, double y, double w,
                  double h, Align align, Rgba textColour = palette::White);

// Deterministic noise for textures and hills.
struct Noise {
  unsigned state;
  explicit Noise(unsigned seed) : state(seed * 2654435761u + 12345u) {}
  double next();  // 0..1
};
double valueNoise1d(double x, unsigned seed);

// The title banner shared by the settings header and the result screen (925 x 165).
void drawBanner(cairo_t* cr, double x, double y, const std::string& title);
