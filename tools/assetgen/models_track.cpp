#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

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
  AssetFile file;
  double trackOffset;  // the track's centre on the model's +x side
  double width;
  bool canopy;
};
constexpr PlatformKind PlatformKinds[] = {
    {Asset::Platform1, 4.65, 6.0, true},      {Asset::Platform2High, 3.25, 5.0, true},
    {Asset::Platform2Low, 3.25, 5.0, false},  {Asset::Platform3High, 2.275, 5.5, true},
    {Asset::Platform3Low, 2.275, 5.5, false},
};

enum WallSides { NoWall = 0, WallLeft = 1, WallRight = 2 };
struct TrackKind {
  AssetFile file;
  int walls;
};
constexpr TrackKind TrackKinds[] = {
    {Asset::Rail, NoWall},
    {Asset::RailWallLeft, WallLeft},
    {Asset::RailWallRight, WallRight},
    {Asset::RailWallBoth, WallLeft | WallRight},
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

// A horizontal strip of the slice from x0 to x1 at height y, facing up.
void addFloorStrip(Model& model, int material, double x0, double x1, double y) {
  addQuad(model, material, {x0, y, 0}, {x1, y, 0}, {x1, y, 1}, {x0, y, 1}, {0, 1, 0});
}

// A vertical strip of the slice at x from y0 to y1 facing along side (-1 or +1).
void addWallStrip(Model& model, int material, double x, double y0, double y1, double side,
                  double tileV = 0) {
  double v = tileV > 0 ? (y1 - y0) / tileV : 1;
  addQuad(model, material, {x, y0, 0}, {x, y0, 1}, {x, y1, 1}, {x, y1, 0}, {side, 0, 0}, {0, v},
          {1, v}, {1, 0}, {0, 0});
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

// Every face of a platform runs the slice's whole length, so one picture dresses them all: its
// rows run along the track, one metre from top to bottom, and each band of columns holds the
// cross-section of one kind of surface. A slice is then a single draw.
constexpr const char* PlatformTexture = "Texture/platform.png";
constexpr int PlatformTextureWidth = 2048;
// One metre along the track. Few rows keep the picture's finer copies in use where the deck is
// seen at a glancing angle, so that its strips stay sharp across.
constexpr int PlatformTextureHeight = 128;

// A band of the platform picture: its first column, its width in columns, and how many metres
// across the surface those columns cover.
struct PlatformBand {
  int x;
  int width;
  double metres;
};
// The deck's outer 1.1 m from the platform's edge inward: coping, white line, a paving strip and
// the tactile strip.
constexpr PlatformBand EdgeBand = {0, 288, 1.1};
// Paving slabs from the tactile strip to the back, the widest platform's worth.
constexpr PlatformBand PavingBand = {304, 416, 5.0};
// The upright face under the coping, from the deck down to the track's deck.
constexpr PlatformBand EdgeFaceBand = {736, 160, 1.5};
// The concrete walls down to the ground, from deck height.
constexpr PlatformBand ShellBand = {912, 192, 8.2};
// The back screen from the deck up: kick plate, panels, the line's stripe, frosted glass.
constexpr PlatformBand ScreenBand = {1120, 320, 3.1};
// The canopy's underside from its front edge back.
constexpr PlatformBand CeilingBand = {1456, 448, 6.0};
// The canopy's fascia from its top down.
constexpr PlatformBand FasciaBand = {1920, 80, 0.45};
// Plain colours for faces that carry no pattern.
constexpr PlatformBand RoofBand = {2008, 16, 1};
constexpr PlatformBand LampBand = {2032, 16, 1};

constexpr double CopingWidth = 0.25;
constexpr double WhiteLineWidth = 0.11;
constexpr double TactileFromEdge = 0.8;
constexpr double EdgeBandWidth = 1.1;
constexpr double ScreenPanelTop = 1.0;
constexpr double ScreenStripeTop = 1.15;
constexpr double FasciaDepth = 0.45;
constexpr double FasciaDrop = 0.2;  // how far the fascia reaches below the ceiling
constexpr double FasciaThickness = 0.1;
// The screen's steel posts stand at every slice's start and carry the canopy's beams; slices
// repeat every metre, which is a screen's usual glazing module.
constexpr double PostWidth = 0.1;

// The picture's u for a place across a band, in metres from the band's start.
double bandU(const PlatformBand& band, double across) {
  return (band.x + across / band.metres * band.width) / PlatformTextureWidth;
}

// A face of the slice between two points of its cross-section (at z 0), run along the track to
// end, dressed with the band from across0 to across1 metres.
void addSection(Model& model, int material, Vec from, Vec to, Vec outward, const PlatformBand& band,
                double across0, double across1, double end) {
  double u0 = bandU(band, across0), u1 = bandU(band, across1);
  Vec along = {0, 0, end};
  addQuad(model, material, from, to, to + along, from + along, outward, {u0, 0}, {u1, 0}, {u1, end},
          {u0, end});
}

// A face in one plain colour of the picture.
void addPlainSection(Model& model, int material, Vec from, Vec to, Vec outward,
                     const PlatformBand& band, double end) {
  double middle = band.metres / 2;
  addSection(model, material, from, to, outward, band, middle, middle, end);
}

// A platform is a run of identical slices, so nothing in a slice may stand at one place along
// it: posts, columns or benches repeated every metre read as a fence. Everything here runs the
// whole length instead; the canopy is carried by the back screen, whose posts are drawn into its
// picture.
Model platformSlice(const PlatformKind& kind) {
  Model model;
  // A platform's slices are open at both ends, so its walls and roof show their insides at the
  // first slice, as a solid end would.
  auto shell = [](ModelMaterial material) {
    material.bothSides = true;
    return material;
  };
  // Each material's colour is its part of the picture on average, what is shown should the
  // picture be missing.
  int deck = addMaterial(model, colour("deck", rgb(190, 190, 188), PlatformTexture));
  int walls = addMaterial(model, shell(colour("walls", rgb(176, 178, 180), PlatformTexture)));
  // Upright faces of the screen turn away from the light on one of the two platforms of a
  // station, so they carry some light of their own.
  ModelMaterial screenColour = colour("screen", rgb(176, 190, 204), PlatformTexture);
  screenColour.emissive = 0.28;
  int screen = addMaterial(model, shell(screenColour));
  int canopy = addMaterial(model, shell(colour("canopy", rgb(52, 62, 78), PlatformTexture)));
  // The fascia faces the track, away from the sun on one of the two platforms, so it keeps the
  // line's colour with some light of its own.
  ModelMaterial fasciaColour = colour("fascia", rgb(34, 160, 150), PlatformTexture);
  fasciaColour.emissive = 0.25;
  int fascia = addMaterial(model, shell(fasciaColour));
  // The underside is lit by the station's own lamps, not by the sky, so it never falls into
  // the flat dark of a face turned away from the sun; held below full light, so that its panels
  // still show and the lamp strips stand out against it.
  ModelMaterial ceilingColour = colour("canopy ceiling", rgb(214, 216, 218), PlatformTexture);
  ceilingColour.ambient = 0.75;
  ceilingColour.emissive = 0.1;
  int ceiling = addMaterial(model, ceilingColour);
  ModelMaterial lampColour = colour("lamp", rgb(255, 250, 232), PlatformTexture);
  lampColour.emissive = 1.0;
  int lamp = addMaterial(model, lampColour);

  double edge = kind.trackOffset - PlatformEdgeFromTrack;
  double back = edge - kind.width;
  double y = PlatformDeckY;
  const double end = PlatformEnd;
  const Vec up = {0, 1, 0}, down = {0, -1, 0}, trackward = {1, 0, 0}, away = {-1, 0, 0};
  auto at = [](double x, double height) { return Vec{x, height, 0}; };

  // Deck: the edge band, then paving to the back.
  double bandInner = edge - EdgeBandWidth;
  addSection(model, deck, at(edge, y), at(bandInner, y), up, EdgeBand, 0, EdgeBandWidth, end);
  addSection(model, deck, at(bandInner, y), at(back, y), up, PavingBand, 0, bandInner - back, end);
  // The edge's face under the coping, the walls down to the ground on either side.
  addSection(model, walls, at(edge, y), at(edge, DeckTopY), trackward, EdgeFaceBand, 0,
             y - DeckTopY, end);
  addSection(model, walls, at(edge, DeckTopY), at(edge, GroundY), trackward, ShellBand,
             y - DeckTopY, y - GroundY, end);
  addSection(model, walls, at(back, y), at(back, GroundY), away, ShellBand, 0, y - GroundY, end);

  // Back screen, seen from the platform and from behind.
  double screenTop = kind.canopy ? y + 3.1 : y + 1.6;
  double front = back + 0.15;
  addSection(model, screen, at(front, y), at(front, screenTop), trackward, ScreenBand, 0,
             screenTop - y, end);
  addSection(model, walls, at(back, y), at(back, screenTop), away, ScreenBand, 0, screenTop - y,
             end);
  if (!kind.canopy) {
    addPlainSection(model, canopy, at(back, screenTop), at(front, screenTop), up, RoofBand, end);
    return model;
  }

  // Canopy: a roof reaching from behind the screen to over the platform's edge, a fascia of the
  // line's colour along its front, lamp strips in its underside.
  double roofY = screenTop;
  double roofTop = roofY + FasciaDepth - FasciaDrop;
  double roofEdge = edge - 0.2;
  double fasciaInner = roofEdge - FasciaThickness;
  double fasciaBottom = roofY - FasciaDrop;
  addPlainSection(model, canopy, at(back - 0.1, roofTop), at(roofEdge, roofTop), up, RoofBand, end);
  addPlainSection(model, canopy, at(back - 0.1, roofY), at(back - 0.1, roofTop), away, RoofBand,
                  end);
  addSection(model, fascia, at(roofEdge, roofTop), at(roofEdge, fasciaBottom), trackward,
             FasciaBand, 0, FasciaDepth, end);
  addSection(model, ceiling, at(roofEdge, fasciaBottom), at(fasciaInner, fasciaBottom), down,
             CeilingBand, 0, FasciaThickness, end);
  addSection(model, ceiling, at(fasciaInner, fasciaBottom), at(fasciaInner, roofY), away,
             CeilingBand, 0, FasciaDrop, end);
  addSection(model, ceiling, at(fasciaInner, roofY), at(back - 0.1, roofY), down, CeilingBand,
             FasciaThickness, roofEdge - back + 0.1, end);
  // Two unbroken lamp strips, one over the platform's edge and one over the middle.
  for (double lampX : {edge - 1.5, (back + edge) / 2 - 0.4}) {
    double lampY = roofY - 0.05;
    addPlainSection(model, lamp, at(lampX + 0.08, lampY), at(lampX - 0.08, lampY), down, LampBand,
                    end);
    addPlainSection(model, lamp, at(lampX + 0.08, lampY), at(lampX + 0.08, roofY), trackward,
                    LampBand, end);
    addPlainSection(model, lamp, at(lampX - 0.08, lampY), at(lampX - 0.08, roofY), away, LampBand,
                    end);
  }
  return model;
}

// Draws in one band of the platform picture in metres: across the band, and along the track from
// 0 to 1. The band's paint reaches half a gutter beyond its edges, so that the picture's smaller
// copies do not blend a neighbour's colour into its border.
void beginBand(cairo_t* cr, const PlatformBand& band) {
  constexpr double HalfGutter = 8;
  cairo_save(cr);
  cairo_rectangle(cr, band.x - HalfGutter, 0, band.width + 2 * HalfGutter, PlatformTextureHeight);
  cairo_clip(cr);
  cairo_translate(cr, band.x, 0);
  cairo_scale(cr, band.width / band.metres, PlatformTextureHeight);
}

// A rectangle across from s0 to s1 and along from t0 to t1, drawn again a metre on where it
// crosses the slice's end, since the picture repeats along the track.
void fillAlong(cairo_t* cr, double s0, double s1, double t0, double t1, Rgba c) {
  setColour(cr, c);
  for (double shift : {-1.0, 0.0, 1.0}) cairo_rectangle(cr, s0, t0 + shift, s1 - s0, t1 - t0);
  cairo_fill(cr);
}

// Fine grain of weathered concrete or stone over a stretch of a band, perSquareMetre grains.
void speckle(cairo_t* cr, double s0, double s1, unsigned seed, double perSquareMetre, double size,
             double alpha) {
  Noise grain(seed);
  int count = static_cast<int>(perSquareMetre * (s1 - s0));
  for (int i = 0; i < count; ++i) {
    double s = s0 + grain.next() * (s1 - s0), t = grain.next();
    double light = grain.next();
    Rgba c = light < 0.5 ? rgb(90, 90, 86, alpha) : rgb(250, 250, 246, alpha * 0.7);
    fillAlong(cr, s, s + size, t, t + size, c);
  }
}

// Paving slabs half a metre square, every other row set half a slab along, each a little
// lighter or darker than the next; s0 is where the rows start across.
void paveSlabs(cairo_t* cr, double s0, double s1, Rgba base, unsigned seed) {
  constexpr double Slab = 0.5;
  constexpr double Joint = 0.008;
  Noise tone(seed);
  fillAlong(cr, s0, s1, 0, 1, rgb(128, 128, 124));
  int row = 0;
  for (double s = s0; s < s1; s += Slab, ++row) {
    double shift = (row % 2) * Slab / 2;
    for (double t = shift - Slab; t < 1; t += Slab) {
      double shade = (tone.next() - 0.5) * 0.06;
      Rgba c = {base.r + shade, base.g + shade, base.b + shade * 0.8, 1};
      fillAlong(cr, s + Joint / 2, std::min(s + Slab, s1) - Joint / 2, t + Joint / 2,
                t + Slab - Joint / 2, c);
    }
  }
  speckle(cr, s0, s1, seed + 1, 500, 0.01, 0.18);
}

void paintEdgeBand(cairo_t* cr) {
  beginBand(cr, EdgeBand);
  Rgba paving = rgb(186, 186, 182);
  fillAlong(cr, -0.1, 1.2, 0, 1, paving);
  // Coping stones half a metre long, their rounded nose catching the light.
  fillAlong(cr, -0.1, CopingWidth, 0, 1, rgb(216, 216, 210));
  fillAlong(cr, -0.1, 0.03, 0, 1, rgb(236, 236, 232));
  fillAlong(cr, 0.03, 0.045, 0, 1, rgb(200, 200, 194));
  for (double t : {0.0, 0.5})
    fillAlong(cr, -0.1, CopingWidth, t - 0.004, t + 0.004, rgb(120, 120, 116));
  speckle(cr, 0, CopingWidth, 21, 2000, 0.008, 0.2);
  // The white line, a little worn.
  double lineEnd = CopingWidth + WhiteLineWidth;
  fillAlong(cr, CopingWidth, lineEnd, 0, 1, rgb(246, 246, 242));
  speckle(cr, CopingWidth, lineEnd, 22, 1000, 0.006, 0.15);
  // A strip of plain paving, then the tactile strip of raised studs on yellow tiles.
  paveSlabs(cr, lineEnd, TactileFromEdge, paving, 23);
  fillAlong(cr, TactileFromEdge, EdgeBandWidth + 0.1, 0, 1, rgb(222, 176, 30));
  for (double t = 0; t < 1; t += 0.25)
    fillAlong(cr, TactileFromEdge, EdgeBandWidth, t + 0.004, t + 0.246, rgb(238, 192, 40));
  for (double s = TactileFromEdge + 0.03; s < EdgeBandWidth; s += 0.06)
    for (double t = 0.03125; t < 1; t += 0.0625) {
      const struct {
        double offset, radius;
        Rgba colour;
      } layers[] = {{0.004, 0.018, rgb(168, 124, 14)},
                    {0, 0.016, rgb(250, 206, 64)},
                    {-0.005, 0.007, rgb(255, 232, 140)}};
      for (const auto& layer : layers) {
        cairo_arc(cr, s + layer.offset, t + layer.offset, layer.radius, 0, 2 * M_PI);
        setColour(cr, layer.colour);
        cairo_fill(cr);
      }
    }
  cairo_restore(cr);
}

void paintPaving(cairo_t* cr) {
  beginBand(cr, PavingBand);
  paveSlabs(cr, -0.1, PavingBand.metres + 0.1, rgb(188, 186, 180), 31);
  cairo_restore(cr);
}

void paintEdgeFace(cairo_t* cr) {
  beginBand(cr, EdgeFaceBand);
  fillAlong(cr, -0.1, 1.7, 0, 1, rgb(112, 116, 124));
  // The coping's nose, then the shadow under its lip.
  fillAlong(cr, -0.1, 0.05, 0, 1, rgb(214, 214, 208));
  cairo_rectangle(cr, 0.05, -1, 0.25, 3);
  cairo_pattern_t* shadow = cairo_pattern_create_linear(0.05, 0, 0.3, 0);
  cairo_pattern_add_color_stop_rgb(shadow, 0, 0.24, 0.25, 0.27);
  cairo_pattern_add_color_stop_rgb(shadow, 1, 112 / 255.0, 116 / 255.0, 124 / 255.0);
  cairo_set_source(cr, shadow);
  cairo_fill(cr);
  cairo_pattern_destroy(shadow);
  // Streaks where rain ran down from the deck.
  Noise streaks(41);
  for (int i = 0; i < 40; ++i) {
    double t = streaks.next(), length = 0.3 + streaks.next() * 1.0;
    fillAlong(cr, 0.3, 0.3 + length, t, t + 0.004 + streaks.next() * 0.01, rgb(80, 84, 90, 0.25));
  }
  speckle(cr, 0.3, 1.6, 42, 450, 0.01, 0.2);
  cairo_restore(cr);
}

void paintShell(cairo_t* cr) {
  beginBand(cr, ShellBand);
  fillAlong(cr, -0.1, 8.4, 0, 1, rgb(206, 206, 202));
  // Darker toward the ground, where rain splashes.
  cairo_rectangle(cr, 6.0, -1, 2.4, 3);
  cairo_pattern_t* grime = cairo_pattern_create_linear(6.0, 0, 8.2, 0);
  cairo_pattern_add_color_stop_rgba(grime, 0, 0.42, 0.41, 0.38, 0);
  cairo_pattern_add_color_stop_rgba(grime, 1, 0.42, 0.41, 0.38, 0.4);
  cairo_set_source(cr, grime);
  cairo_fill(cr);
  cairo_pattern_destroy(grime);
  for (double s : {1.5, 3.5, 5.5, 7.5}) fillAlong(cr, s - 0.02, s + 0.02, 0, 1, rgb(150, 150, 146));
  fillAlong(cr, -0.1, 8.4, -0.006, 0.006, rgb(170, 170, 166));
  speckle(cr, 0, 8.2, 51, 110, 0.03, 0.2);
  cairo_restore(cr);
}

void paintScreen(cairo_t* cr) {
  beginBand(cr, ScreenBand);
  fillAlong(cr, -0.1, 0.1, 0, 1, rgb(88, 96, 110));
  fillAlong(cr, 0.1, ScreenPanelTop, 0, 1, rgb(150, 162, 178));
  fillAlong(cr, 0.54, 0.55, 0, 1, rgb(130, 142, 158));
  fillAlong(cr, ScreenPanelTop, ScreenStripeTop, 0, 1, palette::Line);
  // Frosted glass, bluer toward the top, split by a transom.
  cairo_rectangle(cr, ScreenStripeTop, -1, 2.1, 3);
  cairo_pattern_t* glass = cairo_pattern_create_linear(ScreenStripeTop, 0, 3.2, 0);
  cairo_pattern_add_color_stop_rgb(glass, 0, 206 / 255.0, 220 / 255.0, 228 / 255.0);
  cairo_pattern_add_color_stop_rgb(glass, 1, 176 / 255.0, 198 / 255.0, 216 / 255.0);
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);
  fillAlong(cr, 2.2, 2.26, 0, 1, rgb(96, 106, 120));
  // The post that carries the canopy, with a lit edge.
  double half = PostWidth / 2;
  fillAlong(cr, -0.1, 3.2, -half, half, rgb(70, 80, 96));
  fillAlong(cr, -0.1, 3.2, -half, -half + 0.015, rgb(120, 132, 148));
  fillAlong(cr, -0.1, 3.2, half - 0.01, half, rgb(50, 58, 70));
  cairo_restore(cr);
}

void paintCeiling(cairo_t* cr) {
  beginBand(cr, CeilingBand);
  fillAlong(cr, -0.1, 6.1, 0, 1, rgb(224, 226, 228));
  // Linear panels running along the platform.
  for (double s = 0.35; s < 6.1; s += 0.15)
    fillAlong(cr, s - 0.006, s + 0.006, 0, 1, rgb(198, 200, 204));
  // The beam over each post, from the screen to the fascia, in soft shades: a hard line a metre
  // apart flickers on a ceiling seen from afar.
  cairo_rectangle(cr, 0.2, -1, 6.0, 3);
  cairo_pattern_t* beam = cairo_pattern_create_linear(0, -0.5, 0, 0.5);
  for (auto [at, alpha] : {std::pair{0.4, 0.0}, std::pair{0.5, 0.45}, std::pair{0.6, 0.0}})
    cairo_pattern_add_color_stop_rgba(beam, at, 0.62, 0.65, 0.7, alpha);
  cairo_pattern_set_extend(beam, CAIRO_EXTEND_REPEAT);
  cairo_set_source(cr, beam);
  cairo_fill(cr);
  cairo_pattern_destroy(beam);
  cairo_restore(cr);
}

void paintFascia(cairo_t* cr) {
  beginBand(cr, FasciaBand);
  fillAlong(cr, -0.1, 0.035, 0, 1, rgb(232, 236, 238));
  cairo_rectangle(cr, 0.035, -1, 0.365, 3);
  cairo_pattern_t* panel = cairo_pattern_create_linear(0.035, 0, 0.4, 0);
  cairo_pattern_add_color_stop_rgb(panel, 0, 40 / 255.0, 192 / 255.0, 178 / 255.0);
  cairo_pattern_add_color_stop_rgb(panel, 1, palette::LineDark.r, palette::LineDark.g,
                                   palette::LineDark.b);
  cairo_set_source(cr, panel);
  cairo_fill(cr);
  cairo_pattern_destroy(panel);
  fillAlong(cr, 0.31, 0.325, 0, 1, rgb(236, 244, 244));
  fillAlong(cr, 0.4, 0.55, 0, 1, rgb(30, 48, 56));
  cairo_restore(cr);
}

Picture platformPicture() {
  Picture p = makePicture(PlatformTextureWidth, PlatformTextureHeight, true);
  paintEdgeBand(p.cr);
  paintPaving(p.cr);
  paintEdgeFace(p.cr);
  paintShell(p.cr);
  paintScreen(p.cr);
  paintCeiling(p.cr);
  paintFascia(p.cr);
  for (const auto& [band, c] :
       {std::pair{RoofBand, rgb(52, 62, 78)}, std::pair{LampBand, rgb(255, 250, 232)}}) {
    beginBand(p.cr, band);
    fillAlong(p.cr, -0.5, band.metres + 0.5, 0, 1, c);
    cairo_restore(p.cr);
  }
  return p;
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
  Picture platform = platformPicture();
  return savePicture(b, dir + "/Model/Texture/ballast.png") &&
         savePicture(c, dir + "/Model/Texture/concrete.png") &&
         savePicture(s, dir + "/Model/Texture/stop.png") &&
         savePicture(platform, dir + "/Model/" + PlatformTexture);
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
  for (const TrackKind& kind : TrackKinds)
    if (!saveModel(trackSlice(kind.walls), assetFilePath(assetsDir, kind.file))) return false;
  for (const PlatformKind& kind : PlatformKinds)
    if (!saveModel(platformSlice(kind), assetFilePath(assetsDir, kind.file))) return false;
  return saveModel(pole(), assetFilePath(assetsDir, Asset::Pole)) &&
         saveModel(stopMarker(), assetFilePath(assetsDir, Asset::StopMarker)) &&
         writeTextures(assetsDir) && writeWirePicture(assetsDir);
}
