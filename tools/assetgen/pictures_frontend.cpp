/*
 * Paints the game's opening screens, menus, settings, lever notices and icons with cairo and saves
 * each one as a picture. Full-screen writers draw a finished background in screen positions, while
 * sheet writers draw loose pieces at the source rectangles given by the layout headers. Captions
 * and sprites are matched by index alone. Each writer owns its Picture, paints from back to front
 * so that later shapes cover earlier ones, and returns what savePicture reports.
 * writeFrontEndPictures runs the writers in a chain that stops at the first failure, and
 * writeDesktopIcons is a separate entry point that shares the icon art.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "assetgen.h"
#include "drawing.h"
#include "layouts/menu_sheet.h"
#include "layouts/settings_sheet.h"
#include "layouts/title_sheet.h"

namespace {

// Whole pixels, origin at the top left. Code that halves a side directly divides by 2.0, because
// an integer division would drop the half pixel of an odd size.
struct Rect {
  int x, y, w, h;
};

// Where a sprite's piece lies in its sheet.
constexpr Rect sheetRect(const Sprite& sprite) {
  return {sprite.sourceX, sprite.sourceY, sprite.width, sprite.height};
}

// Where a sprite is drawn on screen.
constexpr Rect screenRect(const Sprite& sprite) {
  // Width and height are the same fields that sheetRect uses, so a piece has one size on its sheet
  // and on screen, and only the position differs.
  return {sprite.x, sprite.y, sprite.width, sprite.height};
}

// Menu captions, in menuCursor order.
struct MenuCaption {
  const char* caption;
  // writeMenu draws this only on panels taller than 150 pixels; lower panels ignore it.
  const char* detail;
};
constexpr MenuCaption MenuCaptions[] = {
    {"Tutorial", "An unscored guided trip from Kestrin to Dovrel"},
    {"Drive", "Kestrin \u2192 Dovrel \u2192 Vantry \u00b7 scored"},
    {"Settings", ""},
    {"Title", ""},
};
// Compares the counts only. Swapping two rows still compiles but puts the captions on the wrong
// panels.
static_assert(std::size(MenuCaptions) == std::size(MenuHighlights));

constexpr const char* SettingsLabelTexts[] = {"Screen mode", "Volume", "Controls"};
static_assert(std::size(SettingsLabelTexts) == std::size(SettingsLabels));
// Each text is drawn into the ScreenModeValues piece with the same index, so the two tables must
// be reordered together. The volume and control tables below follow the same rule.
constexpr const char* ScreenModeTexts[] = {"Full screen", "Window 1920 \u00d7 1080",
                                           "Window 1600 \u00d7 900", "Window 1366 \u00d7 768",
                                           "Window 1280 \u00d7 720"};
static_assert(std::size(ScreenModeTexts) == std::size(ScreenModeValues));
constexpr const char* VolumeTexts[] = {"Off", "Very low", "Low", "Medium", "High", "Very high"};
static_assert(std::size(VolumeTexts) == std::size(VolumeValues));
constexpr const char* ControlTexts[] = {"Keyboard", "Game pad", "Master controller"};
static_assert(std::size(ControlTexts) == std::size(ControlTypeValues));

// Shared by the menu, settings and inspection pictures. The slanted bands are fractions of w and
// h, so they scale with the picture: at 1920 by 1080 the sheen spans x 1056 to 1632 at the top and
// 288 to 864 at the bottom.
void fillNavyBackdrop(cairo_t* cr, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  verticalGradient(cr, 0, h, rgb(24, 42, 76), palette::NavyDeep);
  cairo_fill(cr);
  // A broad diagonal sheen and the line colour as a thin stripe give the flat ground some depth.
  cairo_move_to(cr, w * 0.55, 0);
  cairo_line_to(cr, w * 0.85, 0);
  cairo_line_to(cr, w * 0.45, h);
  cairo_line_to(cr, w * 0.15, h);
  cairo_close_path(cr);
  setColour(cr, rgb(255, 255, 255, 0.025));
  cairo_fill(cr);
  // Moves left by 0.4 of the width on its way down, exactly as the sheen does, which keeps the two
  // bands parallel. It is 0.015 of the width across, about 29 pixels at 1920.
  cairo_move_to(cr, w * 0.88, 0);
  cairo_line_to(cr, w * 0.895, 0);
  cairo_line_to(cr, w * 0.495, h);
  cairo_line_to(cr, w * 0.48, h);
  cairo_close_path(cr);
  setColour(cr, withAlpha(palette::Line, 0.16));
  cairo_fill(cr);
}

// Kestrin, Dovrel and Vantry as a line diagram; lit stations are drawn in the accent.
void drawRouteDiagram(cairo_t* cr, double x, double y, double w, int litFrom, int litTo,
                      double scale) {
  const char* names[] = {"Kestrin", "Dovrel", "Vantry"};
  // Three stations make two equal steps: with x 1160 and w 440 they stand at 1160, 1380 and 1600.
  // litFrom and litTo are station indices from 0 to 2, both inclusive.
  double step = w / 2;
  setColour(cr, withAlpha(palette::Line, 0.35));
  cairo_set_line_width(cr, 10 * scale);
  // The round cap stays set on the context after this function returns, so a caller that wants
  // square line ends has to set them itself.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w, y);
  cairo_stroke(cr);
  setColour(cr, palette::Line);
  // Goes over the faint full-length line, so only the lit stretch becomes strong: 0 to 1 lights
  // the first half, 0 to 2 the whole line.
  cairo_move_to(cr, x + step * litFrom, y);
  cairo_line_to(cr, x + step * litTo, y);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    bool lit = i >= litFrom && i <= litTo;
    cairo_arc(cr, x + step * i, y, 13 * scale, 0, 2 * M_PI);
    setColour(cr, palette::White);
    // The white disc hides the line running through the station. Preserving the path lets the
    // stroke below outline the same circle without building it again.
    cairo_fill_preserve(cr);
    setColour(cr, lit ? palette::Line : withAlpha(palette::Line, 0.35));
    cairo_set_line_width(cr, 6 * scale);
    cairo_stroke(cr);
    drawText(cr, names[i], style(24 * scale, 700, lit ? palette::White : palette::TextSoft),
             x + step * i - 100 * scale, y + 20 * scale, 200 * scale, 34 * scale, Align::Centre);
  }
}

void drawLogo(cairo_t* cr, double cx, double cy, double size) {
  // A ring cut by a rail: the studio's mark.
  cairo_set_line_width(cr, size * 0.13);
  setColour(cr, palette::White);
  // Angles grow clockwise because y points down. The arc covers 1.9 pi and leaves a gap of 0.1 pi
  // just short of 45 degrees at the lower right, where the accent bar then runs out across the
  // ring.
  cairo_arc(cr, cx, cy, size * 0.42, 0.25 * M_PI, 2.15 * M_PI);
  cairo_stroke(cr);
  setColour(cr, palette::Accent);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx + size * 0.08, cy + size * 0.1);
  cairo_line_to(cr, cx + size * 0.5, cy + size * 0.5);
  cairo_stroke(cr);
  // Puts cairo's default cap back, so later strokes on this context do not inherit the round ends.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

bool writeQuendrel(const std::string& dir) {
  Picture p = makePicture(Asset::Logo.width, Asset::Logo.height, true);
  cairo_t* cr = p.cr;
  // The black ground has to come first, since it covers the whole picture.
  setColour(cr, rgb(0, 0, 0));
  cairo_paint(cr);
  drawLogo(cr, 104, 106, 120);
  TextStyle word = style(84, 700, palette::White);
  word.letterSpacing = 6;
  drawText(cr, "QUENDREL", word, 196, 48, 370, 90, Align::Left);
  TextStyle sub = style(24, 400, palette::TextSoft);
  sub.letterSpacing = 11;
  drawText(cr, "GAME STUDIO", sub, 204, 138, 380, 34, Align::Left);
  cairo_rectangle(cr, 204, 132, 376, 2);
  setColour(cr, withAlpha(palette::Accent, 0.8));
  cairo_fill(cr);
  return savePicture(p, assetFilePath(dir, Asset::Logo));
}

// x and y give the top left corner of the first car's body, not of the whole drawing: the current
// collectors rise 21 pixels above y, and the wheels reach 25 pixels below y + height. Cars stand 8
// pixels apart, so four cars of 330 starting at 330 begin at 330, 668, 1006 and 1344 and end at
// 1674.
void drawTrainSide(cairo_t* cr, double x, double y, double carLength, int cars, double height) {
  // A four-car commuter set seen from the side, the leading cab on the right.
  for (int c = 0; c < cars; ++c) {
    double cx = x + c * (carLength + 8);
    // Only the last car gets the curved nose, the cab window and the lamp, so the train faces
    // right for any number of cars.
    bool lead = c == cars - 1;
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 10, y);
    if (lead) {
      cairo_line_to(cr, cx + carLength - 60, y);
      cairo_curve_to(cr, cx + carLength - 10, y + 4, cx + carLength, y + height * 0.35,
                     cx + carLength, y + height * 0.62);
      cairo_line_to(cr, cx + carLength, y + height);
    } else {
      cairo_line_to(cr, cx + carLength - 10, y);
      cairo_line_to(cr, cx + carLength, y + 10);
      cairo_line_to(cr, cx + carLength, y + height);
    }
    cairo_line_to(cr, cx, y + height);
    cairo_line_to(cr, cx, y + 10);
    cairo_close_path(cr);
    // The gradient runs over the full body height and not per part, so every car is shaded alike.
    verticalGradient(cr, y, y + height, rgb(236, 241, 247), rgb(176, 188, 204));
    cairo_fill(cr);
    // Line stripe and window band.
    cairo_rectangle(cr, cx, y + height * 0.66, carLength - (lead ? 2 : 0), height * 0.1);
    setColour(cr, palette::Line);
    cairo_fill(cr);
    cairo_rectangle(cr, cx, y + height * 0.78, carLength, height * 0.04);
    setColour(cr, palette::Navy);
    cairo_fill(cr);
    int windows = 5;
    // Keeps 20 pixels free at both ends. A 330-pixel car has a pitch of (330 - 40) / 5 = 58, with
    // windows in bays 0, 2 and 4 and doors in bays 1 and 3.
    double pitch = (carLength - 40) / windows;
    for (int w = 0; w < windows; ++w) {
      double wx = cx + 20 + w * pitch;
      bool door = w % 2 == 1;
      if (door) {
        roundedRect(cr, wx + pitch * 0.2, y + height * 0.18, pitch * 0.6, height * 0.78, 4);
        setColour(cr, rgb(150, 162, 178));
        cairo_fill(cr);
        // Both door panes are gathered in one path and painted by the fill after the branch, which
        // also serves the plain windows. This relies on roundedRect adding to the path and not
        // starting a new one.
        roundedRect(cr, wx + pitch * 0.26, y + height * 0.24, pitch * 0.2, height * 0.3, 3);
        roundedRect(cr, wx + pitch * 0.54, y + height * 0.24, pitch * 0.2, height * 0.3, 3);
      } else {
        roundedRect(cr, wx + pitch * 0.08, y + height * 0.2, pitch * 0.84, height * 0.36, 5);
      }
      verticalGradient(cr, y, y + height * 0.6, rgb(40, 62, 92), rgb(74, 104, 140));
      cairo_fill(cr);
    }
    if (lead) {
      // Must follow the window loop, because the cab window overlaps the last bay: in a 330-pixel
      // car it starts at 278, while that bay's window spans about 257 to 305.
      cairo_move_to(cr, cx + carLength - 52, y + height * 0.18);
      cairo_curve_to(cr, cx + carLength - 20, y + height * 0.2, cx + carLength - 8,
                     y + height * 0.35, cx + carLength - 6, y + height * 0.5);
      cairo_line_to(cr, cx + carLength - 52, y + height * 0.5);
      cairo_close_path(cr);
      setColour(cr, rgb(30, 46, 72));
      cairo_fill(cr);
      cairo_arc(cr, cx + carLength - 10, y + height * 0.86, 5, 0, 2 * M_PI);
      setColour(cr, palette::Accent);
      cairo_fill(cr);
    }
    // Bogies.
    for (double bx : {cx + carLength * 0.18, cx + carLength * 0.82}) {
      roundedRect(cr, bx - 42, y + height, 84, 14, 4);
      setColour(cr, rgb(38, 44, 54));
      cairo_fill(cr);
      for (double wx : {bx - 24, bx + 24}) {
        cairo_arc(cr, wx, y + height + 14, 11, 0, 2 * M_PI);
        setColour(cr, rgb(28, 32, 40));
        cairo_fill(cr);
      }
    }
    // Odd indices carry the collector, so a four-car train has it on its second and fourth cars.
    if (c % 2 == 1) {
      // Single-arm pantograph reaching up to the contact wire.
      double px = cx + carLength * 0.5;
      // One colour serves the stroked arm and both filled bars. The stroke clears the path, so the
      // arm is not filled along with the bars.
      setColour(cr, rgb(60, 66, 78));
      cairo_set_line_width(cr, 3);
      cairo_move_to(cr, px - 22, y);
      cairo_line_to(cr, px + 12, y - 10);
      cairo_line_to(cr, px - 4, y - 19);
      cairo_stroke(cr);
      cairo_rectangle(cr, px - 24, y - 21, 40, 3);
      cairo_fill(cr);
      cairo_rectangle(cr, px - 28, y - 3, 14, 3);
      cairo_fill(cr);
    }
  }
}

// Layers are painted from the sky forward, and their order decides what hides what. Positions are
// fixed pixels for a 1920 by 1080 picture and do not follow the asset's size. Each scattered layer
// draws from its own Noise object; within a layer, one more or one fewer next() call shifts
// everything placed after it.
bool writeTitle(const std::string& dir) {
  Picture p = makePicture(Asset::TitlePicture.width, Asset::TitlePicture.height, true);
  cairo_t* cr = p.cr;
  // Morning sky, warm near the horizon.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 820);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.20, 0.38, 0.62);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.55, 0.72, 0.86);
  cairo_pattern_add_color_stop_rgb(sky, 0.85, 0.93, 0.84, 0.74);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.99, 0.86, 0.68);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  cairo_pattern_t* sun = cairo_pattern_create_radial(1560, 690, 10, 1560, 690, 520);
  cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.97, 0.86, 0.95);
  cairo_pattern_add_color_stop_rgba(sun, 0.08, 1, 0.9, 0.7, 0.55);
  // Fully transparent at the outer radius. A gradient continues its last stop beyond its circle,
  // so any opacity left here would tint the rest of the picture and show an edge.
  cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.8, 0.6, 0);
  cairo_set_source(cr, sun);
  cairo_paint(cr);
  cairo_pattern_destroy(sun);
  // Soft clouds high up, away from the start strip.
  Noise noise(7);
  for (int c = 0; c < 9; ++c) {
    double cx = 120 + c * 215 + noise.next() * 80;
    double cy = 90 + noise.next() * 360;
    for (int puff = 0; puff < 6; ++puff) {
      // Path points are transformed as they are added, and the path is not part of the saved
      // state. The circle therefore stays squashed to 0.42 of its height after the restore, and
      // the fill below paints a flat puff.
      cairo_save(cr);
      cairo_translate(cr, cx + (puff - 2.5) * 38 + noise.next() * 20, cy + noise.next() * 16);
      cairo_scale(cr, 1.0, 0.42);
      cairo_arc(cr, 0, 0, 40 + noise.next() * 35, 0, 2 * M_PI);
      cairo_restore(cr);
      // Very faint on purpose of overlap: two puffs on top of each other cover 1 - 0.91 * 0.91,
      // about 17 percent, so a cloud grows denser toward its middle.
      setColour(cr, rgb(255, 255, 255, 0.09));
      cairo_fill(cr);
    }
  }
  // Far hills and the town skyline, hazy.
  cairo_move_to(cr, 0, 820);
  // 1920 is a multiple of 16, so the last sample lands exactly on the right edge and the ridge
  // leaves no slanted corner there.
  for (int x = 0; x <= 1920; x += 16)
    cairo_line_to(cr, x, 700 - 70 * valueNoise1d(x / 260.0, 3) - 25 * valueNoise1d(x / 70.0, 4));
  cairo_line_to(cr, 1920, 820);
  cairo_close_path(cr);
  setColour(cr, rgb(150, 170, 196, 0.7));
  cairo_fill(cr);
  Noise towers(11);
  for (int x = 0; x < 1920;) {
    double w = 30 + towers.next() * 60;
    double h = 20 + towers.next() * towers.next() * 110;
    // Every tower's foot is at 770 + 60 = 830 whatever its height. The ground painted from 780
    // down covers the feet, so they need no tidy lower edge.
    cairo_rectangle(cr, x, 770 - h, w, h + 60);
    setColour(cr, rgb(120, 142, 172, 0.75));
    cairo_fill(cr);
    // x is an int, so the step is cut to whole pixels.
    x += static_cast<int>(w + towers.next() * 30);
  }
  // Ground, darkening toward the bottom edge where the version text sits.
  cairo_rectangle(cr, 0, 780, 1920, 300);
  verticalGradient(cr, 780, 1080, rgb(82, 110, 98), rgb(10, 18, 26));
  cairo_fill(cr);
  // Low town roofs between the hills and the viaduct.
  Noise roofs(13);
  for (double x = -20; x < 1940;) {
    // The walls reach down to 846 + 20 = 866 for every house, 4 pixels below the viaduct deck's
    // top edge at 862. The deck is painted later and covers the lower ends.
    double w = 40 + roofs.next() * 50, h = 18 + roofs.next() * 26, top = 846 - h;
    cairo_rectangle(cr, x, top, w, h + 20);
    setColour(cr, rgb(96, 118, 124, 0.9));
    cairo_fill(cr);
    // The roof overhangs the wall by 4 pixels on each side.
    cairo_move_to(cr, x - 4, top);
    cairo_line_to(cr, x + w / 2, top - 12 - roofs.next() * 8);
    cairo_line_to(cr, x + w + 4, top);
    cairo_close_path(cr);
    setColour(cr, rgb(78, 92, 108, 0.95));
    cairo_fill(cr);
    // The condition keeps the 7-pixel window inside the wall. A house 40 wide gets windows at
    // offsets 8 and 24; the next, at 40, would fall outside.
    for (double wx = x + 8; wx + 8 < x + w; wx += 16) {
      cairo_rectangle(cr, wx, top + 8, 7, 7);
      // Takes one next() per window, so the number of windows also affects the size and spacing of
      // the houses that follow.
      setColour(cr, rgb(255, 226, 170, roofs.next() < 0.3 ? 0.55 : 0.12));
      cairo_fill(cr);
    }
    x += w + 6 + roofs.next() * 14;
  }
  // Viaduct: deck, piers and the catenary masts.
  cairo_rectangle(cr, 0, 862, 1920, 34);
  verticalGradient(cr, 862, 896, rgb(196, 200, 206), rgb(134, 140, 150));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 896, 1920, 8);
  setColour(cr, rgb(70, 76, 88));
  cairo_fill(cr);
  for (int x = 80; x < 1920; x += 260) {
    // Piers start at 904, right where the beam under the deck ends (896 + 8), and run to the
    // bottom edge at 1080.
    cairo_rectangle(cr, x, 904, 46, 176);
    verticalGradient(cr, 904, 1080, rgb(150, 156, 166), rgb(34, 40, 50));
    cairo_fill(cr);
  }
  for (int x = 150; x < 1920; x += 300) {
    // The mast's foot is at 864, 2 pixels below the deck's top edge, so no sky shows between them.
    // The cross arm below reuses the colour set here.
    cairo_rectangle(cr, x, 708, 8, 156);
    setColour(cr, rgb(70, 78, 92));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 30, 712, 60, 5);
    cairo_fill(cr);
  }
  setColour(cr, rgb(40, 46, 58, 0.8));
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, 0, 722);
  cairo_line_to(cr, 1920, 722);
  cairo_stroke(cr);
  // These numbers tie the train to the wire and the deck. The collector bars start at 742 - 21 =
  // 721, meeting the wire at 722, and the wheel centres lie at 742 + 106 + 14 = 862, the deck's
  // top edge. Moving any one of the three means moving the others.
  drawTrainSide(cr, 330, 742, 330, 4, 106);
  // Foreground trees as dark silhouettes in the corners.
  Noise trees(5);
  for (int t = 0; t < 26; ++t) {
    // The first 13 trees run from x 0 to 336 and the other 13 from 1560 to 1920, which leaves the
    // middle of the picture open.
    double tx = t < 13 ? t * 28.0 : 1560 + (t - 13) * 30.0;
    double ty = 1000 + trees.next() * 40;
    double r = 40 + trees.next() * 40;
    cairo_arc(cr, tx, ty, r, 0, 2 * M_PI);
    setColour(cr, rgb(12, 24, 30, 0.9));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 990, 1920, 90);
  // Starts fully transparent, so the dark band has no visible upper edge at 990.
  verticalGradient(cr, 990, 1080, rgb(8, 14, 22, 0), rgb(8, 14, 22, 0.9));
  cairo_fill(cr);
  // The name.
  TextStyle shadow = style(190, 700, rgb(10, 24, 48, 0.35));
  shadow.letterSpacing = 4;
  // The shadow goes down before the name, 6 pixels to the right and 8 lower. Its size and letter
  // spacing must equal those of the name, or the letters drift apart along the word.
  drawText(cr, "Velmarod", shadow, 6, 176, 1920, 220, Align::Centre, false);
  TextStyle name = style(190, 700, palette::White);
  name.letterSpacing = 4;
  drawText(cr, "Velmarod", name, 0, 168, 1920, 220, Align::Centre, false);
  cairo_rectangle(cr, 760, 402, 400, 8);
  setColour(cr, palette::Line);
  cairo_fill(cr);
  // Recolours the last 40 pixels of the 400-pixel rule; both end at x 1160.
  cairo_rectangle(cr, 1120, 402, 40, 8);
  setColour(cr, palette::Accent);
  cairo_fill(cr);
  TextStyle sub = style(38, 400, palette::White);
  sub.letterSpacing = 8;
  drawText(cr, "KESTRIN \u00b7 DOVREL \u00b7 VANTRY", sub, 0, 430, 1920, 60, Align::Centre);
  return savePicture(p, assetFilePath(dir, Asset::TitlePicture));
}

void drawStrip(cairo_t* cr, Rect r, const std::vector<HintItem>& items) {
  double inset = 10;
  // The inset keeps the outline well inside the piece: the 2-pixel stroke reaches 1 pixel beyond
  // this path, which leaves 9 clear pixels at the border.
  roundedRect(cr, r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset, 40);
  setColour(cr, withAlpha(palette::NavyDeep, 0.78));
  cairo_fill_preserve(cr);
  setColour(cr, rgb(255, 255, 255, 0.25));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // An offset of 22 and a height of 56 sit in the middle of a strip 100 pixels high (22 + 56 +
  // 22). A change to the strip's height in the layout needs a new offset here.
  drawHintLine(cr, items, r.x, r.y + 22, r.w, 56, Align::Centre);
}

bool writeTitleMap(const std::string& dir) {
  Picture p = makePicture(Asset::TitleSheet.width, Asset::TitleSheet.height);
  // Strip 0 names keyboard keys and strip 1 the pad's buttons. The index alone tells them apart,
  // so it must agree with the code that picks a strip to show.
  drawStrip(p.cr, sheetRect(TitlePromptStrips[0]),
            {{HintKind::Words, "Press"},
             {HintKind::Key, "Space"},
             {HintKind::Words, "to start"},
             {HintKind::Gap, ""},
             {HintKind::Words, "\u00b7"},
             {HintKind::Gap, ""},
             {HintKind::Key, "Esc"},
             {HintKind::Words, "to quit"}});
  drawStrip(p.cr, sheetRect(TitlePromptStrips[1]),
            {{HintKind::Words, "Press"},
             {HintKind::PadSouth, ""},
             {HintKind::Words, "to start"},
             {HintKind::Gap, ""},
             {HintKind::Words, "\u00b7"},
             {HintKind::Gap, ""},
             {HintKind::PadStart, ""},
             {HintKind::Words, "to quit"}});
  return savePicture(p, assetFilePath(dir, Asset::TitleSheet));
}

// entry is the index into MenuCaptions. Only 2, the Settings row, gets the gear; every other value
// gets the back arrow, so reordering the captions means changing the test here too. All lengths
// are fractions of s, so the icon scales as a whole.
void drawEntryIcon(cairo_t* cr, int entry, double cx, double cy, double s) {
  setColour(cr, palette::Line);
  cairo_set_line_width(cr, s * 0.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (entry == 2) {
    // Gear.
    for (int tooth = 0; tooth < 8; ++tooth) {
      // Eight teeth, 45 degrees apart. They start at radius 0.3 * s, on the middle of the ring's
      // stroke, so each one joins the ring without a gap.
      double a = tooth * M_PI / 4;
      cairo_move_to(cr, cx + std::cos(a) * s * 0.3, cy + std::sin(a) * s * 0.3);
      cairo_line_to(cr, cx + std::cos(a) * s * 0.46, cy + std::sin(a) * s * 0.46);
    }
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, s * 0.3, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, s * 0.1, 0, 2 * M_PI);
    cairo_fill(cr);
  } else {
    // Back arrow.
    cairo_move_to(cr, cx + s * 0.35, cy);
    cairo_line_to(cr, cx - s * 0.35, cy);
    cairo_move_to(cr, cx - s * 0.1, cy - s * 0.26);
    cairo_line_to(cr, cx - s * 0.36, cy);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.26);
    cairo_stroke(cr);
  }
  // Only the cap goes back to the default; the round join stays set.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Draws the menu with no entry marked. The panels are placed from MenuHighlights, the same sprites
// whose marked look writeMenuMap paints, so a highlight laid at its screen position fits its
// panel.
bool writeMenu(const std::string& dir) {
  Picture p = makePicture(Asset::MenuPicture.width, Asset::MenuPicture.height, true);
  cairo_t* cr = p.cr;
  fillNavyBackdrop(cr, 1920, 1080);
  TextStyle brand = style(30, 700, palette::Line);
  brand.letterSpacing = 6;
  drawText(cr, "VELMAROD", brand, 262, 96, 600, 40, Align::Left);
  drawText(cr, "Main menu", style(84, 700, palette::White), 258, 140, 900, 110, Align::Left);
  drawRouteDiagram(cr, 1160, 200, 440, 0, 2, 1.0);
  for (int i = 0; i < std::ssize(MenuHighlights); ++i) {
    const MenuCaption& e = MenuCaptions[i];
    Rect r = screenRect(MenuHighlights[i]);
    drawPanel(cr, r.x + 8, r.y + 8, r.w - 16, r.h - 16, 16, palette::NavyLight, palette::Navy, 12);
    // The panel's height, not its index, chooses between the large form with detail text and
    // diagram and the small form with an icon.
    bool wide = r.h > 150;
    if (wide) {
      drawText(cr, e.caption, style(78, 700, palette::White), r.x + 70, r.y + 20, 700, 90,
               Align::Left);
      drawText(cr, e.detail, style(34, 400, palette::TextSoft), r.x + 72, r.y + 118, 900, 44,
               Align::Left);
      // Ends 120 pixels before the right edge, clear of the chevron that the highlight adds about
      // 44 pixels in. Entry 0 lights the first two stations, any other wide entry all three.
      drawRouteDiagram(cr, r.x + r.w - 420, r.y + 82, 300, 0, i == 0 ? 1 : 2, 0.8);
    } else {
      drawEntryIcon(cr, i, r.x + 76, r.y + r.h / 2.0, 50);
      drawText(cr, e.caption, style(50, 700, palette::White), r.x + 130, r.y + 10, 500, r.h - 20,
               Align::Left);
    }
  }
  drawHintLine(cr,
               {{HintKind::Key, "\u2191"},
                {HintKind::Key, "\u2193"},
                {HintKind::Key, "\u2190"},
                {HintKind::Key, "\u2192"},
                {HintKind::PadDpad, ""},
                {HintKind::Words, "Choose"},
                {HintKind::Gap, ""},
                {HintKind::Gap, ""},
                {HintKind::Key, "Space"},
                {HintKind::PadSouth, ""},
                {HintKind::Words, "Confirm"}},
               260, 930, 1400, 48, Align::Left, palette::TextSoft);
  return savePicture(p, assetFilePath(dir, Asset::MenuPicture));
}

bool writeMenuMap(const std::string& dir) {
  Picture p = makePicture(Asset::MenuSheet.width, Asset::MenuSheet.height);
  cairo_t* cr = p.cr;
  for (const Sprite& highlight : MenuHighlights) {
    Rect r = sheetRect(highlight);
    // Taken as doubles so that h / 2 below keeps its half pixel.
    double x = r.x, y = r.y, w = r.w, h = r.h;
    // A warm wash light enough that the caption underneath still reads, with a solid rim.
    roundedRect(cr, x + 4, y + 4, w - 8, h - 8, 18);
    cairo_pattern_t* wash = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(wash, 0, 1.0, 0.70, 0.16, 0.30);
    cairo_pattern_add_color_stop_rgba(wash, 1, 1.0, 0.70, 0.16, 0.08);
    cairo_set_source(cr, wash);
    cairo_fill_preserve(cr);
    // The context took its own reference in cairo_set_source, so ours can be dropped here while
    // the pattern is still its current source.
    cairo_pattern_destroy(wash);
    setColour(cr, palette::Accent);
    // Set on every pass, because the chevron of the previous highlight leaves a width of 7 behind.
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // A solid bar down the left side, 24 pixels short of the piece's top and bottom so that it
    // stays clear of the rounded corners.
    roundedRect(cr, x + 4, y + 24, 14, h - 48, 5);
    setColour(cr, palette::Accent);
    cairo_fill(cr);
    // Chevron at the right end points at "go".
    double cx = x + w - 44, cy = y + h / 2;
    cairo_move_to(cr, cx - 10, cy - 18);
    cairo_line_to(cr, cx + 8, cy);
    cairo_line_to(cr, cx - 10, cy + 18);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  return savePicture(p, assetFilePath(dir, Asset::MenuSheet));
}

// Holds only what never changes on this screen. The banner, rows, labels, values and help lines
// are separate pieces painted by writeSettingsMap.
bool writeSettings(const std::string& dir) {
  Picture p = makePicture(Asset::SettingsPicture.width, Asset::SettingsPicture.height, true);
  cairo_t* cr = p.cr;
  fillNavyBackdrop(cr, 1920, 1080);
  // Watermark gear to the right of the header.
  setColour(cr, rgb(255, 255, 255, 0.035));
  cairo_set_line_width(cr, 40);
  cairo_arc(cr, 1640, 140, 150, 0, 2 * M_PI);
  cairo_stroke(cr);
  for (int tooth = 0; tooth < 10; ++tooth) {
    double a = tooth * M_PI / 5;
    // Teeth begin at 160, inside the ring's outer edge at 170 (radius 150 plus half the 40-pixel
    // stroke), so they stay attached to it. Ten teeth give one every 36 degrees.
    cairo_move_to(cr, 1640 + std::cos(a) * 160, 140 + std::sin(a) * 160);
    cairo_line_to(cr, 1640 + std::cos(a) * 230, 140 + std::sin(a) * 230);
  }
  cairo_stroke(cr);
  cairo_rectangle(cr, 0, 1000, 1920, 80);
  setColour(cr, rgb(0, 0, 0, 0.3));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 1000, 1920, 2);
  setColour(cr, withAlpha(palette::Line, 0.6));
  cairo_fill(cr);
  drawText(cr, "Changes are saved when you leave this screen.", style(26, 400, palette::TextSoft),
           1240, 1015, 640, 45, Align::Right);
  return savePicture(p, assetFilePath(dir, Asset::SettingsPicture));
}

// Every row's value in one type, centred in its piece.
void drawSettingValue(cairo_t* cr, const Sprite& value, const char* text) {
  // All values share this one style and centring, so the text keeps its size and line when one
  // value replaces another. The box leaves 10 pixels free on either side.
  Rect v = sheetRect(value);
  drawText(cr, text, style(40, 400, palette::White), v.x + 10, v.y, v.w - 20, v.h, Align::Centre);
}

bool writeSettingsMap(const std::string& dir) {
  Picture p = makePicture(Asset::SettingsSheet.width, Asset::SettingsSheet.height);
  cairo_t* cr = p.cr;
  drawBanner(cr, SettingsHeader.sourceX, SettingsHeader.sourceY, "Settings");

  // The rows share one frame, one cursor and one inside, so each is drawn once.
  Rect f = sheetRect(SettingsRowFrames[0]);
  // Inset by 2 with a 2-pixel outline, so 1 pixel stays clear at the border and nothing spills
  // into a neighbouring piece.
  roundedRect(cr, f.x + 2, f.y + 2, f.w - 4, f.h - 4, 18);
  verticalGradient(cr, f.y, f.y + f.h, palette::NavyLight, rgb(26, 44, 78));
  cairo_fill_preserve(cr);
  setColour(cr, withAlpha(palette::NavyEdge, 0.9));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  Rect c = sheetRect(SettingsCursorFrames[0]);
  roundedRect(cr, c.x + 4, c.y + 4, c.w - 8, c.h - 8, 20);
  setColour(cr, withAlpha(palette::Accent, 0.35));
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  roundedRect(cr, c.x + 5, c.y + 5, c.w - 10, c.h - 10, 19);
  setColour(cr, palette::Accent);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);

  Rect in = sheetRect(SettingsRowInsides[0]);
  roundedRect(cr, in.x, in.y, in.w, in.h, 12);
  verticalGradient(cr, in.y, in.y + in.h, rgb(16, 28, 52), rgb(22, 38, 68));
  cairo_fill(cr);
  // The value well on the right with its change arrows.
  double wellX = in.x + 870, wellW = 660;
  // The well is left empty between its arrows, because the value texts are pieces of their own. It
  // spans 870 to 1530 from the left of the inside piece.
  roundedRect(cr, wellX, in.y + 14, wellW, in.h - 28, 10);
  setColour(cr, rgb(0, 0, 0, 0.25));
  cairo_fill(cr);
  setColour(cr, palette::Line);
  for (int side = 0; side < 2; ++side) {
    double ax = side == 0 ? wellX + 30 : wellX + wellW - 30;
    // dx mirrors one triangle for both sides. On the left the tip lies at wellX + 18 and the base
    // at wellX + 38; on the right the tip is at wellX + 642 and the base at wellX + 622, so both
    // point outward.
    double dx = side == 0 ? -1 : 1;
    cairo_move_to(cr, ax + dx * 12, in.y + in.h / 2.0);
    cairo_line_to(cr, ax - dx * 8, in.y + in.h / 2.0 - 16);
    cairo_line_to(cr, ax - dx * 8, in.y + in.h / 2.0 + 16);
    cairo_close_path(cr);
    cairo_fill(cr);
  }

  // Counts by SettingsRowCount and not by the tables' length, so that constant must not exceed the
  // number of entries in SettingsLabels and SettingsLabelTexts.
  for (int r = 0; r < SettingsRowCount; ++r) {
    Rect l = sheetRect(SettingsLabels[r]);
    // The tick is 26 high at an offset of 22, which centres it in a label 70 pixels high.
    roundedRect(cr, l.x + 4, l.y + 22, 8, 26, 3);
    setColour(cr, palette::Line);
    cairo_fill(cr);
    drawText(cr, SettingsLabelTexts[r], style(42, 700, palette::White), l.x + 30, l.y, l.w - 40,
             l.h, Align::Left);
  }
  // Indexing the texts by the sprite count is sound because the static_asserts at the top hold
  // each pair of tables to equal length.
  for (size_t m = 0; m < std::size(ScreenModeValues); ++m)
    drawSettingValue(cr, ScreenModeValues[m], ScreenModeTexts[m]);
  for (size_t v = 0; v < std::size(VolumeValues); ++v)
    drawSettingValue(cr, VolumeValues[v], VolumeTexts[v]);
  for (size_t t = 0; t < std::size(ControlTypeValues); ++t)
    drawSettingValue(cr, ControlTypeValues[t], ControlTexts[t]);

  Rect hk = sheetRect(SettingsHelpLines[0]);
  drawHintLine(cr,
               {{HintKind::Key, "\u2191"},
                {HintKind::Key, "\u2193"},
                {HintKind::Words, "Choose a setting"},
                {HintKind::Gap, ""},
                {HintKind::Key, "\u2190"},
                {HintKind::Key, "\u2192"},
                {HintKind::Words, "Change it"},
                {HintKind::Gap, ""},
                {HintKind::Key, "Space"},
                {HintKind::Words, "Save and return"}},
               hk.x + 10, hk.y, hk.w - 20, hk.h, Align::Left);
  Rect hp = sheetRect(SettingsHelpLines[1]);
  drawHintLine(cr,
               {{HintKind::PadDpad, ""},
                {HintKind::Words, "Choose a setting and change it"},
                {HintKind::Gap, ""},
                {HintKind::PadSouth, ""},
                {HintKind::Words, "Save and return"}},
               hp.x + 10, hp.y, hp.w - 20, hp.h, Align::Left);
  return savePicture(p, assetFilePath(dir, Asset::SettingsSheet));
}

// The one-handle master controller's quadrant, emergency at the far end, with the handle at
// the given notch (0 = EB at the top, 9 = N, 14 = P5).
void drawLeverQuadrant(cairo_t* cr, double x, double y, double h, int handleAt, int litNotch,
                       double scale) {
  const char* notches[] = {"EB", "B8", "B7", "B6", "B5", "B4", "B3", "B2",
                           "B1", "N",  "P1", "P2", "P3", "P4", "P5"};
  // Fifteen notches have fourteen gaps, so notch 0 lies exactly at y and notch 14 at y + h. With y
  // 320 and h 600 the step is about 42.9, and N, notch 9, falls at about 705.7.
  double step = h / 14;
  // The housing reaches 30 scaled pixels beyond the first and last notch, which leaves space for
  // its rounded ends.
  roundedRect(cr, x - 26 * scale, y - 30 * scale, 52 * scale, h + 60 * scale, 26 * scale);
  verticalGradient(cr, y, y + h, rgb(44, 52, 66), rgb(22, 28, 38));
  cairo_fill(cr);
  roundedRect(cr, x - 6 * scale, y - 4 * scale, 12 * scale, h + 8 * scale, 6 * scale);
  setColour(cr, rgb(0, 0, 0, 0.6));
  cairo_fill(cr);
  for (int i = 0; i < 15; ++i) {
    double ny = y + i * step;
    // Independent of handleAt, so a picture can show the handle in one place and point out
    // another. A value outside 0 to 14 lights nothing.
    bool lit = i == litNotch;
    // Notch 0 is drawn in the alert colour, 1 to 8 soft, 9 white and 10 to 14 in the line colour.
    // The lit notch overrides all of these with the accent.
    Rgba colour = i == 0 ? palette::Alert
                         : (i < 9 ? palette::TextSoft : (i == 9 ? palette::White : palette::Line));
    if (lit) colour = palette::Accent;
    // Ticks start 32 from the axis, just past the housing's edge at 26. Those for EB and N are
    // longer, 30 against 18.
    cairo_rectangle(cr, x + 32 * scale, ny - 1.5 * scale, (i == 0 || i == 9 ? 30 : 18) * scale,
                    3 * scale);
    setColour(cr, colour);
    cairo_fill(cr);
    drawText(cr, notches[i],
             style((lit ? 30 : 24) * scale, lit || i == 0 || i == 9 ? 700 : 400, colour),
             x + 70 * scale, ny - 18 * scale, 120 * scale, 36 * scale, Align::Left);
  }
  double hy = y + handleAt * step;
  // The handle is painted last, over the slot, and reaches only to the left, so it never covers
  // the ticks and names on the right. The grip overlaps the arm by 16 scaled pixels, which leaves
  // no seam.
  roundedRect(cr, x - 110 * scale, hy - 16 * scale, 110 * scale, 32 * scale, 14 * scale);
  verticalGradient(cr, hy - 16 * scale, hy + 16 * scale, rgb(70, 80, 96), rgb(30, 36, 46));
  cairo_fill(cr);
  roundedRect(cr, x - 150 * scale, hy - 24 * scale, 56 * scale, 48 * scale, 20 * scale);
  verticalGradient(cr, hy - 24 * scale, hy + 24 * scale, rgb(64, 70, 80), rgb(20, 24, 30));
  cairo_fill(cr);
}

bool writeInspection(const std::string& dir) {
  Picture p = makePicture(1920, 1080, true);
  cairo_t* cr = p.cr;
  fillNavyBackdrop(cr, 1920, 1080);
  TextStyle brand = style(30, 700, palette::Line);
  brand.letterSpacing = 6;
  drawText(cr, "BEFORE DEPARTURE", brand, 200, 120, 900, 40, Align::Left);
  drawText(cr, "Master controller check", style(84, 700, palette::White), 196, 160, 1100, 110,
           Align::Left);
  drawPanel(cr, 200, 330, 900, 560, 24, palette::NavyLight, palette::Navy, 14);
  drawText(cr, "Move the master controller", style(52, 700, palette::White), 260, 380, 800, 70,
           Align::Left);
  drawText(cr, "to the emergency position", style(52, 700, palette::White), 260, 445, 800, 70,
           Align::Left);
  drawText(cr, "EB", style(96, 900, palette::Accent), 260, 530, 300, 120, Align::Left);
  drawText(cr, "to begin.", style(52, 700, palette::White), 420, 545, 500, 90, Align::Left);
  drawText(cr, "Every run starts with the emergency brake applied,",
           style(32, 400, palette::TextSoft), 260, 680, 800, 46, Align::Left);
  drawText(cr, "so the lever must stand where the train's handle is.",
           style(32, 400, palette::TextSoft), 260, 726, 800, 46, Align::Left);
  drawText(cr, "The run begins as soon as the lever reaches EB.", style(32, 400, palette::TextSoft),
           260, 790, 800, 46, Align::Left);
  // The quadrant with the handle at N and an arrow to EB.
  drawPanel(cr, 1220, 250, 500, 740, 24, palette::NavyLight, palette::Navy, 14);
  // Handle at N, EB lit: the drawing shows where the lever stands and where it has to go.
  drawLeverQuadrant(cr, 1470, 320, 600, 9, 0, 1.0);
  setColour(cr, palette::Accent);
  cairo_set_line_width(cr, 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Repeats the quadrant's own sum for notch 9, about 705.7, and starts 40 above it, so the
  // numbers must change together with the call above. The shaft stops at 350, inside the head that
  // spans 330 to 370, so its round end does not show beyond the tip.
  cairo_move_to(cr, 1300, 320 + 9 * 600 / 14.0 - 40);
  cairo_line_to(cr, 1300, 350);
  cairo_stroke(cr);
  cairo_move_to(cr, 1278, 370);
  cairo_line_to(cr, 1300, 330);
  cairo_line_to(cr, 1322, 370);
  cairo_close_path(cr);
  cairo_fill(cr);
  drawText(cr, "Push fully forward", style(28, 700, palette::Accent), 1230, 940, 480, 40,
           Align::Centre);
  return savePicture(p, assetFilePath(dir, Asset::InspectionPicture));
}

bool writeLeverNotice(const std::string& dir) {
  Picture p = makePicture(Asset::LeverNotice.width, Asset::LeverNotice.height);
  cairo_t* cr = p.cr;
  drawPanel(cr, 12, 12, 616, 246, 22, palette::NavyLight, palette::Navy, 10);
  // Traces the panel's rectangle and corner radius again to add the accent outline; the two calls
  // must keep the same numbers.
  roundedRect(cr, 12, 12, 616, 246, 22);
  setColour(cr, palette::Accent);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  drawText(cr, "Return the lever", style(46, 700, palette::White), 44, 50, 380, 60, Align::Left);
  drawText(cr, "to neutral", style(46, 700, palette::White), 44, 106, 380, 60, Align::Left);
  drawText(cr, "Menus wait until the master controller stands at N.",
           style(22, 400, palette::TextSoft), 44, 178, 400, 40, Align::Left);
  // The height is not multiplied by scale, so both must be chosen together. Here the notches lie
  // 190 / 14, about 13.6 pixels, apart, and the lit name has a size of 30 * 0.42 = 12.6, which
  // still fits its row.
  drawLeverQuadrant(cr, 520, 40, 190, 9, 9, 0.42);
  return savePicture(p, assetFilePath(dir, Asset::LeverNotice));
}

// The window's icon and the desktop's icons are one piece of art, laid out on a 64-pixel grid
// and drawn afresh at each size, so that every edge and the letter stay sharp.
bool writeIconAt(int size, const std::string& path) {
  Picture p = makePicture(size, size);
  cairo_t* cr = p.cr;
  // One grid unit in pixels: 0.75 at size 48, 1 at 64 and 4 at 256, where the 14-unit corner
  // becomes 56 pixels. Any new shape must be given in u, or it will not scale with the rest.
  double u = size / 64.0;
  roundedRect(cr, 2 * u, 2 * u, 60 * u, 60 * u, 14 * u);
  verticalGradient(cr, 2 * u, 62 * u, palette::NavyLight, palette::NavyDeep);
  cairo_fill(cr);
  cairo_rectangle(cr, 2 * u, 44 * u, 60 * u, 6 * u);
  setColour(cr, palette::Line);
  cairo_fill(cr);
  // The letter's box ends at unit 44, exactly where the stripe begins.
  drawText(cr, "V", style(40 * u, 900, palette::White), 2 * u, 4 * u, 60 * u, 40 * u,
           Align::Centre);
  cairo_arc(cr, 49 * u, 15 * u, 5 * u, 0, 2 * M_PI);
  setColour(cr, palette::Accent);
  cairo_fill(cr);
  return savePicture(p, path);
}

bool writeIcon(const std::string& dir) {
  return writeIconAt(64, assetFilePath(dir, Asset::WindowIcon));
}

}  // namespace

bool writeDesktopIcons(const std::string& iconsDir) {
  // Size 48, for example, goes to hicolor/48x48/apps under iconsDir, the folder pattern of the
  // hicolor icon theme. The first failed save ends the loop, and the sizes written before it stay
  // on disk.
  for (int size : {48, 64, 128, 256}) {
    std::string name = std::to_string(size) + "x" + std::to_string(size);
    if (!writeIconAt(size, iconsDir + "/hicolor/" + name + "/apps/" + DesktopIconName + ".png"))
      return false;
  }
  return true;
}

bool writeFrontEndPictures(const std::string& assetsDir) {
  // No writer uses another's output, so their order is free. Pictures saved before a failure are
  // left in place, which means that false can leave new files beside older ones.
  return writeQuendrel(assetsDir) && writeTitle(assetsDir) && writeTitleMap(assetsDir) &&
         writeMenu(assetsDir) && writeMenuMap(assetsDir) && writeSettings(assetsDir) &&
         writeSettingsMap(assetsDir) && writeInspection(assetsDir) && writeLeverNotice(assetsDir) &&
         writeIcon(assetsDir);
}
