/*
 * Draws what the pictures have in common, using cairo for shapes and pango for text. A picture
 * begins with makePicture, is painted back to front through its context, and ends with
 * savePicture, which writes it out and releases it. The path helpers only lay an outline, so a
 * colour or gradient has to be set before the fill or stroke that uses it. Most helpers leave
 * their colour and line width set on the context, so later drawing sets its own. Text and hint
 * items are measured by the same code that draws them, which keeps alignment exact.
 */
#include "drawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

// Cairo clears a new image surface to zero, so an opaque picture starts black where the other kind
// starts transparent. The caller owns the surface and context until savePicture releases them.
Picture makePicture(int width, int height, bool opaque) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.surface =
      cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
  picture.cr = cairo_create(picture.surface);
  cairo_set_antialias(picture.cr, CAIRO_ANTIALIAS_GOOD);
  return picture;
}

bool savePicture(Picture& picture, const std::string& path) {
  // The error code keeps this call from throwing. It is not examined, because a folder that could
  // not be made shows up as a failed write just below.
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  cairo_surface_flush(picture.surface);
  cairo_status_t status = cairo_surface_write_to_png(picture.surface, path.c_str());
  // Both objects are released whether or not the write succeeded, and the pointers are cleared, so
  // a picture can be saved once and not drawn on afterwards. The status was taken first and
  // outlives them.
  cairo_destroy(picture.cr);
  cairo_surface_destroy(picture.surface);
  picture.cr = nullptr;
  picture.surface = nullptr;
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(),
                 cairo_status_to_string(status));
    return false;
  }
  return true;
}

void setColour(cairo_t* cr, Rgba colour) {
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

// Adds a closed outline to the current path and paints nothing. Cairo joins each arc to the next
// with a straight line, so the four corners, taken clockwise from the upper right, are enough to
// give the sides too.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Opposite corners may not overlap, so the radius stops at half the shorter side: a 100 by 20
  // box asked for radius 30 gets 10 and ends in two half circles.
  double r = std::min(radius, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Makes the gradient the current source for the next fill or stroke. The ends y0 and y1 are
// heights in the picture, not fractions of the shape, and beyond them the end colours simply
// continue.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, pattern);
  // The context holds its own reference to the pattern, so ours can go at once.
  cairo_pattern_destroy(pattern);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread,
                double alpha) {
  // Stacked translucent outlines stand in for a blur, which cairo does not have.
  int steps = std::max(1, static_cast<int>(spread / 2));
  // Largest and faintest first. With spread 10 there are 5 layers growing the box by 10, 8, 6, 4
  // and 2, weighted 1/6 up to 5/6. They overlap towards the middle, so the shadow darkens inwards;
  // the layer opacities add up to about 0.7 of alpha.
  for (int i = steps; i >= 1; --i) {
    double grow = spread * i / steps;
    // The shift of 0.35 of the spread pushes the shadow down, so more of it shows below the panel
    // than above.
    roundedRect(cr, x - grow, y - grow + spread * 0.35, w + 2 * grow, h + 2 * grow, radius + grow);
    cairo_set_source_rgba(cr, 0, 0, 0,
                          alpha / steps * 1.4 * (1.0 - static_cast<double>(i) / (steps + 1)));
    cairo_fill(cr);
  }
}

void drawPanel(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba top,
               Rgba bottom, double shadow) {
  if (shadow > 0) softShadow(cr, x, y, w, h, radius, shadow, 0.45);
  roundedRect(cr, x, y, w, h, radius);
  verticalGradient(cr, y, y + h, top, bottom);
  cairo_fill(cr);
  // A 2 pixel line straddles its path, so insetting the path by 1 keeps the whole rim inside the
  // panel, and the radius shrinks by 1 to stay concentric with the corner.
  roundedRect(cr, x + 1, y + 1, w - 2, h - 2, radius - 1);
  verticalGradient(cr, y, y + h, rgb(255, 255, 255, 0.22), rgb(255, 255, 255, 0.04));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// Builds the layout used both for measuring and for drawing. The caller owns the result and must
// release it with g_object_unref.
static PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // Fixed font options keep the rasterised text identical from run to run.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  // The font options were changed on the context after the layout was made, so the layout has to
  // be told to drop what it worked out from the old ones.
  pango_layout_context_changed(layout);

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style.family);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(style.weight));
  pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // An absolute size is in pixels rather than points, so no screen resolution enters into it.
  // Pango counts in 1/1024 of a unit, so size 32 is passed as 32768.
  pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (style.letterSpacing != 0) {
    PangoAttrList* attributes = pango_attr_list_new();
    // The list takes over the attribute, and the layout keeps its own reference to the list, so
    // only the list needs releasing here.
    pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(
                                           static_cast<int>(style.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
  PangoLayout* layout = makeLayout(cr, text, style);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  g_object_unref(layout);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

// The style is taken by value because fitting changes its size. Without fit, text wider than the
// box runs past it; when centred, it overhangs equally on both sides.
void drawText(cairo_t* cr, const std::string& text, TextStyle style, double x, double y, double w,
              double h, Align align, bool fit) {
  PangoLayout* layout = makeLayout(cr, text, style);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  double width = static_cast<double>(logical.width) / PANGO_SCALE;
  // Fitting only ever shrinks: text 600 wide in a box of 300 is laid out again at half size. The
  // new width is then measured, since the alignment below depends on it.
  if (fit && width > w && width > 0) {
    g_object_unref(layout);
    style.size *= w / width;
    layout = makeLayout(cr, text, style);
    pango_layout_get_extents(layout, &ink, &logical);
    width = static_cast<double>(logical.width) / PANGO_SCALE;
  }
  // Centre on the height of capitals and x-height so that the words sit optically in the box.
  double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  // Pango places a layout by its top edge, so the baseline wanted is worked out first and the
  // layout's own baseline offset taken off. For size 50 in a box 60 high, capitals count as 36
  // high and the baseline lands 48 down, leaving 12 above and 12 below.
  double capHeight = style.size * 0.72;
  double top = y + h / 2 + capHeight / 2 - baseline;
  double left = x;
  if (align == Align::Centre) left = x + (w - width) / 2;
  if (align == Align::Right) left = x + w - width;
  setColour(cr, style.colour);
  cairo_move_to(cr, left, top);
  pango_cairo_show_layout(cr, layout);
  // Drops the current point left by the text, which a following path could otherwise join to with
  // a stray line.
  cairo_new_path(cr);
  g_object_unref(layout);
}

namespace {

// Segment bits: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g
// middle.
constexpr unsigned char SegmentsOfDigit[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                               0x6d, 0x7d, 0x07, 0x7f, 0x6f};
constexpr unsigned char MinusSegments = 0x40;

// Lays the outline of one segment as a flat hexagon with pointed ends. Points are given in an
// upright box and sheared on the way out. For w 50 and h 100 the slant is 5 and the upright box 45
// wide, so its upper right corner lands at 50 and its lower right at 45, both within the width.
void segmentPath(cairo_t* cr, int segment, double x, double y, double w, double h) {
  double t = std::min(w, h) * 0.17;  // stroke thickness
  double gap = t * 0.18;
  double slant = 0.1 * w;  // the top leans right
  auto point = [&](double u, double v) { cairo_line_to(cr, x + u + slant * (1.0 - v / h), y + v); };
  double iw = w - slant;
  double half = h / 2;
  cairo_new_sub_path(cr);
  // The gap at both ends keeps neighbouring segments from touching, so a dark slit stays visible
  // where they meet.
  auto horizontal = [&](double v) {
    point(gap + t * 0.5, v);
    point(gap + t, v - t / 2);
    point(iw - gap - t, v - t / 2);
    point(iw - gap - t * 0.5, v);
    point(iw - gap - t, v + t / 2);
    point(gap + t, v + t / 2);
  };
  auto vertical = [&](double u, double v0, double v1) {
    point(u, v0 + gap + t * 0.5);
    point(u + t / 2, v0 + gap + t);
    point(u + t / 2, v1 - gap - t);
    point(u, v1 - gap - t * 0.5);
    point(u - t / 2, v1 - gap - t);
    point(u - t / 2, v0 + gap + t);
  };
  // Centre lines of the outer segments sit half a stroke inside the box, so the full thickness
  // stays within it. Segment 6, the middle bar, is the default case.
  switch (segment) {
    case 0:
      horizontal(t * 0.5);
      break;
    case 1:
      vertical(iw - t * 0.5, t * 0.5, half);
      break;
    case 2:
      vertical(iw - t * 0.5, half, h - t * 0.5);
      break;
    case 3:
      horizontal(h - t * 0.5);
      break;
    case 4:
      vertical(t * 0.5, half, h - t * 0.5);
      break;
    case 5:
      vertical(t * 0.5, t * 0.5, half);
      break;
    default:
      horizontal(half);
      break;
  }
  cairo_close_path(cr);
}

}  // namespace

// Paints in three passes, unlit segments, halo, then lit segments, so that no halo covers a lit
// neighbour. A negative digit shows just the middle bar, and a value above 9 shows its last
// figure, as 12 shows 2.
void drawSegmentDigit(cairo_t* cr, int digit, double x, double y, double w, double h, Rgba lit,
                      Rgba ghost, bool glow) {
  unsigned bits = digit < 0 ? MinusSegments : SegmentsOfDigit[digit % 10];
  for (int s = 0; s < 7; ++s) {
    if (bits & (1u << s) || ghost.a <= 0) continue;
    segmentPath(cr, s, x, y, w, h);
    setColour(cr, ghost);
    cairo_fill(cr);
  }
  if (glow) {
    for (int s = 0; s < 7; ++s) {
      if (!(bits & (1u << s))) continue;
      segmentPath(cr, s, x, y, w, h);
      // The stroke is centred on the outline, so half its width spills outside the segment as the
      // halo; the inner half is covered by the last pass.
      setColour(cr, withAlpha(lit, 0.28));
      cairo_set_line_width(cr, std::min(w, h) * 0.12);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
  }
  for (int s = 0; s < 7; ++s) {
    if (!(bits & (1u << s))) continue;
    segmentPath(cr, s, x, y, w, h);
    setColour(cr, lit);
    cairo_fill(cr);
  }
}

// The upper dot sits right of x and the lower one left of it, leaning the same way as the digits.
// For h 100 they are 3 to either side, at 30 and 72 down, with radius 7.5.
void drawSegmentColon(cairo_t* cr, double x, double y, double h, Rgba lit) {
  double r = h * 0.075;
  setColour(cr, lit);
  cairo_arc(cr, x + h * 0.03, y + h * 0.3, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, x - h * 0.03, y + h * 0.72, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

namespace {

TextStyle hintStyle(double height, Rgba colour) {
  TextStyle style;
  style.size = height * 0.5;
  style.colour = colour;
  return style;
}

TextStyle keyStyle(double height) {
  TextStyle style;
  style.size = height * 0.36;
  style.weight = 700;
  style.colour = palette::Navy;
  return style;
}

// Gives the room an item takes in a line of this height. drawItem and the line layout both rely on
// it, so a change to a glyph's size belongs here. At height 40 a key cap is 28 high and at least
// 30.8 wide, so a single narrow letter still gets a roughly square key.
double itemWidth(cairo_t* cr, const HintItem& item, double height) {
  double capHeight = height * 0.7;
  switch (item.kind) {
    case HintKind::Words:
      // Colour has no effect on the width, so any will do for measuring.
      return textWidth(cr, item.label, hintStyle(height, palette::White));
    case HintKind::Key:
      return std::max(capHeight * 1.1, textWidth(cr, item.label, keyStyle(height)) + height * 0.45);
    case HintKind::PadSouth:
      return capHeight;
    case HintKind::PadStart:
      return capHeight * 1.5;
    case HintKind::PadDpad:
      return capHeight;
    case HintKind::Gap:
      return height * 0.35;
  }
  return 0;
}

void drawItem(cairo_t* cr, const HintItem& item, double x, double y, double height, Rgba colour) {
  double capHeight = height * 0.7;
  double top = y + (height - capHeight) / 2;
  double width = itemWidth(cr, item, height);
  switch (item.kind) {
    case HintKind::Words:
      drawText(cr, item.label, hintStyle(height, colour), x, y, width + 4, height, Align::Left,
               false);
      break;
    case HintKind::Key: {
      // The grey plate sits lower than the pale face drawn over it, leaving a strip of 0.16 of the
      // cap height showing at the foot as the key's thickness.
      roundedRect(cr, x, top + capHeight * 0.08, width, capHeight, capHeight * 0.22);
      setColour(cr, rgb(150, 165, 190));
      cairo_fill(cr);
      roundedRect(cr, x, top, width, capHeight * 0.92, capHeight * 0.22);
      verticalGradient(cr, top, top + capHeight, rgb(255, 255, 255), rgb(214, 224, 238));
      cairo_fill(cr);
      drawText(cr, item.label, keyStyle(height), x, top, width, capHeight * 0.92, Align::Centre,
               false);
      break;
    }
    case HintKind::PadSouth: {
      // The four face buttons as a diamond, the south one lit: the confirm button on any pad.
      double cx = x + width / 2, cy = top + capHeight / 2, r = capHeight * 0.16;
      double d = capHeight * 0.32;
      // Order is north, east, west, south. Heights grow downwards, so the positive offset at index
      // 3 is the south button, the one filled below.
      const double offsets[4][2] = {{0, -d}, {d, 0}, {-d, 0}, {0, d}};
      for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, cx + offsets[i][0], cy + offsets[i][1], r, 0, 2 * M_PI);
        if (i == 3) {
          setColour(cr, palette::Accent);
          cairo_fill(cr);
        } else {
          setColour(cr, withAlpha(colour, 0.55));
          cairo_set_line_width(cr, 2);
          cairo_stroke(cr);
        }
      }
      break;
    }
    case HintKind::PadStart: {
      double h = capHeight * 0.5;
      roundedRect(cr, x, top + (capHeight - h) / 2, width, h, h / 2);
      setColour(cr, rgb(214, 224, 238));
      cairo_fill(cr);
      TextStyle style = keyStyle(height);
      style.size = h * 0.62;
      drawText(cr, "START", style, x, top + (capHeight - h) / 2, width, h, Align::Centre, true);
      break;
    }
    case HintKind::PadDpad: {
      double cx = x + width / 2, cy = top + capHeight / 2, arm = capHeight * 0.5,
             t = capHeight * 0.3;
      setColour(cr, rgb(214, 224, 238));
      // The two bars overlap at the centre; as the colour is opaque, the crossing does not show.
      roundedRect(cr, cx - arm, cy - t / 2, 2 * arm, t, 3);
      cairo_fill(cr);
      roundedRect(cr, cx - t / 2, cy - arm, t, 2 * arm, 3);
      cairo_fill(cr);
      break;
    }
    case HintKind::Gap:
      break;
  }
}

// Spacing goes between items but not after the last. A Gap item therefore adds its own width and
// one more space: at height 40, 14 plus two spaces of 7.2 puts 28.4 between its neighbours.
double hintLineWidth(cairo_t* cr, const std::vector<HintItem>& items, double height) {
  double total = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    total += itemWidth(cr, items[i], height);
    if (i + 1 < items.size()) total += height * 0.18;
  }
  return total;
}

}  // namespace

void drawHintLine(cairo_t* cr, const std::vector<HintItem>& items, double x, double y, double w,
                  double h, Align align, Rgba textColour) {
  // The whole line is measured before anything is drawn, because centring and right alignment need
  // the total. Nothing is scaled down, so a line wider than the box overhangs it.
  double total = hintLineWidth(cr, items, h);
  double left = x;
  if (align == Align::Centre) left = x + (w - total) / 2;
  if (align == Align::Right) left = x + w - total;
  for (const HintItem& item : items) {
    drawItem(cr, item, left, y, h, textColour);
    // Must advance by the same width and spacing that hintLineWidth adds up, or the alignment
    // drifts. The space added after the last item has no effect.
    left += itemWidth(cr, item, h) + h * 0.18;
  }
}

// Xorshift step: the same seed yields the same sequence on each run. The state must not be zero,
// as zero maps to itself. The low 24 bits are divided by 2 to the 24th, so the result can be 0 but
// stays below 1.
double Noise::next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return (state & 0xffffff) / static_cast<double>(0x1000000);
}

// Gives each whole number a fixed pseudo-random height from 0 to 1 and blends between the two
// around x. Unsigned arithmetic is used because its overflow wraps by definition.
double valueNoise1d(double x, unsigned seed) {
  auto hash = [seed](long i) {
    unsigned h = static_cast<unsigned>(i) * 374761393u + seed * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
  };
  // Floor rather than a plain cast keeps negative positions continuous: -0.25 lies in cell -1 at
  // fraction 0.75.
  long i = static_cast<long>(std::floor(x));
  double f = x - static_cast<double>(i);
  // Smoothstep weight, flat at both ends, so the curve has no kinks at whole numbers. A fraction
  // of 0.25 weighs the right-hand value by about 0.16.
  double s = f * f * (3 - 2 * f);
  return hash(i) * (1 - s) + hash(i + 1) * s;
}

// Works in the banner's own coordinates after the translation; the save and restore pair gives the
// caller's context back with its position, colour and line width unchanged.
void drawBanner(cairo_t* cr, double x, double y, const std::string& title) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Slanted navy plate with the line colour along its foot, as on the line's station signs.
  cairo_move_to(cr, 0, 14);
  cairo_line_to(cr, 905, 14);
  cairo_line_to(cr, 835, 146);
  cairo_line_to(cr, 0, 146);
  cairo_close_path(cr);
  verticalGradient(cr, 14, 146, palette::NavyLight, palette::Navy);
  // The path is kept so that the same outline can be stroked as a rim.
  cairo_fill_preserve(cr);
  setColour(cr, rgb(255, 255, 255, 0.18));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, 146);
  cairo_line_to(cr, 835, 146);
  cairo_line_to(cr, 826, 162);
  cairo_line_to(cr, 0, 162);
  cairo_close_path(cr);
  setColour(cr, palette::Line);
  cairo_fill(cr);
  // The stripe's sides move 70 left over the plate's height, as the plate's right edge does, so
  // all three stay parallel. Changing one slope means changing the others and the foot strip.
  cairo_move_to(cr, 868, 14);
  cairo_line_to(cr, 905, 14);
  cairo_line_to(cr, 835, 146);
  cairo_line_to(cr, 798, 146);
  cairo_close_path(cr);
  setColour(cr, palette::Accent);
  cairo_fill(cr);
  roundedRect(cr, 150, 46, 12, 72, 4);
  setColour(cr, palette::Line);
  cairo_fill(cr);
  TextStyle small;
  small.size = 22;
  small.weight = 700;
  small.colour = palette::Line;
  small.letterSpacing = 4;
  drawText(cr, "VELMAROD LINE", small, 184, 34, 600, 30, Align::Left, false);
  TextStyle big;
  big.size = 76;
  big.weight = 700;
  // Long titles shrink to a width of 620. The box ends at 800, just left of where the amber stripe
  // passes the foot of the text, so a title does not run into it.
  drawText(cr, title, big, 180, 58, 620, 80, Align::Left, true);
  cairo_restore(cr);
}
