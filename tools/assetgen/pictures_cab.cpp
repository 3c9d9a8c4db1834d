/*
 * Draws the driver's cab with cairo and saves it as picture files: the fixed cab background, a
 * sheet of the parts that change, and four small station plates. The background holds the unlit
 * state, such as ghost digits and dark lamps, and the sheet holds the lit counterparts and the
 * moving pieces. Both take their positions from the same layout records, which give a piece one
 * place on the sheet and one on the desk, so a lit piece lands on its unlit twin. The drawing
 * helpers take absolute picture coordinates and share one cairo context, so colour, line width and
 * path carry over from call to call. Shapes drawn later cover earlier ones, which makes the order
 * of the calls part of the design.
 */
#include <cmath>
#include <span>
#include <string>

#include "assetgen.h"
#include "drawing.h"
#include "layouts/cab_sheet.h"

namespace {

// Whole pixels, so a half has to be taken with / 2.0: a width of 75 gives 37.5, where / 2 would
// give 37.
struct Rect {
  int x, y, w, h;
};

// Where a sprite lies on the sheet, and where it lands on the desk.
constexpr Rect sheetRect(const Sprite& sprite) {
  return {sprite.sourceX, sprite.sourceY, sprite.width, sprite.height};
}
// Width and height are the same as in sheetRect, so a piece covers as many pixels on the desk as
// on the sheet.
constexpr Rect screenRect(const Sprite& sprite) {
  return {sprite.x, sprite.y, sprite.width, sprite.height};
}

// The pressure needle's round counterweight, and the hub cap that covers its middle: both fit
// inside their pieces of the sheet.
constexpr double PressureCounterweightRadius = 15;
// Must stay below the counterweight's radius: 15 against 10 leaves a ring 5 wide in view around
// the cap.
constexpr double PressureHubRadius = 10;

// The lit digit's segments lie inside the cell with a small margin for the glow.
void digitGlyph(cairo_t* cr, int digit, double x, double y, double w, double h, Rgba lit,
                Rgba ghost, bool glow) {
  // The margins come off both sides, so a cell of 50 by 100 gives margins of 6 and 9 and a digit
  // of 38 by 82.
  double mx = w * 0.12, my = h * 0.09;
  // The digit goes through unchanged; callers pass -1 to get the minus sign.
  drawSegmentDigit(cr, digit, x + mx, y + my, w - 2 * mx, h - 2 * my, lit, ghost, glow);
}

// The rectangle given is the glass itself. The frame reaches 5 further out on each side, so
// callers must leave that room.
void drawReadoutGlass(cairo_t* cr, double x, double y, double w, double h) {
  roundedRect(cr, x - 5, y - 5, w + 10, h + 10, 9);
  verticalGradient(cr, y - 5, y + h + 5, rgb(70, 78, 92), rgb(30, 34, 42));
  cairo_fill(cr);
  roundedRect(cr, x, y, w, h, 5);
  verticalGradient(cr, y, y + h, rgb(22, 16, 8), palette::LcdGlass);
  cairo_fill(cr);
  // Glass sheen on the upper half.
  roundedRect(cr, x + 2, y + 2, w - 4, h * 0.42, 4);
  setColour(cr, rgb(255, 255, 255, 0.04));
  cairo_fill(cr);
}

// The unlit segments behind every place of a read-out.
void drawGhostDigit(cairo_t* cr, const DigitRow& row, double x, double y) {
  // An 8 has all seven segments on, so drawing it in the ghost colour gives the whole unlit
  // figure. The cell size and margins are those drawDigitRow uses, so a lit digit covers its ghost
  // segment for segment.
  digitGlyph(cr, 8, x, y, row.width, row.height, palette::LcdGhost, {0, 0, 0, 0}, false);
}
// Each entry of xs is the left edge of one cell; the row shares one y.
void drawGhostDigits(cairo_t* cr, const DigitRow& row, std::span<const int> xs, double y) {
  for (int x : xs) drawGhostDigit(cr, row, x, y);
}

void drawPanelLabel(cairo_t* cr, const char* text, double x, double y, double w, double h,
                    Align align) {
  TextStyle s = style(19, 700, rgb(150, 165, 188));
  s.letterSpacing = 2;
  drawText(cr, text, s, x, y, w, h, align);
}

void drawConsolePanel(cairo_t* cr, double x, double y, double w, double h) {
  // The shadow has to come first, so that the panel hides the part of it that lies underneath.
  softShadow(cr, x, y, w, h, 18, 8, 0.5);
  roundedRect(cr, x, y, w, h, 18);
  verticalGradient(cr, y, y + h, rgb(44, 52, 66), rgb(26, 31, 40));
  cairo_fill(cr);
  roundedRect(cr, x + 1, y + 1, w - 2, h - 2, 17);
  setColour(cr, rgb(255, 255, 255, 0.08));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// Angles run clockwise from straight up, and y grows downwards, hence the minus before the cosine.
// Round (100, 100) with radius 10, 0 degrees gives (100, 90) and 90 degrees gives (110, 100).
void polarPoint(double cx, double cy, double degrees, double radius, double* x, double* y) {
  double r = degrees * M_PI / 180;
  *x = cx + radius * std::sin(r);
  *y = cy - radius * std::cos(r);
}

// Draws along the radius from r0 out to r1. It sets the line width but not the colour, so the
// caller must choose that beforehand.
void tick(cairo_t* cr, double cx, double cy, double degrees, double r0, double r1, double width) {
  double x0, y0, x1, y1;
  polarPoint(cx, cy, degrees, r0, &x0, &y0);
  polarPoint(cx, cy, degrees, r1, &x1, &y1);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// Stacks three discs, each smaller than the last: shadow, bezel, face. The bezel shows as a ring
// 10 wide, and the shadow reaches radius + 18 below the centre, which is 156 for the speedometer's
// 138.
void drawGaugeBody(cairo_t* cr, double cx, double cy, double radius) {
  cairo_arc(cr, cx, cy + 4, radius + 14, 0, 2 * M_PI);
  setColour(cr, rgb(0, 0, 0, 0.45));
  cairo_fill(cr);
  cairo_pattern_t* bezel = cairo_pattern_create_linear(cx, cy - radius, cx, cy + radius);
  cairo_pattern_add_color_stop_rgb(bezel, 0, 0.78, 0.80, 0.84);
  cairo_pattern_add_color_stop_rgb(bezel, 0.5, 0.36, 0.39, 0.44);
  cairo_pattern_add_color_stop_rgb(bezel, 1, 0.62, 0.65, 0.70);
  cairo_arc(cr, cx, cy, radius + 10, 0, 2 * M_PI);
  cairo_set_source(cr, bezel);
  cairo_fill(cr);
  // cairo_set_source took its own reference to the pattern, so this gives up only ours. Without it
  // each gauge would leak a pattern.
  cairo_pattern_destroy(bezel);
  // A light face so that the black speed needle reads against it.
  cairo_pattern_t* face =
      cairo_pattern_create_radial(cx, cy - radius * 0.3, radius * 0.1, cx, cy, radius);
  // The inner circle sits 0.3 of the radius above the centre, so the brightest spot lies high on
  // the face, as if lit from above.
  cairo_pattern_add_color_stop_rgb(face, 0, 0.99, 0.99, 0.98);
  cairo_pattern_add_color_stop_rgb(face, 1, 0.86, 0.88, 0.90);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
}

// The centre comes from the needle's own layout record, so dial and needle keep a common pivot if
// the gauge is moved.
void drawSpeedometer(cairo_t* cr) {
  double cx = SpeedNeedle.centreX, cy = SpeedNeedle.centreY, radius = 138;
  drawGaugeBody(cr, cx, cy, radius);
  // Over the line's limit the scale turns red; the limit itself carries the accent.
  const double limit = dialDegrees(SpeedScale, 50);
  setColour(cr, withAlpha(palette::Alert, 0.9));
  cairo_set_line_width(cr, 9);
  // dialDegrees counts from straight up, while cairo counts from the positive x axis, so 90 is
  // taken off: 0 degrees becomes -90, which is up. At width 9 the band runs from 123.5 to 132.5,
  // where the ticks' outer ends at 124 just meet it.
  cairo_arc(cr, cx, cy, 128, (limit - 90) * M_PI / 180,
            (dialDegrees(SpeedScale, 100) - 90) * M_PI / 180);
  cairo_stroke(cr);
  // Set once for all the ticks. The numbers use the same Ink, so a tick drawn after a number has
  // the right colour either way.
  setColour(cr, palette::Ink);
  for (int v = 0; v <= 100; v += 5) {
    double a = dialDegrees(SpeedScale, v);
    bool major = v % 10 == 0;
    // Every second tick is major, since v steps by 5: those are 20 long and carry a number, the
    // others are 12 long.
    tick(cr, cx, cy, a, major ? 104 : 112, 124, major ? 4 : 2);
    if (major) {
      double tx, ty;
      // This is the middle of the number. Its box of 60 by 28 is then shifted back by half its
      // size, so the figures stay upright at every angle.
      polarPoint(cx, cy, a, 84, &tx, &ty);
      drawText(cr, std::to_string(v), style(22, 700, palette::Ink), tx - 30, ty - 14, 60, 28,
               Align::Centre, false);
    }
  }
  double mx, my;
  // The marker's tip lies 6 below this point and its base 12 above. The triangle is not turned
  // with the angle, so it aims at the hub only when the limit stands at the top of the dial.
  polarPoint(cx, cy, limit, 137, &mx, &my);
  cairo_move_to(cr, mx, my + 6);
  cairo_line_to(cr, mx - 11, my - 12);
  cairo_line_to(cr, mx + 11, my - 12);
  cairo_close_path(cr);
  setColour(cr, palette::Accent);
  // Keeps the path, so that the outline below follows the same triangle.
  cairo_fill_preserve(cr);
  setColour(cr, palette::Ink);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The labels sit below the hub, where the needle never swings between 0 and 100 km/h.
  drawText(cr, "km/h", style(20, 700, rgb(90, 100, 116)), cx - 40, cy + 44, 80, 26, Align::Centre);
  // The number is written out here and again where limit is computed; change both together.
  drawText(cr, "LIMIT 50", style(13, 700, palette::AccentDark), cx - 40, cy + 72, 80, 18,
           Align::Centre);
}

void drawPressureGauge(cairo_t* cr) {
  double cx = PressureNeedle.x, cy = PressureNeedle.y, radius = 114;
  drawGaugeBody(cr, cx, cy, radius);
  // Emergency band from 380 kPa.
  setColour(cr, withAlpha(palette::Alert, 0.9));
  cairo_set_line_width(cr, 8);
  // The same shift by 90 degrees as on the speedometer. At width 8 this band covers radii 100 to
  // 108.
  cairo_arc(cr, cx, cy, 104, (dialDegrees(PressureScale, 380) - 90) * M_PI / 180,
            (dialDegrees(PressureScale, 400) - 90) * M_PI / 180);
  cairo_stroke(cr);
  setColour(cr, palette::Ink);
  for (int p = 0; p <= 400; p += 20) {
    double a = dialDegrees(PressureScale, p);
    bool major = p % 100 == 0;
    // Ticks end at 110, so those at 380 and 400 cross the red band. They stay visible because the
    // band is drawn before them.
    tick(cr, cx, cy, a, major ? 92 : 99, 110, major ? 4 : 2);
    if (major) {
      double tx, ty;
      polarPoint(cx, cy, a, 70, &tx, &ty);
      drawText(cr, std::to_string(p), style(19, 700, palette::Ink), tx - 30, ty - 12, 60, 24,
               Align::Centre, false);
    }
  }
  // Starting 18 to the right of the pivot leaves 3 pixels between the lettering and the
  // counterweight, whose radius is 15.
  drawText(cr, "BC", style(26, 700, palette::Alert), cx + 18, cy - 50, 70, 30, Align::Left);
  drawText(cr, "kPa", style(18, 700, rgb(90, 100, 116)), cx + 18, cy - 20, 70, 24, Align::Left);
}

// A pilot lamp's look: its caption, and the lens lit from its bright middle to its edge.
struct PilotLampLook {
  // A reference to the layout's own record, so the lamp's place on the desk and on the sheet both
  // follow from this one entry.
  const Sprite& lit;
  const char* label;
  Rgba middle, edge, caption;
};
// The two ATS entries must keep the same caption and colours. They share a piece of the sheet, and
// the later one wipes and redraws what the earlier one drew.
constexpr PilotLampLook PilotLamps[] = {
    {LeftAtsLamp, "ATS", rgb(255, 226, 190), rgb(255, 96, 24), rgb(104, 28, 0)},
    {PantographLamp, "PANTO", rgb(246, 250, 255), rgb(112, 168, 255), rgb(16, 40, 92)},
    {EmergencyBrakeLamp, "EB", rgb(255, 212, 204), rgb(228, 36, 28), rgb(96, 8, 4)},
    {RightAtsLamp, "ATS", rgb(255, 226, 190), rgb(255, 96, 24), rgb(104, 28, 0)},
    {BrakeLamp, "BRAKE", rgb(255, 242, 196), rgb(255, 172, 20), rgb(92, 52, 0)},
    {PowerLamp, "POWER", rgb(218, 255, 220), rgb(36, 196, 84), rgb(4, 72, 28)},
};

// The lamp under a lit piece, on the desk and on the sheet.
constexpr Rect lampOnDesk(const Sprite& lit) {
  // The piece is larger than the lamp by the glow's margin. With a margin of 8, a piece at x 100
  // has its lamp at 108, and it needs a width of the lamp plus 16 to have the same room on the
  // right.
  return {lit.x + PilotLampGlow, lit.y + PilotLampGlow, PilotLampWidth, PilotLampHeight};
}
// Must use the same offsets as lampOnDesk, or the lit lens would not sit on the unlit one.
constexpr Rect lampOnSheet(const Sprite& lit) {
  return {lit.sourceX + PilotLampGlow, lit.sourceY + PilotLampGlow, PilotLampWidth,
          PilotLampHeight};
}

void drawPilotLamp(cairo_t* cr, const Rect& lamp, const char* label) {
  const double x = lamp.x, y = lamp.y;
  roundedRect(cr, x, y, lamp.w, lamp.h, 8);
  setColour(cr, rgb(14, 16, 20));
  cairo_fill(cr);
  // The inset of 3 and the corner radius of 6 are repeated for the lens in drawLitPilotLamp;
  // change them together.
  roundedRect(cr, x + 3, y + 3, lamp.w - 6, lamp.h - 6, 6);
  verticalGradient(cr, y, y + lamp.h, rgb(62, 54, 40), rgb(38, 32, 24));
  cairo_fill(cr);
  drawText(cr, label, style(14, 700, rgb(150, 132, 100)), x, y, lamp.w, lamp.h, Align::Centre);
}

// The lit lens fills the unlit one exactly; its light spills onto the bezel and a little beyond,
// fading out before the piece's edge.
void drawLitPilotLamp(cairo_t* cr, const PilotLampLook& look) {
  const Rect piece = sheetRect(look.lit), lamp = lampOnSheet(look.lit);
  cairo_save(cr);
  cairo_rectangle(cr, piece.x, piece.y, piece.w, piece.h);
  cairo_clip(cr);
  // Both ATS lamps share the piece: drawing it again must not thicken the glow.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // Paint covers everything inside the clip, so the clip above is what keeps this from wiping the
  // whole sheet.
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Each pass lays a smaller shape over the larger ones, so the layers add up towards the lamp.
  // One layer covers 0.16, and three cover 1 - 0.84 * 0.84 * 0.84, about 0.41. Starting at one
  // less than the margin leaves a clear pixel along the piece's edge.
  for (int grow = PilotLampGlow - 1; grow >= 1; --grow) {
    roundedRect(cr, lamp.x - grow, lamp.y - grow, lamp.w + 2 * grow, lamp.h + 2 * grow, 8 + grow);
    setColour(cr, withAlpha(look.edge, 0.16));
    cairo_fill(cr);
  }
  // Opaque, so it hides the glow layers that piled up inside the lamp. The tint that follows then
  // looks the same whatever the width of the glow.
  roundedRect(cr, lamp.x, lamp.y, lamp.w, lamp.h, 8);
  setColour(cr, rgb(14, 16, 20));
  cairo_fill(cr);
  roundedRect(cr, lamp.x, lamp.y, lamp.w, lamp.h, 8);
  setColour(cr, withAlpha(look.edge, 0.35));
  cairo_fill(cr);
  const double lx = lamp.x + 3, ly = lamp.y + 3, lw = lamp.w - 6, lh = lamp.h - 6;
  const double cx = lx + lw / 2, cy = ly + lh / 2;
  roundedRect(cr, lx, ly, lw, lh, 6);
  // The gradient ends at half the lens's width. The corners lie further out and take the edge
  // colour, as cairo extends a gradient's last stop by default.
  cairo_pattern_t* lens = cairo_pattern_create_radial(cx, cy, 3, cx, cy, lw / 2);
  cairo_pattern_add_color_stop_rgb(lens, 0, look.middle.r, look.middle.g, look.middle.b);
  cairo_pattern_add_color_stop_rgb(lens, 1, look.edge.r, look.edge.g, look.edge.b);
  cairo_set_source(cr, lens);
  cairo_fill(cr);
  cairo_pattern_destroy(lens);
  // The sheen of the glass over the upper half.
  roundedRect(cr, lx + 2, ly + 1.5, lw - 4, lh * 0.42, 5);
  setColour(cr, rgb(255, 255, 255, 0.22));
  cairo_fill(cr);
  drawText(cr, look.label, style(14, 700, look.caption), lamp.x, lamp.y, lamp.w, lamp.h,
           Align::Centre);
  // Drops the clip as well, without which nothing drawn after this would show outside the piece.
  cairo_restore(cr);
}

void drawPushButton(cairo_t* cr, double cx, double cy, Rgba colour, const char* label) {
  cairo_arc(cr, cx, cy, 24, 0, 2 * M_PI);
  setColour(cr, rgb(14, 16, 20));
  cairo_fill(cr);
  cairo_pattern_t* cap = cairo_pattern_create_radial(cx - 6, cy - 8, 2, cx, cy, 20);
  // The middle is each channel plus 0.35, held at 1, and the rim is 0.7 of the channel: 0.8 gives
  // 1.0 in the middle and 0.56 at the rim.
  cairo_pattern_add_color_stop_rgb(cap, 0, std::min(1.0, colour.r + 0.35),
                                   std::min(1.0, colour.g + 0.35), std::min(1.0, colour.b + 0.35));
  cairo_pattern_add_color_stop_rgb(cap, 1, colour.r * 0.7, colour.g * 0.7, colour.b * 0.7);
  cairo_arc(cr, cx, cy, 19, 0, 2 * M_PI);
  cairo_set_source(cr, cap);
  cairo_fill(cr);
  cairo_pattern_destroy(cap);
  drawPanelLabel(cr, label, cx - 60, cy + 28, 120, 24, Align::Centre);
}

// Paints from back to front: frame, desk, consoles, then the instruments on them. Whatever changes
// during play is shown here only as an empty or unlit place, and writeGameMap draws the piece that
// goes there.
bool writeCab(const std::string& dir) {
  Picture p = makePicture(Asset::CabPicture.width, Asset::CabPicture.height);
  cairo_t* cr = p.cr;
  // Cab frame: roof header, two pillars, and the desk; everything else is windscreen.
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 1920, 0);
  cairo_line_to(cr, 1920, 1080);
  cairo_line_to(cr, 0, 1080);
  cairo_close_path(cr);
  // A second outline in the same path, inside the first; it becomes the hole for the windscreen.
  cairo_move_to(cr, 178, 66);
  cairo_curve_to(cr, 700, 52, 1220, 52, 1742, 66);
  cairo_line_to(cr, 1800, 668);
  cairo_curve_to(cr, 1300, 684, 620, 684, 120, 668);
  cairo_close_path(cr);
  // Both outlines run clockwise, so the default winding rule would count 2 inside the window and
  // fill it. Even-odd leaves it open.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  verticalGradient(cr, 0, 1080, rgb(40, 46, 58), rgb(22, 26, 34));
  cairo_fill(cr);
  // The fill rule stays on the context, so it is put back for the shapes that follow.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Window rubber around the glass.
  cairo_move_to(cr, 178, 66);
  // The fill used up the path, so the window's outline is traced again. These points must match
  // the ones above, or the rubber would part from the opening.
  cairo_curve_to(cr, 700, 52, 1220, 52, 1742, 66);
  cairo_line_to(cr, 1800, 668);
  cairo_curve_to(cr, 1300, 684, 620, 684, 120, 668);
  cairo_close_path(cr);
  setColour(cr, rgb(10, 12, 16));
  // Half of the stroke falls on each side of the outline: 5 over the frame and 5 over the glass.
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  // Sun visor rail along the header and light on the pillars' inner edges.
  cairo_rectangle(cr, 0, 0, 1920, 30);
  verticalGradient(cr, 0, 30, rgb(60, 68, 82), rgb(34, 40, 50));
  cairo_fill(cr);
  // Two separate lines in one path, drawn by one stroke. They run 18 to 20 pixels outside the
  // window, clear of the rubber.
  cairo_move_to(cr, 160, 70);
  cairo_line_to(cr, 100, 670);
  cairo_move_to(cr, 1760, 70);
  cairo_line_to(cr, 1820, 670);
  setColour(cr, rgb(255, 255, 255, 0.07));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);

  // Desk top: a coaming with a soft highlight, then the sloping instrument face.
  cairo_move_to(cr, 0, 700);
  // In the middle the edge rises to 0.25 * 700 + 0.75 * 688 = 691, so a gradient starting at 690
  // spans the whole desk. The window's lower edge is at 680 there, and its rubber ends at about
  // 685.
  cairo_curve_to(cr, 600, 688, 1320, 688, 1920, 700);
  cairo_line_to(cr, 1920, 1080);
  cairo_line_to(cr, 0, 1080);
  cairo_close_path(cr);
  verticalGradient(cr, 690, 1080, rgb(52, 60, 76), rgb(18, 21, 28));
  cairo_fill(cr);
  cairo_move_to(cr, 0, 700);
  cairo_curve_to(cr, 600, 688, 1320, 688, 1920, 700);
  setColour(cr, rgb(255, 255, 255, 0.16));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The strip runs down to the picture's bottom at 1080 and starts where the centre console ends,
  // 722 + 330 = 1052.
  cairo_rectangle(cr, 0, 1052, 1920, 28);
  setColour(cr, rgb(10, 12, 16, 0.8));
  cairo_fill(cr);

  // Left console: door lamp and push buttons; the pilot lamps come last.
  drawConsolePanel(cr, 190, 726, 470, 316);
  Rect doorSocket = screenRect(DoorClosedLamp);
  drawPanelLabel(cr, "DOORS", doorSocket.x, doorSocket.y - 30, doorSocket.w, 24, Align::Centre);
  roundedRect(cr, doorSocket.x - 6, doorSocket.y - 6, doorSocket.w + 12, doorSocket.h + 12, 14);
  setColour(cr, rgb(12, 14, 18));
  cairo_fill(cr);
  // The same inset of 2 and radius of 10 as the lit door lamp on the sheet, so the lit lens covers
  // this one exactly.
  roundedRect(cr, doorSocket.x + 2, doorSocket.y + 2, doorSocket.w - 4, doorSocket.h - 4, 10);
  verticalGradient(cr, doorSocket.y, doorSocket.y + doorSocket.h, rgb(70, 56, 30), rgb(40, 32, 18));
  cairo_fill(cr);
  drawText(cr, "CLOSED", style(17, 700, rgb(120, 100, 64)), doorSocket.x, doorSocket.y,
           doorSocket.w, doorSocket.h, Align::Centre);
  // The label boxes are 120 wide, but the buttons stand 110 and then 100 apart, so neighbouring
  // boxes overlap by 10 or 20 and the captions must stay short.
  drawPushButton(cr, 270, 910, rgb(200, 60, 50), "HORN");
  drawPushButton(cr, 380, 910, rgb(200, 150, 40), "BUZZER");
  drawPushButton(cr, 490, 910, rgb(60, 140, 200), "LIGHTS");
  drawPushButton(cr, 590, 910, rgb(120, 130, 140), "WIPER");

  // Centre cluster: brake cylinder gauge and speedometer.
  drawConsolePanel(cr, 690, 722, 620, 330);
  drawPressureGauge(cr);
  drawSpeedometer(cr);

  // Right console: clock, arrival time, stations, distance and notch read-outs.
  drawConsolePanel(cr, 1326, 706, 496, 340);
  drawReadoutGlass(cr, 1552, 716, 254, 54);
  drawGhostDigits(cr, ClockDigits, ClockDigitX, ClockDigitY);
  // The colons are part of the background and already lit; the sheet carries none. Their x values
  // are written by hand and must move along with the digits' positions.
  drawSegmentColon(cr, 1635, ClockDigitY, ClockDigits.height, palette::LcdLit);
  drawSegmentColon(cr, 1724, ClockDigitY, ClockDigits.height, palette::LcdLit);
  drawPanelLabel(cr, "TIME", 1420, 722, 118, 42, Align::Right);

  drawReadoutGlass(cr, 1533, 791, 150, 40);
  drawGhostDigits(cr, ArrivalDigits, ArrivalDigitX, ArrivalDigitY);
  drawGhostDigits(cr, ArrivalSecondsDigits, ArrivalSecondsDigitX, ArrivalSecondsDigitY);
  drawSegmentColon(cr, 1587, ArrivalDigitY, ArrivalDigits.height, palette::LcdLit);
  // The seconds are a digit row of their own, so this colon takes its height and y from them and
  // not from the hours and minutes.
  drawSegmentColon(cr, 1644, ArrivalSecondsDigitY, ArrivalSecondsDigits.height, palette::LcdLit);
  drawPanelLabel(cr, "ARR", 1420, 795, 100, 32, Align::Right);

  // Plates sit on recessed strips; the arrow says which way the train runs.
  for (int i = 0; i < 2; ++i) {
    double x = i == 0 ? DeparturePlateX : ArrivalPlateX;
    double y = i == 0 ? DeparturePlateY : ArrivalPlateY;
    // The strip shows 3 pixels round a plate. The plates themselves are separate pictures of
    // exactly this width and height, made by writeStationPlate.
    roundedRect(cr, x - 3, y - 3, StationPlateWidth + 6, StationPlateHeight + 6, 8);
    setColour(cr, rgb(12, 14, 18));
    cairo_fill(cr);
  }
  setColour(cr, palette::TextSoft);
  cairo_move_to(cr, 1522, 862);
  cairo_line_to(cr, 1531, 870);
  cairo_line_to(cr, 1522, 878);
  cairo_close_path(cr);
  cairo_fill(cr);

  drawReadoutGlass(cr, 1676, 892, 130, 38);
  // The minus sign has its own record instead of a place in the digit row, so drawGhostDigit
  // cannot draw it.
  digitGlyph(cr, -1, DistanceMinus.x, DistanceMinus.y, DistanceMinus.width, DistanceMinus.height,
             palette::LcdGhost, {0, 0, 0, 0}, false);
  // Counts places from the units leftwards: with a step of 20, the tens lie 20 and the hundreds 40
  // to the left of DistanceUnitsX.
  for (int i = 0; i < DistancePlaces; ++i)
    drawGhostDigit(cr, DistanceDigits, DistanceUnitsX - DistanceDigits.step * i, DistanceDigitY);
  drawText(cr, "m", style(24, 700, palette::LcdLit), 1763, 895, 38, 32, Align::Centre);
  drawPanelLabel(cr, "DIST", 1560, 895, 104, 32, Align::Right);

  // The socket is fitted to the first power plate, so any other plate shown here needs the same
  // place and size.
  Rect notchSocket = screenRect(PowerNotchPlates[0]);
  drawPanelLabel(cr, "NOTCH", notchSocket.x, notchSocket.y - 28, notchSocket.w, 24, Align::Centre);
  roundedRect(cr, notchSocket.x - 6, notchSocket.y - 6, notchSocket.w + 12, notchSocket.h + 12, 9);
  setColour(cr, rgb(70, 78, 92));
  cairo_fill(cr);
  roundedRect(cr, notchSocket.x - 2, notchSocket.y - 2, notchSocket.w + 4, notchSocket.h + 4, 6);
  setColour(cr, palette::LcdGlass);
  cairo_fill(cr);
  // The pilot lamps of both consoles.
  for (const PilotLampLook& look : PilotLamps) drawPilotLamp(cr, lampOnDesk(look.lit), look.label);
  return savePicture(p, assetFilePath(dir, Asset::CabPicture));
}

// A notch plate fills its own piece of the sheet.
void drawPlateTile(cairo_t* cr, const Sprite& plate, const char* text, Rgba top, Rgba bottom,
                   Rgba textColour) {
  Rect r = sheetRect(plate);
  cairo_save(cr);
  // Keeps the plate's drawing off the neighbouring pieces of the sheet, where stray pixels would
  // appear as part of another picture.
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_clip(cr);
  roundedRect(cr, r.x + 2, r.y + 2, r.w - 4, r.h - 4, 6);
  verticalGradient(cr, r.y, r.y + r.h, top, bottom);
  cairo_fill(cr);
  roundedRect(cr, r.x + 3, r.y + 3, r.w - 6, r.h * 0.4, 5);
  setColour(cr, rgb(255, 255, 255, 0.18));
  cairo_fill(cr);
  drawText(cr, text, style(28, 900, textColour), r.x, r.y, r.w, r.h, Align::Centre);
  cairo_restore(cr);
}

// 'B' and 3 give "B3". The result is a temporary at the calls below, so its c_str() is good only
// until the end of that statement.
std::string notchName(char handle, int notch) {
  // The parentheses matter: they ask for one copy of handle, while braces would make a string of
  // two characters.
  std::string name(1, handle);
  name += std::to_string(notch);
  return name;
}

// Lays the digits 0 to 9 side by side at an even step, so a digit is found by arithmetic alone:
// with a step of 40, the 7 starts 280 to the right of sourceX.
void drawDigitRow(cairo_t* cr, const DigitRow& row, bool glow) {
  for (int d = 0; d < 10; ++d) {
    double x = row.sourceX + row.step * d;
    cairo_save(cr);
    // The glow can run past the segments, and the clip stops it from reaching the next digit's
    // cell.
    cairo_rectangle(cr, x, row.sourceY, row.width, row.height);
    cairo_clip(cr);
    // The ghost colour is fully transparent because the desk picture already shows the unlit
    // segments.
    digitGlyph(cr, d, x, row.sourceY, row.width, row.height, palette::LcdLit, {0, 0, 0, 0}, glow);
    cairo_restore(cr);
  }
}

// A domed cap, drawn so that its centre lands on the screen point (x, y) when the piece is drawn.
void drawHubCap(cairo_t* cr, const Sprite& hub, double x, double y, double radius, bool shadow) {
  // Carries a screen point over to the sheet. With the piece at x 500 on screen and 20 on the
  // sheet, a centre at 530 is drawn at 50.
  double cx = hub.sourceX + (x - hub.x), cy = hub.sourceY + (y - hub.y);
  // Nothing clips the cap, so its piece must have room for the shadow too: with radius 23 it
  // reaches 25 to each side and 27 below the centre.
  if (shadow) {
    cairo_arc(cr, cx, cy + 2, radius + 2, 0, 2 * M_PI);
    setColour(cr, rgb(0, 0, 0, 0.35));
    cairo_fill(cr);
  }
  cairo_pattern_t* cap =
      cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.35, 1, cx, cy, radius);
  cairo_pattern_add_color_stop_rgb(cap, 0, 0.55, 0.58, 0.64);
  cairo_pattern_add_color_stop_rgb(cap, 1, 0.08, 0.09, 0.11);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_set_source(cr, cap);
  cairo_fill(cr);
  cairo_pattern_destroy(cap);
}

// Pointing up from its pivot. The counterweight is a disc round the pivot, wider than the hub
// that covers its middle, so that nothing of the needle swings out over the dial's lettering.
void drawPressureNeedle(cairo_t* cr) {
  const TurnedPiece& n = PressureNeedle;
  double px = n.sourceX + n.pivotX, py = n.sourceY + n.pivotY;
  // The blade starts 3 below the top of the piece and widens from 3 at the tip to 10 at the pivot.
  cairo_move_to(cr, px - 1.5, n.sourceY + 3);
  cairo_line_to(cr, px + 1.5, n.sourceY + 3);
  cairo_line_to(cr, px + 5, py);
  cairo_line_to(cr, px - 5, py);
  cairo_close_path(cr);
  setColour(cr, palette::Alert);
  cairo_fill(cr);
  // Drawn after the blade, so it hides the blade's wide foot. The piece must reach at least 15
  // beyond the pivot to the sides and below.
  cairo_arc(cr, px, py, PressureCounterweightRadius, 0, 2 * M_PI);
  setColour(cr, rgb(150, 36, 30));
  cairo_fill(cr);
}

// Draws each piece at its source place on the sheet. Captions, insets and corner radii repeat
// those of the unlit parts in writeCab, so a change to one side usually needs the same change on
// the other.
bool writeGameMap(const std::string& dir) {
  Picture p = makePicture(Asset::CabSheet.width, Asset::CabSheet.height);
  cairo_t* cr = p.cr;
  drawDigitRow(cr, ClockDigits, true);
  drawDigitRow(cr, ArrivalDigits, true);
  drawDigitRow(cr, DistanceDigits, true);
  drawDigitRow(cr, ArrivalSecondsDigits, false);
  Rect minus = sheetRect(DistanceMinus);
  cairo_save(cr);
  // Clipped like a digit's cell, since the glow is on here too.
  cairo_rectangle(cr, minus.x, minus.y, minus.w, minus.h);
  cairo_clip(cr);
  digitGlyph(cr, -1, minus.x, minus.y, minus.w, minus.h, palette::LcdLit, {0, 0, 0, 0}, true);
  cairo_restore(cr);

  drawHubCap(cr, SpeedometerHub, SpeedNeedle.centreX, SpeedNeedle.centreY, 23, true);
  drawPressureNeedle(cr);
  drawHubCap(cr, PressureHub, PressureNeedle.x, PressureNeedle.y, PressureHubRadius, false);

  for (int n = 1; n <= 9; ++n) {
    // The brake plates have no entry for zero, so notch 1 is at index 0. The ninth shows "EB"
    // instead of a number, which leaves B1 to B8.
    const Sprite& plate = BrakeNotchPlates[n - 1];
    if (n == 9)
      drawPlateTile(cr, plate, "EB", rgb(250, 90, 76), rgb(196, 40, 32), palette::White);
    else
      drawPlateTile(cr, plate, notchName('B', n).c_str(), rgb(255, 196, 84), palette::AccentDark,
                    palette::Ink);
  }
  for (int n = 0; n <= 5; ++n) {
    // Here the index is the notch itself, because neutral has a plate of its own at 0.
    const Sprite& plate = PowerNotchPlates[n];
    if (n == 0)
      drawPlateTile(cr, plate, "N", rgb(236, 240, 246), rgb(176, 186, 200), palette::Ink);
    else
      drawPlateTile(cr, plate, notchName('P', n).c_str(), rgb(70, 214, 198), palette::LineDark,
                    palette::Ink);
  }

  // Lit door lamp.
  Rect l = sheetRect(DoorClosedLamp);
  roundedRect(cr, l.x + 2, l.y + 2, l.w - 4, l.h - 4, 10);
  cairo_pattern_t* lens = cairo_pattern_create_radial(l.x + l.w / 2.0, l.y + l.h / 2.0, 4,
                                                      l.x + l.w / 2.0, l.y + l.h / 2.0, l.w / 2.0);
  cairo_pattern_add_color_stop_rgb(lens, 0, 1.0, 0.93, 0.70);
  cairo_pattern_add_color_stop_rgb(lens, 1, 1.0, 0.62, 0.10);
  cairo_set_source(cr, lens);
  cairo_fill(cr);
  cairo_pattern_destroy(lens);
  drawText(cr, "CLOSED", style(17, 700, rgb(90, 50, 0)), l.x, l.y, l.w, l.h, Align::Centre);

  // Each call first clears its own piece, so anything drawn there earlier would be lost.
  for (const PilotLampLook& look : PilotLamps) drawLitPilotLamp(cr, look);

  // Pause menu. The entries' captions lie where the cursors land on the panel.
  Rect pp = sheetRect(PausePanel);
  // Solid, so that the guide's message in the frozen picture does not show through the entries.
  drawPanel(cr, pp.x + 14, pp.y + 14, pp.w - 28, pp.h - 28, 22, palette::NavyLight, palette::Navy,
            12);
  cairo_rectangle(cr, pp.x + 40, pp.y + 100, pp.w - 80, 3);
  setColour(cr, palette::Line);
  cairo_fill(cr);
  drawText(cr, "Paused", style(54, 700, palette::White), pp.x + 40, pp.y + 30, pp.w - 80, 66,
           Align::Centre);
  const char* captions[] = {"Resume", "Quit the run"};
  // Sized and set a little above the middle so that the highlight's pointer and frame, the Q's
  // tail included, keep clear of every letter.
  for (int i = 0; i < 2; ++i) {
    // Taking off the panel's screen position gives the place within the panel: a panel at x 600
    // and a cursor at 640 put the caption 40 into the panel's piece. The captions therefore follow
    // the cursors when the layout changes.
    const Sprite& cursor = PauseCursors[i];
    drawText(cr, captions[i], style(32, 700, palette::White), pp.x + cursor.x - PausePanel.x,
             pp.y + cursor.y - PausePanel.y, cursor.width, cursor.height - 4, Align::Centre);
  }
  for (const Sprite& cursor : PauseCursors) {
    Rect c = sheetRect(cursor);
    // An inset of 3 less half of the 4 wide line leaves 1 clear pixel at the piece's edge. The
    // fill is only a light tint, so the caption on the panel shows through it.
    roundedRect(cr, c.x + 3, c.y + 3, c.w - 6, c.h - 6, 14);
    setColour(cr, withAlpha(palette::Accent, 0.22));
    cairo_fill_preserve(cr);
    setColour(cr, palette::Accent);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    double cy = c.y + c.h / 2.0;
    // The pointer is filled with the accent colour still set from the stroke above.
    cairo_move_to(cr, c.x + 16, cy - 11);
    cairo_line_to(cr, c.x + 30, cy);
    cairo_line_to(cr, c.x + 16, cy + 11);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  Rect hk = sheetRect(PauseHints[0]);
  drawHintLine(cr,
               {{HintKind::Key, "\u2191"},
                {HintKind::Key, "\u2193"},
                {HintKind::Words, "Choose"},
                {HintKind::Gap, ""},
                {HintKind::Key, "Space"},
                {HintKind::Words, "Confirm"},
                {HintKind::Gap, ""},
                {HintKind::Key, "Esc"},
                {HintKind::Words, "Resume"}},
               hk.x, hk.y, hk.w, hk.h, Align::Centre, palette::TextSoft);
  Rect hp = sheetRect(PauseHints[1]);
  // The same three actions in the same order as the keyboard line, with pad symbols for the keys;
  // keep the two lines in step.
  drawHintLine(cr,
               {{HintKind::PadDpad, ""},
                {HintKind::Words, "Choose"},
                {HintKind::Gap, ""},
                {HintKind::PadSouth, ""},
                {HintKind::Words, "Confirm"},
                {HintKind::Gap, ""},
                {HintKind::PadStart, ""},
                {HintKind::Words, "Resume"}},
               hp.x, hp.y, hp.w, hp.h, Align::Centre, palette::TextSoft);
  return savePicture(p, assetFilePath(dir, Asset::CabSheet));
}

// The cab's small station plates: the line colour marks departure, the accent arrival.
bool writeStationPlate(const std::string& dir, const AssetFile& file, int station, bool departure) {
  // The station number is used directly as an index into StationNames, so it must be a valid one.
  Picture p = makePicture(StationPlateWidth, StationPlateHeight);
  cairo_t* cr = p.cr;
  roundedRect(cr, 0, 0, StationPlateWidth, StationPlateHeight, 6);
  verticalGradient(cr, 0, StationPlateHeight, palette::NavyLight, palette::Navy);
  cairo_fill(cr);
  roundedRect(cr, 0, 0, 12, StationPlateHeight, 6);
  // Covers the right half of the stripe, so that only its left corners stay rounded, in line with
  // the plate's own.
  cairo_rectangle(cr, 6, 0, 6, StationPlateHeight);
  setColour(cr, departure ? palette::Line : palette::Accent);
  cairo_fill(cr);
  // The text box starts 6 past the stripe and ends 8 before the right edge: 18 + width - 26 =
  // width - 8.
  drawText(cr, StationNames[station], style(26, 700, palette::White), 18, 0, StationPlateWidth - 26,
           StationPlateHeight, Align::Centre);
  return savePicture(p, assetFilePath(dir, file));
}

}  // namespace

// Stops at the first picture that fails and returns false; those already written stay in place.
// Station 2 gets both kinds of plate, as the arrival of one run and the departure of the next.
bool writeCabPictures(const std::string& assetsDir) {
  return writeCab(assetsDir) && writeGameMap(assetsDir) &&
         writeStationPlate(assetsDir, Asset::DeparturePlate1, 1, true) &&
         writeStationPlate(assetsDir, Asset::DeparturePlate2, 2, true) &&
         writeStationPlate(assetsDir, Asset::ArrivalPlate2, 2, false) &&
         writeStationPlate(assetsDir, Asset::ArrivalPlate3, 3, false);
}
