/*
 * Draws with cairo and saves five pictures: three station name boards, the sheet of the tutorial's
 * guide and the sheet of the result screen. Each writer makes a picture, paints it back to front
 * and returns what savePicture reports, and the entry point at the end chains the writers so that
 * a failure stops the run. On the two sheets, the places come from sprites in the layout headers
 * and the words from tables here. The two are paired by index alone, so a change of order or
 * length in one needs the same change in the other.
 */
#include <cmath>
#include <iterator>
#include <string>

#include "assetgen.h"
#include "drawing.h"
#include "layouts/result_sheet.h"
#include "layouts/tutorial_sheet.h"

namespace {

struct Rect {
  int x, y, w, h;
};

// The words on the labels, in the order of the sheet's label tables: positive, negative, zero.
struct LabelWords {
  const char* text;
  // An index into the three tones of drawLabel, used without a range check, so it must stay within
  // 0 to 2.
  int tone;  // 0 short or early, 1 over or late, 2 on the mark or on time
};
constexpr LabelWords PositionLabelWords[] = {{"Short", 0}, {"Over", 1}, {"On the mark", 2}};
constexpr LabelWords TimeLabelWords[] = {{"Early", 0}, {"Late", 1}, {"On time", 2}};

// The captions beside each number of the score panel, in the order of ResultTextRows.
struct RowCaption {
  // Drawn only on rows that are not grey; a grey row shows its detail and unit alone.
  const char* caption;
  // On a row that is not grey, an empty detail leaves out the small second line.
  const char* detail;
  const char* unit;
};
constexpr RowCaption RowCaptions[] = {
    {"Stop position", "", "/ 25"},
    {"", "Distance from the marker", "m"},
    {"Arrival time", "", "/ 25"},
    {"", "Off the timetable by", "s"},
    {"Handling", "Gentle stop, few notch changes", "/ 25"},
    {"Rules", "Speed limit and departure time", "/ 25"},
    {"Total", "", "/ 100"},
};
// This catches a row added to one table only. It can't catch rows in a different order, which
// would put captions beside the wrong numbers.
static_assert(std::size(RowCaptions) == std::size(ResultTextRows));

// What each line of the guide says, in the order of TutorialLines: what to look at while the
// train waits, then what to do next, in the words of the desk's own labels.
constexpr const char* TutorialWords[] = {
    "Welcome aboard! Today you drive from Kestrin to Dovrel.",
    "TIME on the right is the clock; ARR under it is when",
    "we are due at Dovrel. DIST counts the metres left",
    "to the stop marker, where the train must come to rest.",
    "The big dial is our speed; stay under the 50 km/h limit.",
    "BC beside it shows brake pressure, NOTCH the handles.",
    "We stand in EB, the emergency brake, until we leave.",
    "Brake: \u2192 adds a notch, \u2190 takes one off (lever: push)",
    "Power: \u2193 adds a notch, \u2191 takes one off (lever: pull)",
    "The doors close, the buzzer sounds: departure is near.",
    "We leave at 11:00:00 sharp; never set off before that.",
    "Time to go! Release the brake fully, until NOTCH shows N.",
    "Now give it power: one notch or more, and we are off.",
    "Speed up to 44 km/h, then take the power off, back to N.",
    "Coast now. When DIST is down to 180 m, we brake.",
    "Brake now, and bring the train to rest at DIST 0 m.",
    "Well done! We have arrived at Dovrel.",
    "In a normal run each stop is scored for position, time,",
    "smooth handling and keeping the rules: 100 points in all.",
    "That is all for the tutorial. Have a good trip on the line!",
};
static_assert(std::size(TutorialWords) == std::size(TutorialLines));

// The station must be 1 to 3: it indexes StationNames directly, and its neighbours are the entries
// one below and one above. Station 1 gets no left arrow, station 2 gets both, and station 3 gets
// "Terminus" in place of the right one.
bool writeStationBoard(const std::string& dir, const AssetFile& file, int station) {
  Picture p = makePicture(file.width, file.height, true);
  cairo_t* cr = p.cr;
  // A platform name board: white face, the name large, the line band with both neighbours.
  setColour(cr, rgb(60, 66, 78));
  cairo_paint(cr);
  // The coordinates are fixed, whatever the size of the file's picture. The 6 pixel dark border is
  // even all round at 500 by 250: 6 + 488 + 6 across and 6 + 238 + 6 down.
  roundedRect(cr, 6, 6, 488, 238, 10);
  verticalGradient(cr, 6, 244, rgb(255, 255, 255), rgb(232, 236, 242));
  cairo_fill(cr);
  roundedRect(cr, 30, 36, 74, 74, 12);
  setColour(cr, palette::Line);
  cairo_fill(cr);
  // Painted over the 74 pixel square, this 58 pixel one leaves a ring 8 pixels wide, (74 - 58) /
  // 2.
  roundedRect(cr, 38, 44, 58, 58, 7);
  setColour(cr, palette::White);
  cairo_fill(cr);
  drawText(cr, "VL", style(18, 700, palette::Ink), 38, 46, 58, 22, Align::Centre);
  // One zero is put in front whatever the number, so 2 becomes "02"; two digits come out only for
  // stations below 10.
  drawText(cr, std::string(1, '0').append(std::to_string(station)), style(28, 900, palette::Ink),
           38, 68, 58, 30, Align::Centre);
  drawText(cr, StationNames[station], style(92, 700, palette::Ink), 118, 22, 360, 110,
           Align::Centre);
  drawText(cr, "VELMAROD LINE", style(18, 700, rgb(110, 120, 136)), 118, 128, 360, 24,
           Align::Centre);
  cairo_rectangle(cr, 6, 164, 488, 52);
  setColour(cr, palette::Line);
  cairo_fill(cr);
  cairo_rectangle(cr, 6, 216, 488, 6);
  setColour(cr, palette::Navy);
  cairo_fill(cr);
  // The station's own mark on the band.
  cairo_arc(cr, 250, 190, 16, 0, 2 * M_PI);
  setColour(cr, palette::White);
  // The path must survive the fill, as the stroke follows the same circle. Half of the 5 pixel
  // stroke lies outside it, so the mark reaches 18.5 pixels from its centre.
  cairo_fill_preserve(cr);
  setColour(cr, palette::Navy);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // The neighbours' boxes end at 224 and start at 276, 26 pixels either side of the centre at 250,
  // which keeps them clear of the mark.
  TextStyle neighbour = style(32, 700, palette::White);
  if (station > 1) {
    drawText(cr, std::string("\u2190 ") + StationNames[station - 1], neighbour, 24, 164, 200, 52,
             Align::Left);
  }
  if (station < 3) {
    drawText(cr, std::string(StationNames[station + 1]) + " \u2192", neighbour, 276, 164, 200, 52,
             Align::Right);
  } else {
    drawText(cr, "Terminus", style(26, 400, palette::White), 276, 164, 200, 52, Align::Right);
  }
  return savePicture(p, assetFilePath(dir, file));
}

bool writeTutorialMap(const std::string& dir) {
  Picture p = makePicture(TutorialSheetWidth, TutorialSheetHeight);
  cairo_t* cr = p.cr;
  const Sprite& b = TutorialPanel;
  // Opaque, so that in the closing messages each panel hides the one it is drawn over.
  roundedRect(cr, b.sourceX + 4, b.sourceY + 4, b.width - 8, b.height - 8, 20);
  // Gradient ends are heights on the sheet, not within the panel, hence the added sourceY.
  verticalGradient(cr, b.sourceY, b.sourceY + b.height, palette::NavyLight, palette::Navy);
  cairo_fill_preserve(cr);
  setColour(cr, palette::Line);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The tab starts 2 pixels above the panel's edge, so it has to come after the border's stroke to
  // cover it.
  roundedRect(cr, b.sourceX + 28, b.sourceY + 2, 150, 24, 8);
  setColour(cr, palette::Line);
  cairo_fill(cr);
  TextStyle tab = style(16, 700, palette::Navy);
  tab.letterSpacing = 3;
  drawText(cr, "GUIDE", tab, b.sourceX + 28, b.sourceY + 2, 150, 24, Align::Centre);
  // Drawn at 1920 wide and shown smaller in a small window: large, a little heavy.
  for (size_t i = 0; i < std::size(TutorialLines); ++i) {
    const Sprite& strip = TutorialLines[i].strip;
    drawText(cr, TutorialWords[i], style(32, 600, palette::White), strip.sourceX + 24,
             strip.sourceY, strip.width - 48, strip.height, Align::Centre);
  }
  return savePicture(p, assetFilePath(dir, Asset::TutorialSheet));
}

// The radius is half the pill's height, which makes its ends half circles. Dividing by 2.0 keeps
// the half pixel of an odd height: 61 gives 45 / 2.0 = 22.5.
void drawLabel(cairo_t* cr, const Sprite& piece, const LabelWords& words) {
  Rgba tones[] = {rgb(64, 116, 196), palette::Alert, palette::LineDark};
  const int x = piece.sourceX, y = piece.sourceY, w = piece.width, h = piece.height;
  roundedRect(cr, x + 4, y + 8, w - 8, h - 16, (h - 16) / 2.0);
  setColour(cr, tones[words.tone]);
  cairo_fill(cr);
  drawText(cr, words.text, style(26, 700, palette::White), x + 12, y + 8, w - 24, h - 16,
           Align::Centre);
}

// The card stands as far from the screen's bottom edge as from its top, level with the banner.
constexpr int ScoreCardMargin = 50;

void drawScorePanel(cairo_t* cr) {
  const Sprite& panel = ScorePanel;
  const int x = panel.sourceX, w = panel.width;
  // The rows are placed on the screen; the panel lands with its corner at (panel.x, panel.y).
  auto sheetY = [&](int screenY) { return screenY - panel.y + panel.sourceY; };
  // The card runs from 50 to 1030 on the screen, 980 pixels high, before sheetY shifts both ends
  // onto the sheet.
  double top = sheetY(ScoreCardMargin), bottom = sheetY(1080 - ScoreCardMargin);
  // The card's shadow must not reach the banner above it on the sheet.
  cairo_save(cr);
  cairo_rectangle(cr, x, panel.sourceY, w, panel.height);
  cairo_clip(cr);
  softShadow(cr, x + 10, top, w - 20, bottom - top, 24, 10, 0.5);
  // A cairo clip can only be narrowed, so without this restore the labels and prompts drawn later
  // would be cut to the panel's rectangle.
  cairo_restore(cr);
  roundedRect(cr, x + 10, top, w - 20, bottom - top, 24);
  verticalGradient(cr, top, bottom, palette::Paper, rgb(226, 232, 240));
  cairo_fill(cr);
  roundedRect(cr, x + 10, top, w - 20, 16, 8);
  setColour(cr, palette::Line);
  cairo_fill(cr);
  // This is a distance from the panel's left edge. Like the fixed x values of the captions and
  // dividers, it is used as a sheet x without sourceX, which fits a panel standing at the sheet's
  // left side.
  double numbersEnd = NumbersEndX - panel.x;
  for (size_t i = 0; i < std::size(ResultTextRows); ++i) {
    const ResultTextRow& row = ResultTextRows[i];
    const RowCaption& words = RowCaptions[i];
    double y = sheetY(row.y);
    bool sub = row.grey;
    double h = row.size;
    if (!sub) {
      // Offsets are shares of the row's size, so the words keep their place beside a number of any
      // height. At size 160 the caption is set at 64, in a box from 19.2 to 99.2 + 19.2 = 118.4
      // below the row's top.
      drawText(cr, words.caption, style(row.size >= 160 ? 64 : 44, 700, palette::Ink), 44,
               y + h * 0.12, 380, h * 0.62, Align::Left);
      if (words.detail[0])
        drawText(cr, words.detail, style(22, 400, rgb(96, 108, 126)), 46, y + h * 0.7, 420, 30,
                 Align::Left);
    } else {
      drawText(cr, words.detail, style(24, 400, rgb(96, 108, 126)), 46, y + 10, 320, h * 0.8,
               Align::Left);
    }
    Rgba unitColour = sub ? rgb(97, 97, 97) : rgb(120, 130, 146);
    // The unit's box starts part way down the row and ends at 0.8 of its size on grey rows, 0.95
    // on the others, so it sits beside the number's lower part.
    drawText(cr, words.unit, style(sub ? 40 : 34, 700, unitColour), numbersEnd + 12,
             y + h * (sub ? 0.3 : 0.45), 160, h * 0.5, Align::Left);
  }
  // Dividers between the score groups, a heavier one above the total.
  for (int screenY : {300, 540, 672}) {
    // The dividers' heights are screen positions like row.y and are not derived from the rows, so
    // moving a row means moving these too.
    cairo_rectangle(cr, 40, sheetY(screenY), w - 80, 2);
    setColour(cr, rgb(190, 198, 210));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 40, sheetY(820), w - 80, 5);
  setColour(cr, palette::Navy);
  cairo_fill(cr);
}

// The arrow is centred across its sprite but has a fixed size. With its outline it needs 96 pixels
// of width, 2 * (46 + 2), and reaches 88 below the sprite's top.
void drawArrow(cairo_t* cr) {
  const Sprite& a = ResultArrow;
  double cx = a.sourceX + a.width / 2.0;
  double top = a.sourceY;
  cairo_move_to(cr, cx - 20, top + 6);
  cairo_line_to(cr, cx + 20, top + 6);
  cairo_line_to(cr, cx + 20, top + 42);
  cairo_line_to(cr, cx + 46, top + 42);
  cairo_line_to(cr, cx, top + 86);
  cairo_line_to(cr, cx - 46, top + 42);
  cairo_line_to(cr, cx - 20, top + 42);
  cairo_close_path(cr);
  // Round joins keep the outline within 2 pixels of the path, where mitred ones would stick out
  // further at the points. The setting stays on cr for later strokes.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColour(cr, palette::Line);
  cairo_fill_preserve(cr);
  setColour(cr, palette::White);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

void drawPrompt(cairo_t* cr, const Sprite& piece, const std::vector<HintItem>& items) {
  const int x = piece.sourceX, y = piece.sourceY, w = piece.width, h = piece.height;
  roundedRect(cr, x, y, w, h, h / 2.0);
  setColour(cr, withAlpha(palette::NavyDeep, 0.75));
  cairo_fill(cr);
  drawHintLine(cr, items, x + 18, y, w - 36, h, Align::Left);
}

bool writeResultMap(const std::string& dir) {
  Picture p = makePicture(Asset::ResultSheet.width, Asset::ResultSheet.height);
  cairo_t* cr = p.cr;
  drawBanner(cr, ResultBanner.sourceX, ResultBanner.sourceY, "Result");
  drawArrow(cr);
  drawScorePanel(cr);
  for (size_t i = 0; i < std::size(PositionLabels); ++i)
    drawLabel(cr, PositionLabels[i], PositionLabelWords[i]);
  for (size_t i = 0; i < std::size(TimeLabels); ++i)
    drawLabel(cr, TimeLabels[i], TimeLabelWords[i]);
  // Both versions of the prompt are painted because the words are fixed in the picture. Their
  // order has to match ResultPrompts: the Space key first, PadSouth second.
  drawPrompt(
      cr, ResultPrompts[0],
      {{HintKind::Words, "Press"}, {HintKind::Key, "Space"}, {HintKind::Words, "to continue"}});
  drawPrompt(
      cr, ResultPrompts[1],
      {{HintKind::Words, "Press"}, {HintKind::PadSouth, ""}, {HintKind::Words, "to continue"}});
  return savePicture(p, assetFilePath(dir, Asset::ResultSheet));
}

}  // namespace

// Evaluation runs left to right and stops at the first false, so later pictures are not attempted.
// Nothing here removes those already saved, and the result does not tell which one failed.
bool writeStationAndResultPictures(const std::string& assetsDir) {
  return writeStationBoard(assetsDir, Asset::StationBoard1, 1) &&
         writeStationBoard(assetsDir, Asset::StationBoard2, 2) &&
         writeStationBoard(assetsDir, Asset::StationBoard3, 3) && writeTutorialMap(assetsDir) &&
         writeResultMap(assetsDir);
}
