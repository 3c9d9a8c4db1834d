#include <cmath>
#include <string>

#include "assetgen.h"
#include "drawing.h"
#include "model_writer.h"

namespace {

// Cross-section of the elevated track, in the slice's own metres. The slice stands at the
// track height, so the ground is 8 m below its origin; the eye of the driver (1.6 above the
// origin) is then about 2.5 m above the rails.
constexpr double GroundY = -8.0;
constexpr double DeckTopY = -1.3;
constexpr double DeckHalfWidth = 1.75;  // two tracks 3.5 m apart meet without overlap
constexpr double BallastTopY = -1.08;
constexpr double BallastHalfTop = 1.25;
constexpr double BallastHalfFoot = 1.55;
constexpr double SleeperTopY = -1.02;
constexpr double RailTopY = -0.9;
constexpr double RailCentre = 0.5335 + 0.0325;  // 1.067 m between the rails' inner faces
constexpr double RailHalfWidth = 0.0325;
constexpr double ParapetTopY = 0.1;
constexpr double ParapetThickness = 0.2;

// The overhead line runs above the track's centre at the same height in every slice, so it is
// continuous wherever track is laid; the masts only hold it up.
constexpr double ContactWireY = RailTopY + 5.0;
constexpr double MessengerWireY = 4.95;
constexpr double WireHalfWidth = 0.015;
// The sheet seen from below is wider than the wire and fades out across it, so that the wire's
// edges are soft on the screen instead of stair-stepped, and a far wire thinner than a pixel
// shows as a faint line, not as dashes.
constexpr double WireSheetHalfWidth = 0.04;
constexpr double WireSpread = 0.016;  // how far from the centre the wire's shade falls to a third
constexpr int WirePictureWidth = 32;
constexpr Rgba WireColour = rgb(60, 52, 44);

constexpr double PlatformAboveRail = 1.1;
constexpr double PlatformDeckY = RailTopY + PlatformAboveRail;
constexpr double PlatformEdgeFromTrack = 1.6;
// On a curve neighbouring slices turn against each other by up to 0.007 rad about points up to
// 5 m from their outer edge, which opens a gap of about 3.5 cm; each slice reaches this far into
// the next one to close it. The overlap repeats the next slice's first texels, so it does not
// flicker.
constexpr double PlatformOverlap = 0.05;
constexpr double PlatformEnd = 1.0 + PlatformOverlap;

// One row per platform model: where its track lies and how it is dressed.
struct PlatformKind {
  const char* file;
  double trackOffset;  // the track's centre on the model's +x side
  double width;
  bool canopy;
};
constexpr PlatformKind PlatformKinds[] = {
    {"Platform_01", 4.65, 6.0, true},       {"Platform_02_High", 3.25, 5.0, true},
    {"Platform_02_Low", 3.25, 5.0, false},  {"Platform_03_High", 2.275, 5.5, true},
    {"Platform_03_Low", 2.275, 5.5, false},
};

enum WallSides { NoWall = 0, WallLeft = 1, WallRight = 2 };
struct TrackKind {
  const char* file;
  int walls;
};
constexpr TrackKind TrackKinds[] = {
    {"Rail", NoWall},
    {"Rail_WallL", WallLeft},
    {"Rail_WallR", WallRight},
    {"Rail_WallLR", WallLeft | WallRight},
};

ModelMaterial colour(const char* name, Rgba c, const char* texture = "") {
  ModelMaterial m;
  m.name = name;
  m.r = c.r;
  m.g = c.g;
  m.b = c.b;
  m.a = c.a;
  m.texture = texture;
  return m;
}

ModelMaterial glowing(const char* name, Rgba c) {
  ModelMaterial m = colour(name, c);
  m.emissive = 1.0;
  return m;
}

// A horizontal strip of the slice from x0 to x1 at height y, reaching from z 0 to end.
void addFloorStrip(Model& model, int material, double x0, double x1, double y, double tileU = 0,
                   double end = 1) {
  double u = tileU > 0 ? std::fabs(x1 - x0) / tileU : 1;
  addQuad(model, material, {x0, y, 0}, {x1, y, 0}, {x1, y, end}, {x0, y, end}, {0, 1, 0}, {0, 1},
          {u, 1}, {u, 1 - end}, {0, 1 - end});
}

// The same strip facing down, to be seen from below.
void addCeilingStrip(Model& model, int material, double x0, double x1, double y, double end) {
  addQuad(model, material, {x0, y, 0}, {x1, y, 0}, {x1, y, end}, {x0, y, end}, {0, -1, 0});
}

// A vertical strip of the slice at x from y0 to y1 facing along side (-1 or +1).
void addWallStrip(Model& model, int material, double x, double y0, double y1, double side,
                  double tileV = 0, double end = 1) {
  double v = tileV > 0 ? (y1 - y0) / tileV : 1;
  addQuad(model, material, {x, y0, 0}, {x, y0, end}, {x, y1, end}, {x, y1, 0}, {side, 0, 0}, {0, v},
          {end, v}, {end, 0}, {0, 0});
}

// A wire seen from below and from the side: a flat strip and an upright one, crossed, the wire's
// picture running across each.
void addWireRun(Model& model, int material, double y) {
  addFloorStrip(model, material, -WireSheetHalfWidth, WireSheetHalfWidth, y - WireHalfWidth);
  addQuad(model, material, {0, y - WireHalfWidth, 0}, {0, y - WireHalfWidth, 1},
          {0, y + WireHalfWidth, 1}, {0, y + WireHalfWidth, 0}, {1, 0, 0}, {0, 0}, {0, 1}, {1, 1},
          {1, 0});
}

void addOverheadWire(Model& model) {
  ModelMaterial wireColour = colour("wire", WireColour, "Texture/wire.png");
  wireColour.bothSides = true;  // two crossed sheets, seen from below and from either side
  int wire = addMaterial(model, wireColour);
  addWireRun(model, wire, ContactWireY);
  addWireRun(model, wire, MessengerWireY);
}

Model trackSlice(int walls) {
  Model model;
  int concrete = addMaterial(model, colour("concrete", rgb(222, 222, 218), "Texture/concrete.png"));
  int cornice = addMaterial(model, colour("cornice", rgb(150, 154, 160)));
  int ballast = addMaterial(model, colour("ballast", rgb(255, 255, 255), "Texture/ballast.png"));
  int sleeper = addMaterial(model, colour("sleeper", rgb(176, 172, 164)));
  ModelMaterial steel = colour("rail", rgb(150, 146, 140));
  steel.specular = 0.6;
  steel.power = 30;
  int rail = addMaterial(model, steel);
  int stripe = addMaterial(model, colour("line", palette::Line));

  for (double side : {-1.0, 1.0}) {
    bool wall = walls & (side < 0 ? WallLeft : WallRight);
    double x = side * DeckHalfWidth;
    double top = wall ? ParapetTopY : DeckTopY;
    addWallStrip(model, concrete, x, GroundY, DeckTopY - 0.5, side, 2.0);
    addWallStrip(model, cornice, x, DeckTopY - 0.5, DeckTopY, side);
    if (wall) {
      double inner = x - side * ParapetThickness;
      addWallStrip(model, concrete, x, DeckTopY, top, side);
      addFloorStrip(model, cornice, std::min(x, inner), std::max(x, inner), top);
      addWallStrip(model, concrete, inner, DeckTopY, top - 0.3, -side);
      addWallStrip(model, stripe, inner, top - 0.3, top - 0.18, -side);
      addWallStrip(model, concrete, inner, top - 0.18, top, -side);
      addFloorStrip(model, concrete, side * BallastHalfFoot, inner, DeckTopY);
    } else {
      addFloorStrip(model, concrete, side * BallastHalfFoot, x, DeckTopY);
    }
    // Ballast shoulder.
    addQuad(model, ballast, {side * BallastHalfTop, BallastTopY, 0},
            {side * BallastHalfFoot, DeckTopY, 0}, {side * BallastHalfFoot, DeckTopY, 1},
            {side * BallastHalfTop, BallastTopY, 1}, {side * 0.7, 1, 0}, {0, 0.3}, {0.15, 0.3},
            {0.15, 0}, {0, 0});
  }
  addQuad(model, ballast, {-BallastHalfTop, BallastTopY, 0}, {BallastHalfTop, BallastTopY, 0},
          {BallastHalfTop, BallastTopY, 1}, {-BallastHalfTop, BallastTopY, 1}, {0, 1, 0}, {0, 1},
          {1.25, 1}, {1.25, 0}, {0, 0});
  for (double z : {0.13, 0.63})
    addBox(model, sleeper, {-1.0, BallastTopY, z}, {1.0, SleeperTopY, z + 0.24}, "-y");
  for (double side : {-1.0, 1.0}) {
    double c = side * RailCentre;
    addBox(model, rail, {c - RailHalfWidth, SleeperTopY, 0}, {c + RailHalfWidth, RailTopY, 1},
           "-y-z+z");
  }
  addOverheadWire(model);
  return model;
}

Model pole() {
  Model model;
  ModelMaterial steelGrey = colour("mast", rgb(120, 128, 138));
  steelGrey.specular = 0.3;
  int mast = addMaterial(model, steelGrey);
  int wire = addMaterial(model, colour("wire", rgb(60, 52, 44)));
  int insulator = addMaterial(model, colour("insulator", rgb(150, 90, 60)));
  double mx = -DeckHalfWidth - 0.32;
  addBox(model, mast, {mx - 0.12, DeckTopY - 1.2, 0.42}, {mx + 0.12, 5.6, 0.58}, "-y");
  addBox(model, mast, {mx + 0.12, DeckTopY - 1.0, 0.44}, {-DeckHalfWidth, DeckTopY - 0.6, 0.56},
         "-y");
  addBox(model, mast, {mx - 0.12, 5.1, 0.45}, {0.45, 5.25, 0.55}, "");
  addBox(model, mast, {mx + 0.12, 4.35, 0.47}, {-0.2, 4.43, 0.53}, "");
  addBox(model, insulator, {-0.62, 4.95, 0.44}, {-0.52, 5.1, 0.56}, "");
  // The hanger from the arm to the messenger and the steady arm that holds the contact wire.
  addBox(model, wire, {-0.01, MessengerWireY, 0.49}, {0.01, 5.1, 0.51}, "");
  addBox(model, wire, {-0.2, ContactWireY - 0.02, 0.48}, {0.0, ContactWireY + 0.02, 0.52}, "");
  addBox(model, wire, {-0.22, ContactWireY, 0.48}, {-0.18, 4.35, 0.52}, "-y+y");
  return model;
}

// A platform is a run of identical slices, so nothing in a slice may stand at one place along
// it: posts, columns or benches repeated every metre read as a fence. Everything here runs the
// whole length instead, and the canopy hangs from the back screen.
Model platformSlice(const PlatformKind& kind) {
  Model model;
  // A platform's slices are open at both ends, so its walls and roof show their insides at the
  // first slice, as a solid end would.
  auto shell = [](ModelMaterial material) {
    material.bothSides = true;
    return material;
  };
  int concrete =
      addMaterial(model, shell(colour("concrete", rgb(214, 212, 206), "Texture/concrete.png")));
  int paving = addMaterial(model, colour("paving", rgb(178, 180, 184)));
  int coping = addMaterial(model, colour("coping", rgb(226, 226, 222)));
  int whiteLine = addMaterial(model, colour("edge line", rgb(250, 250, 250)));
  int tactile = addMaterial(model, colour("tactile", rgb(242, 196, 40)));
  int facing = addMaterial(model, shell(colour("edge face", rgb(110, 114, 122))));
  int line = addMaterial(model, shell(colour("line", palette::Line)));
  // Upright faces of the screen turn away from the light on one of the two platforms of a
  // station, so they carry some light of their own.
  ModelMaterial panelColour = colour("screen", rgb(120, 132, 150));
  panelColour.emissive = 0.25;
  int panel = addMaterial(model, shell(panelColour));
  ModelMaterial glassColour = colour("screen glass", rgb(196, 212, 222));
  glassColour.emissive = 0.3;
  int glass = addMaterial(model, glassColour);
  int navy = addMaterial(model, shell(colour("canopy", palette::Navy)));
  // The underside is lit by the station's own lamps, not by the sky, so it never falls into
  // the flat dark of a face turned away from the sun.
  ModelMaterial ceilingColour = colour("canopy ceiling", rgb(206, 210, 216));
  ceilingColour.ambient = 1.0;
  ceilingColour.emissive = 0.22;
  int ceiling = addMaterial(model, ceilingColour);
  int lamp = addMaterial(model, glowing("lamp", rgb(255, 250, 232)));

  double edge = kind.trackOffset - PlatformEdgeFromTrack;
  double back = edge - kind.width;
  double y = PlatformDeckY;
  const double end = PlatformEnd;
  // Deck top from the edge inward: coping, white line, paving, tactile strip, paving.
  addFloorStrip(model, coping, edge - 0.25, edge, y, 0, end);
  addFloorStrip(model, whiteLine, edge - 0.36, edge - 0.25, y, 0, end);
  addFloorStrip(model, paving, edge - 0.8, edge - 0.36, y, 0, end);
  addFloorStrip(model, tactile, edge - 1.1, edge - 0.8, y, 0, end);
  addFloorStrip(model, paving, back, edge - 1.1, y, 2.0, end);
  addWallStrip(model, facing, edge, DeckTopY, y, 1, 0, end);
  addWallStrip(model, concrete, edge, GroundY, DeckTopY, 1, 2.0, end);
  addWallStrip(model, concrete, back, GroundY, y, -1, 2.0, end);

  // Back screen: a solid lower band, a stripe of the line's colour, frosted glass above.
  double screenTop = kind.canopy ? y + 3.1 : y + 1.6;
  double front = back + 0.15;
  addWallStrip(model, panel, front, y, y + 1.0, 1, 0, end);
  addWallStrip(model, line, front, y + 1.0, y + 1.15, 1, 0, end);
  addWallStrip(model, glass, front, y + 1.15, screenTop, 1, 0, end);
  addWallStrip(model, panel, back, y, screenTop, -1, 0, end);
  if (!kind.canopy) {
    addFloorStrip(model, navy, back, front, screenTop, 0, end);
    return model;
  }
  double roofY = screenTop;
  double roofEdge = edge - 0.2;
  addCeilingStrip(model, ceiling, back - 0.1, roofEdge, roofY, end);
  addFloorStrip(model, navy, back - 0.1, roofEdge, roofY + 0.25, 0, end);
  addWallStrip(model, line, roofEdge, roofY - 0.1, roofY + 0.25, 1, 0, end);
  addWallStrip(model, navy, back - 0.1, roofY, roofY + 0.25, -1, 0, end);
  // Two unbroken lamp strips, one over the platform's edge and one over the middle.
  for (double lampX : {edge - 1.5, (back + edge) / 2 - 0.4}) {
    addCeilingStrip(model, lamp, lampX - 0.08, lampX + 0.08, roofY - 0.05, end);
    addWallStrip(model, lamp, lampX + 0.08, roofY - 0.05, roofY, 1, 0, end);
    addWallStrip(model, lamp, lampX - 0.08, roofY - 0.05, roofY, -1, 0, end);
  }
  return model;
}

Model stopMarker() {
  Model model;
  int post = addMaterial(model, colour("post", rgb(230, 232, 236)));
  int frame = addMaterial(model, colour("frame", palette::Navy));
  ModelMaterial face = colour("sign", rgb(255, 255, 255), "Texture/stop.png");
  face.emissive = 0.4;
  int sign = addMaterial(model, face);
  double base = PlatformDeckY;
  addBox(model, post, {-0.05, base, -0.05}, {0.05, base + 1.8, 0.05}, "-y");
  addBox(model, frame, {-0.36, base + 1.75, 0.0}, {0.36, base + 2.5, 0.06});
  addQuad(model, sign, {-0.34, base + 1.77, -0.001}, {0.34, base + 1.77, -0.001},
          {0.34, base + 2.48, -0.001}, {-0.34, base + 2.48, -0.001}, {0, 0, -1}, {0, 1}, {1, 1},
          {1, 0}, {0, 0});
  return model;
}

bool writeTextures(const std::string& dir) {
  // Ballast: scattered grey stones with rust from the rails.
  Picture b = makePicture(128, 128, true);
  setColour(b.cr, rgb(112, 106, 100));
  cairo_paint(b.cr);
  Noise stones(3);
  for (int i = 0; i < 700; ++i) {
    double x = stones.next() * 128, y = stones.next() * 128, r = 1.5 + stones.next() * 3;
    double shade = 0.35 + stones.next() * 0.4;
    double rust = stones.next() * 0.08;
    for (double dx : {-128.0, 0.0, 128.0})
      for (double dy : {-128.0, 0.0, 128.0}) {
        cairo_arc(b.cr, x + dx, y + dy, r, 0, 2 * M_PI);
        cairo_set_source_rgb(b.cr, shade + rust, shade, shade - rust);
        cairo_fill(b.cr);
      }
  }
  // Concrete: pale panels with faint seams and weathering.
  Picture c = makePicture(128, 128, true);
  setColour(c.cr, rgb(214, 214, 210));
  cairo_paint(c.cr);
  Noise speckle(9);
  for (int i = 0; i < 500; ++i) {
    cairo_rectangle(c.cr, speckle.next() * 128, speckle.next() * 128, 2, 2);
    setColour(c.cr, rgb(160, 160, 156, 0.25));
    cairo_fill(c.cr);
  }
  cairo_rectangle(c.cr, 0, 0, 128, 2);
  cairo_rectangle(c.cr, 0, 0, 2, 128);
  setColour(c.cr, rgb(150, 150, 146));
  cairo_fill(c.cr);
  cairo_rectangle(c.cr, 0, 100, 128, 28);
  verticalGradient(c.cr, 100, 128, rgb(120, 118, 110, 0), rgb(120, 118, 110, 0.3));
  cairo_fill(c.cr);
  // Stop marker face.
  Picture s = makePicture(128, 128, true);
  setColour(s.cr, rgb(255, 255, 255));
  cairo_paint(s.cr);
  roundedRect(s.cr, 6, 6, 116, 116, 10);
  setColour(s.cr, rgb(250, 204, 40));
  cairo_fill(s.cr);
  TextStyle word;
  word.size = 40;
  word.weight = 900;
  word.colour = palette::Ink;
  drawText(s.cr, "STOP", word, 8, 14, 112, 50, Align::Centre);
  cairo_move_to(s.cr, 40, 72);
  cairo_line_to(s.cr, 88, 72);
  cairo_line_to(s.cr, 64, 110);
  cairo_close_path(s.cr);
  setColour(s.cr, palette::Ink);
  cairo_fill(s.cr);
  return savePicture(b, dir + "/Model/Texture/ballast.png") &&
         savePicture(c, dir + "/Model/Texture/concrete.png") &&
         savePicture(s, dir + "/Model/Texture/stop.png");
}

// The wire across its sheet: its colour, opaque at the centre and fading out to either edge. The
// picture is the same all along the wire.
bool writeWirePicture(const std::string& dir) {
  Picture w = makePicture(WirePictureWidth, 4);
  for (int column = 0; column < WirePictureWidth; ++column) {
    double across = ((column + 0.5) / WirePictureWidth * 2 - 1) * WireSheetHalfWidth;
    Rgba shade = WireColour;
    // Flat across the wire itself and falling off quickly beside it.
    shade.a = std::exp(-std::pow(across / WireSpread, 4));
    cairo_rectangle(w.cr, column, 0, 1, 4);
    setColour(w.cr, shade);
    cairo_fill(w.cr);
  }
  return savePicture(w, dir + "/Model/Texture/wire.png");
}

}  // namespace

bool writeTrackModels(const std::string& assetsDir) {
  std::string dir = assetsDir + "/Model/";
  for (const TrackKind& kind : TrackKinds)
    if (!saveModel(trackSlice(kind.walls), dir + kind.file + ".mqo")) return false;
  for (const PlatformKind& kind : PlatformKinds)
    if (!saveModel(platformSlice(kind), dir + kind.file + ".mqo")) return false;
  return saveModel(pole(), dir + "Pole.mqo") && saveModel(stopMarker(), dir + "Stop.mqo") &&
         writeTextures(assetsDir) && writeWirePicture(assetsDir);
}
