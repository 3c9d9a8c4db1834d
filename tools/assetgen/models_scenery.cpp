#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "assetgen.h"
#include "drawing.h"
#include "model_writer.h"

namespace {

// Buildings placed 3 m up still reach the ground.
constexpr double FoundationY = -3.0;

// Facade textures: one bay of one storey each, tiled over the walls.
struct Facade {
  const char* file;
  double bayWidth, storeyHeight;
  Rgba wall, glass, frame;
  int style;  // 0 window, 1 window with balcony, 2 curtain wall, 3 shop front, 4 metal panels,
              // 5 window band, 6 chimney stripes
};
constexpr Facade Apartment = {"apartment",        3.6, 2.9, rgb(236, 226, 206), rgb(70, 96, 128),
                              rgb(250, 250, 248), 1};
constexpr Facade Office = {"office",           3.0, 3.6, rgb(120, 136, 156), rgb(64, 104, 146),
                           rgb(190, 200, 212), 2};
constexpr Facade House = {
    "house", 4.0, 3.0, rgb(226, 212, 190), rgb(70, 90, 116), rgb(255, 255, 255), 0};
constexpr Facade Terrace = {"terrace",          5.0, 3.0, rgb(170, 92, 70), rgb(60, 80, 106),
                            rgb(240, 236, 228), 0};
constexpr Facade Shop = {"shop",          5.0, 4.5, rgb(214, 206, 196), rgb(90, 130, 160),
                         rgb(40, 44, 52), 3};
constexpr Facade Station = {"station",         4.0,           4.5, rgb(230, 232, 236),
                            rgb(96, 140, 176), palette::Navy, 2};
constexpr Facade School = {"school",          3.6, 3.5, rgb(242, 240, 234), rgb(84, 116, 150),
                           rgb(200, 120, 60), 5};
constexpr Facade Warehouse = {"warehouse",        4.0, 8.0, rgb(150, 164, 176), rgb(90, 100, 110),
                              rgb(110, 124, 138), 4};
constexpr Facade Chimney = {"chimney",        4.0, 12.0, rgb(236, 236, 236), rgb(0, 0, 0),
                            rgb(200, 56, 44), 6};
constexpr Facade Facades[] = {Apartment, Office, House,     Terrace, Shop,
                              Station,   School, Warehouse, Chimney};

ModelMaterial material(const char* name, Rgba c, const std::string& texture = "") {
  ModelMaterial m;
  m.name = name;
  m.r = c.r;
  m.g = c.g;
  m.b = c.b;
  m.texture = texture;
  return m;
}

int facadeMaterial(Model& model, const Facade& facade) {
  return addMaterial(model, material(facade.file, rgb(255, 255, 255),
                                     std::string("Texture/") + facade.file + ".png"));
}

void drawFacade(const Facade& f, const std::string& path, bool* ok) {
  Picture p = makePicture(128, 128, true);
  cairo_t* cr = p.cr;
  setColour(cr, f.wall);
  cairo_paint(cr);
  switch (f.style) {
    case 0:
    case 1:
      roundedRect(cr, 30, 26, 68, 64, 3);
      setColour(cr, f.frame);
      cairo_fill(cr);
      cairo_rectangle(cr, 36, 32, 56, 52);
      verticalGradient(cr, 32, 84, withAlpha(f.glass, 1), rgb(140, 170, 200));
      cairo_fill(cr);
      cairo_rectangle(cr, 62, 32, 4, 52);
      setColour(cr, f.frame);
      cairo_fill(cr);
      if (f.style == 1) {
        cairo_rectangle(cr, 14, 92, 100, 26);
        setColour(cr, rgb(200, 196, 186));
        cairo_fill(cr);
        for (int x = 16; x < 114; x += 8) {
          cairo_rectangle(cr, x, 92, 2, 26);
          setColour(cr, rgb(110, 114, 120));
          cairo_fill(cr);
        }
      }
      break;
    case 2:
      cairo_rectangle(cr, 0, 0, 128, 128);
      verticalGradient(cr, 0, 128, f.glass, rgb(150, 186, 214));
      cairo_fill(cr);
      cairo_rectangle(cr, 0, 0, 128, 8);
      cairo_rectangle(cr, 0, 0, 6, 128);
      cairo_rectangle(cr, 62, 0, 4, 128);
      setColour(cr, f.frame);
      cairo_fill(cr);
      break;
    case 3: {
      cairo_rectangle(cr, 8, 50, 112, 78);
      verticalGradient(cr, 50, 128, rgb(250, 230, 180), f.glass);
      cairo_fill(cr);
      cairo_rectangle(cr, 60, 50, 8, 78);
      setColour(cr, f.frame);
      cairo_fill(cr);
      Rgba awnings[] = {palette::Line, palette::Accent, rgb(200, 70, 60)};
      for (int stripe = 0; stripe < 8; ++stripe) {
        cairo_rectangle(cr, stripe * 16, 30, 16, 18);
        setColour(cr, stripe % 2 ? rgb(250, 250, 250) : awnings[1]);
        cairo_fill(cr);
      }
      cairo_rectangle(cr, 0, 0, 128, 26);
      setColour(cr, f.frame);
      cairo_fill(cr);
      break;
    }
    case 4:
      for (int x = 0; x < 128; x += 8) {
        cairo_rectangle(cr, x, 0, 4, 128);
        setColour(cr, rgb(255, 255, 255, 0.12));
        cairo_fill(cr);
      }
      cairo_rectangle(cr, 0, 20, 128, 10);
      setColour(cr, f.frame);
      cairo_fill(cr);
      break;
    case 5:
      cairo_rectangle(cr, 0, 34, 128, 56);
      setColour(cr, f.glass);
      cairo_fill(cr);
      for (int x = 0; x < 128; x += 32) {
        cairo_rectangle(cr, x, 34, 4, 56);
        setColour(cr, rgb(250, 250, 250));
        cairo_fill(cr);
      }
      cairo_rectangle(cr, 0, 92, 128, 6);
      setColour(cr, f.frame);
      cairo_fill(cr);
      break;
    default:
      cairo_rectangle(cr, 0, 0, 128, 64);
      setColour(cr, f.frame);
      cairo_fill(cr);
      break;
  }
  *ok = savePicture(p, path) && *ok;
}

// A walled block standing on the foundation, with a flat roof and a low parapet.
void addBlock(Model& model, int facade, int roof, const Facade& f, double x0, double x1, double z0,
              double z1, double top) {
  addBox(model, facade, {x0, FoundationY, z0}, {x1, top, z1}, "-y+y", f.bayWidth, f.storeyHeight);
  // Closed underneath too, as the overhang is seen from the street.
  addBox(model, roof, {x0 - 0.2, top, z0 - 0.2}, {x1 + 0.2, top + 0.5, z1 + 0.2});
}

// A thin sheet seen from both sides: a quad facing outward and its twin facing the other way.
void addSheet(Model& model, int material, Vec a, Vec b, Vec c, Vec d, Vec outward) {
  addQuad(model, material, a, b, c, d, outward);
  addQuad(model, material, a, b, c, d, outward * -1);
}

// Walls with a pitched roof whose ridge runs along z.
void addGabled(Model& model, int facade, int roof, const Facade& f, double x0, double x1, double z0,
               double z1, double eaves, double ridge) {
  addBox(model, facade, {x0, FoundationY, z0}, {x1, eaves, z1}, "-y+y", f.bayWidth, f.storeyHeight);
  double mid = (x0 + x1) / 2, o = 0.35;
  addSheet(model, roof, {x0 - o, eaves - 0.2, z0 - o}, {x0 - o, eaves - 0.2, z1 + o},
           {mid, ridge, z1 + o}, {mid, ridge, z0 - o}, {-1, 1, 0});
  addSheet(model, roof, {x1 + o, eaves - 0.2, z1 + o}, {x1 + o, eaves - 0.2, z0 - o},
           {mid, ridge, z0 - o}, {mid, ridge, z1 + o}, {1, 1, 0});
  addTriangle(model, facade, {x0, eaves, z0}, {x1, eaves, z0}, {mid, ridge, z0}, {0, 0, -1});
  addTriangle(model, facade, {x1, eaves, z1}, {x0, eaves, z1}, {mid, ridge, z1}, {0, 0, 1});
}

Model stationBuilding() {
  Model model;
  int glass = facadeMaterial(model, Station);
  int roof = addMaterial(model, material("roof", rgb(70, 76, 88)));
  int line = addMaterial(model, material("line band", palette::Line));
  int canopy = addMaterial(model, material("canopy", palette::Navy));
  addBlock(model, glass, roof, Station, -7, 7, -18, 18, 9);
  addBox(model, line, {7.0, 7.0, -18.05}, {7.25, 8.2, 18.05}, "-x");
  addBox(model, canopy, {7, 3.6, -8}, {10, 3.9, 8}, "");
  addBox(model, roof, {-4, 9.5, -6}, {4, 13, 6}, "-y");
  addBox(model, line, {4.0, 11.5, -3}, {4.15, 12.7, 3}, "-x");
  return model;
}

Model shops() {
  Model model;
  int shop = facadeMaterial(model, Shop);
  int flats = facadeMaterial(model, Apartment);
  int roof = addMaterial(model, material("roof", rgb(96, 88, 84)));
  addBox(model, shop, {-5, FoundationY, -12}, {5, 4.5, 12}, "-y+y", Shop.bayWidth,
         Shop.storeyHeight);
  addBlock(model, flats, roof, Apartment, -5, 4.6, -12, 12, 4.5 + 2 * Apartment.storeyHeight);
  return model;
}

Model apartmentBlock() {
  Model model;
  int walls = facadeMaterial(model, Apartment);
  int roof = addMaterial(model, material("roof", rgb(120, 120, 124)));
  addBlock(model, walls, roof, Apartment, -3.5, 3.5, -6.5, 6.5, 5 * Apartment.storeyHeight);
  addBox(model, roof, {-1.5, 14.5, -2}, {1.5, 16.5, 2}, "-y");
  return model;
}

Model offices() {
  Model model;
  int walls = facadeMaterial(model, Office);
  int roof = addMaterial(model, material("roof", rgb(90, 96, 106)));
  addBlock(model, walls, roof, Office, -4.5, 4.5, -5.5, 5.5, 7 * Office.storeyHeight);
  return model;
}

Model smallHouse() {
  Model model;
  int walls = facadeMaterial(model, House);
  int roof = addMaterial(model, material("roof", rgb(64, 74, 92)));
  addGabled(model, walls, roof, House, -4, 4, -4, 4, 5.6, 8.2);
  return model;
}

Model terracedHouses() {
  Model model;
  int walls = facadeMaterial(model, Terrace);
  int roof = addMaterial(model, material("roof", rgb(84, 64, 58)));
  addGabled(model, walls, roof, Terrace, -4, 4, -10, 10, 6, 8.8);
  for (double z : {-7.5, -2.5, 2.5, 7.5})
    addBox(model, walls, {-1.2, 8.0, z - 0.4}, {-0.4, 9.6, z + 0.4}, "-y", 1, 1);
  return model;
}

Model school() {
  Model model;
  int walls = facadeMaterial(model, School);
  int roof = addMaterial(model, material("roof", rgb(110, 112, 118)));
  int clockFace = addMaterial(model, material("clock", palette::Line));
  addBlock(model, walls, roof, School, -6, 6, -17, 17, 3 * School.storeyHeight);
  addBox(model, walls, {-2, 10.5, -2.5}, {2, 14, 2.5}, "-y", School.bayWidth, School.storeyHeight);
  addBox(model, clockFace, {2.0, 11.5, -1}, {2.1, 13.2, 1}, "-x");
  return model;
}

Model warehouse() {
  Model model;
  int walls = facadeMaterial(model, Warehouse);
  int roof = addMaterial(model, material("roof", rgb(120, 126, 134)));
  addGabled(model, walls, roof, Warehouse, -10, 10, -3.4, 3.4, 7.5, 8.5);
  return model;
}

Model pavilion() {
  Model model;
  int wood = addMaterial(model, material("posts", rgb(150, 104, 64)));
  int roof = addMaterial(model, material("roof", palette::LineDark));
  int base = addMaterial(model, material("base", rgb(200, 196, 186)));
  addBox(model, base, {-3, -0.5, -3}, {3, 0.25, 3}, "-y");
  for (double x : {-2.4, 2.4})
    for (double z : {-2.4, 2.4})
      addBox(model, wood, {x - 0.12, 0.25, z - 0.12}, {x + 0.12, 2.8, z + 0.12}, "-y");
  addBox(model, roof, {-3.2, 2.8, -3.2}, {3.2, 3.0, 3.2}, "");
  addFrustum(model, roof, 0, 0, 3.0, 4.2, 4.8, 0, 8, 0);
  return model;
}

Model factory() {
  Model model;
  int walls = facadeMaterial(model, Warehouse);
  int roof = addMaterial(model, material("roof", rgb(96, 104, 116)));
  int chimney = facadeMaterial(model, Chimney);
  addBlock(model, walls, roof, Warehouse, -15, 15, -25, 25, 12);
  for (int i = 0; i < 5; ++i) {
    double z = -25 + i * 10;
    addSheet(model, roof, {-15, 12.5, z}, {15, 12.5, z}, {15, 16, z + 8}, {-15, 16, z + 8},
             {0, 1, -1});
  }
  // The chimney is the landmark seen from the whole line.
  addFrustum(model, chimney, 8, 0, 0, 2.4, 72, 1.5, 10, 0);
  addBox(model, roof, {5, 0, -8}, {11, 18, -3}, "-y");
  return model;
}

// ---- Tree -----------------------------------------------------------------------------------

// The leaf picture holds four greens, one per quarter; each clump of the crown takes one.
constexpr int LeafCells = 2;
constexpr double LeafCellSpan = 1.0 / LeafCells;
// Metres of foliage per unit of texture, so that leaves show at about a hand's size.
constexpr double LeafTextureMetres = 11.0;

struct Clump {
  Vec centre;
  Vec radius;
  int leafCell;  // 0..3
};
// The crown: a large middle clump, smaller ones around and above it, in four greens.
constexpr Clump TreeClumps[] = {
    {{0.0, 5.0, 0.0}, {2.2, 1.8, 2.2}, 0},   {{1.4, 4.2, 0.6}, {1.5, 1.3, 1.5}, 1},
    {{-1.3, 4.4, -0.6}, {1.6, 1.4, 1.5}, 2}, {{-0.2, 6.5, 0.3}, {1.5, 1.2, 1.4}, 3},
    {{0.4, 4.3, -1.5}, {1.4, 1.2, 1.3}, 1},  {{-0.6, 4.0, 1.4}, {1.3, 1.1, 1.3}, 2},
};

Vec normalised(Vec v) {
  double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return v * (1 / length);
}

// A repeatable bump in 0.8..1.2 for a direction, so that corners shared by faces stay joined.
double lumpiness(Vec direction, unsigned seed) {
  double h =
      std::sin(direction.x * 127.1 + direction.y * 311.7 + direction.z * 74.7 + seed) * 43758.5453;
  return 0.8 + 0.4 * (h - std::floor(h));
}

// A lumpy ball: an octahedron split once into 32 faces, its corners pushed in and out and shared
// by the faces that meet there, so that smooth shading rounds the ball. Each face takes its
// texture from a plane across its own main axis, so no face is smeared.
void addClump(Model& model, int material, const Clump& clump, unsigned seed) {
  const Vec axes[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  // The 18 corners by the direction they were made from; a midpoint comes out bit for bit the
  // same from every face that has it.
  std::vector<std::pair<Vec, int>> corners;
  auto corner = [&](Vec direction) {
    for (const auto& [made, index] : corners)
      if (made.x == direction.x && made.y == direction.y && made.z == direction.z) return index;
    Vec d = normalised(direction);
    double r = lumpiness(d, seed);
    model.vertices.push_back({clump.centre.x + d.x * clump.radius.x * r,
                              clump.centre.y + d.y * clump.radius.y * r,
                              clump.centre.z + d.z * clump.radius.z * r});
    int index = static_cast<int>(model.vertices.size()) - 1;
    corners.push_back({direction, index});
    return index;
  };
  double cellU = (clump.leafCell % LeafCells) * LeafCellSpan;
  double cellV = (clump.leafCell / LeafCells) * LeafCellSpan;
  auto addFace = [&](Vec a, Vec b, Vec c) {
    int index[3] = {corner(a), corner(b), corner(c)};
    Vec pa = model.vertices[index[0]], pb = model.vertices[index[1]], pc = model.vertices[index[2]];
    Vec mid = (pa + pb + pc) * (1.0 / 3);
    Vec outward = mid - clump.centre;
    bool acrossX = std::fabs(outward.x) >= std::fabs(outward.z);
    auto uv = [&](Vec p) {
      double across = (acrossX ? p.z : p.x) - (acrossX ? clump.centre.z : clump.centre.x);
      double up = p.y - clump.centre.y;
      return UV{cellU + LeafCellSpan * (0.5 + across / LeafTextureMetres),
                cellV + LeafCellSpan * (0.5 - up / LeafTextureMetres)};
    };
    ModelFace face;
    face.count = 3;
    face.material = material;
    // The same outward test as addTriangle, keeping these UVs with their corners.
    Vec e1 = pb - pa, e2 = pc - pa;
    Vec n = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    bool flip = n.x * outward.x + n.y * outward.y + n.z * outward.z < 0;
    for (int i = 0; i < 3; ++i) {
      int k = flip ? 2 - i : i;
      face.vertex[i] = index[k];
      face.uv[i] = uv(model.vertices[index[k]]);
    }
    model.faces.push_back(face);
  };
  for (int sx : {0, 3})
    for (int sy : {1, 4})
      for (int sz : {2, 5}) {
        Vec a = axes[sx], b = axes[sy], c = axes[sz];
        Vec ab = (a + b) * 0.5, bc = (b + c) * 0.5, ca = (c + a) * 0.5;
        addFace(a, ab, ca);
        addFace(ab, b, bc);
        addFace(ca, bc, c);
        addFace(ab, bc, ca);
      }
}

Model tree() {
  Model model;
  int bark = addMaterial(model, material("bark", rgb(98, 76, 58)));
  // Faces meeting at a clump's lumpiest corners lie up to about 96 degrees apart, so 100 shades
  // each clump as one rounded mass; the clumps share no corners, so where two meet the crown
  // keeps its dent.
  ModelMaterial leaves = material("leaves", rgb(255, 255, 255), "Texture/leaves.png");
  leaves.smoothingAngle = 100;
  int foliage = addMaterial(model, leaves);
  addFrustum(model, bark, 0, 0, 0, 0.26, 4.2, 0.14, 6, 0);
  unsigned seed = 1;
  for (const Clump& clump : TreeClumps) addClump(model, foliage, clump, seed++);
  return model;
}

bool writeLeafTexture(const std::string& path) {
  constexpr int Size = 256;
  constexpr double Cell = Size / LeafCells;
  // Shade, leaf and highlight of each green, in the order of the picture's quarters.
  struct Green {
    Rgba shade, leaf, light;
  };
  constexpr Green Greens[] = {
      {rgb(34, 70, 36), rgb(70, 122, 60), rgb(118, 164, 86)},
      {rgb(26, 58, 34), rgb(52, 102, 54), rgb(92, 142, 74)},
      {rgb(44, 80, 36), rgb(92, 138, 62), rgb(146, 180, 92)},
      {rgb(50, 86, 38), rgb(108, 150, 66), rgb(168, 196, 104)},
  };
  Picture p = makePicture(Size, Size, true);
  cairo_t* cr = p.cr;
  Noise noise(41);
  for (int cell = 0; cell < LeafCells * LeafCells; ++cell) {
    const Green& g = Greens[cell];
    double x0 = (cell % LeafCells) * Cell, y0 = (cell / LeafCells) * Cell;
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, Cell, Cell);
    cairo_clip(cr);
    setColour(cr, g.shade);
    cairo_paint(cr);
    // Leaves lower in a clump sit in shade, those at the top catch the light.
    for (int i = 0; i < 1400; ++i) {
      double x = x0 + noise.next() * Cell, y = y0 + noise.next() * Cell;
      double height = 1 - (y - y0) / Cell;
      double pick = noise.next() * 0.7 + height * 0.5;
      Rgba c = pick > 0.85 ? g.light : pick > 0.35 ? g.leaf : g.shade;
      double shade = 0.85 + noise.next() * 0.3;
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, noise.next() * M_PI);
      cairo_scale(cr, 2.6 + noise.next() * 1.6, 1.3 + noise.next() * 0.6);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_source_rgb(cr, c.r * shade, c.g * shade, c.b * shade);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  return savePicture(p, path);
}

// ---- Floor ----------------------------------------------------------------------------------

// The ground is a patchwork of 50 m squares, each one of the sixteen pictures of one atlas,
// turned and mirrored by a hash of its place, so that no stretch of it repeats in view. Farther
// out the squares grow, where the eye cannot tell one field from another.
constexpr int GroundTiles = 4;  // per side of the atlas
constexpr int FieldTileCount = 12;
constexpr int TownTileCount = GroundTiles * GroundTiles - FieldTileCount;
constexpr int GroundTilePixels = 256;
constexpr double CellMetres = 50;
constexpr double FineFromX = -400, FineToX = 400, FineFromZ = -250, FineToZ = 1100;
constexpr double CoarseX[] = {-1500, -1100, -750};
constexpr double CoarseZBefore[] = {-1000, -600};
constexpr double CoarseZAfter[] = {1500, 2000};

// Built-up ground around the stations: the start of both courses, the first course's suburb
// and arrival, and the second course's arrival (x from, x to, z from, z to).
struct GroundArea {
  double x0, x1, z0, z1;
};
constexpr GroundArea TownAreas[] = {
    {-70, 60, -50, 60},
    {-90, -20, 40, 220},
    {0, 110, 370, 520},
    {-120, -10, 240, 400},
};

bool inTown(double x0, double x1, double z0, double z1) {
  for (const GroundArea& a : TownAreas)
    if (x0 < a.x1 && x1 > a.x0 && z0 < a.z1 && z1 > a.z0) return true;
  return false;
}

unsigned cellHash(double x, double z) {
  unsigned h = static_cast<unsigned>(std::lround(x) * 73856093) ^
               static_cast<unsigned>(std::lround(z) * 19349663);
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

void addGroundCell(Model& model, int material, double x0, double x1, double z0, double z1) {
  unsigned h = cellHash(x0, z0);
  bool town = inTown(x0, x1, z0, z1);
  int tile = town ? FieldTileCount + static_cast<int>(h % TownTileCount)
                  : static_cast<int>(h % FieldTileCount);
  // Half a texel inside the tile, so that filtering never reaches its neighbour in the atlas.
  constexpr double Margin = 1.0 / (GroundTiles * GroundTilePixels);
  double span = 1.0 / GroundTiles;
  double u0 = (tile % GroundTiles) * span + Margin, u1 = u0 + span - 2 * Margin;
  double v0 = (tile / GroundTiles) * span + Margin, v1 = v0 + span - 2 * Margin;
  UV corners[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  // Town squares keep their roads on the square's edges, so only fields turn and mirror.
  int turn = town ? 0 : static_cast<int>((h >> 8) % 4);
  bool mirror = !town && ((h >> 12) & 1);
  UV placed[4];
  for (int i = 0; i < 4; ++i) placed[i] = corners[(mirror ? 3 - i + turn : i + turn) % 4];
  addQuad(model, material, {x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {0, 1, 0}, placed[0],
          placed[1], placed[2], placed[3]);
}

// The breaks of one axis: coarse ones outside, a 50 m step across the middle, so that the
// squares meet corner to corner and no seam can open between them.
std::vector<double> groundBreaks(std::initializer_list<double> before, double from, double to,
                                 std::initializer_list<double> after) {
  std::vector<double> breaks(before);
  for (double at = from; at <= to; at += CellMetres) breaks.push_back(at);
  breaks.insert(breaks.end(), after);
  return breaks;
}

Model floorModel() {
  Model model;
  int ground = addMaterial(model, material("ground", rgb(255, 255, 255), "Texture/ground.png"));
  std::vector<double> xs = groundBreaks({CoarseX[0], CoarseX[1], CoarseX[2]}, FineFromX, FineToX,
                                        {-CoarseX[2], -CoarseX[1], -CoarseX[0]});
  std::vector<double> zs = groundBreaks({CoarseZBefore[0], CoarseZBefore[1]}, FineFromZ, FineToZ,
                                        {CoarseZAfter[0], CoarseZAfter[1]});
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < zs.size(); ++j)
      addGroundCell(model, ground, xs[i], xs[i + 1], zs[j], zs[j + 1]);
  return model;
}

struct Point2 {
  double x, y;
};
using Polygon = std::vector<Point2>;

// Cuts a convex polygon by the line through at along direction; returns both sides.
std::pair<Polygon, Polygon> splitPolygon(const Polygon& polygon, Point2 at, Point2 direction) {
  auto side = [&](Point2 p) { return (p.x - at.x) * direction.y - (p.y - at.y) * direction.x; };
  Polygon left, right;
  for (size_t i = 0; i < polygon.size(); ++i) {
    Point2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    double sa = side(a), sb = side(b);
    (sa >= 0 ? left : right).push_back(a);
    if ((sa >= 0) != (sb >= 0)) {
      double t = sa / (sa - sb);
      Point2 cut = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      left.push_back(cut);
      right.push_back(cut);
    }
  }
  return {left, right};
}

void tracePolygon(cairo_t* cr, const Polygon& polygon) {
  cairo_move_to(cr, polygon[0].x, polygon[0].y);
  for (const Point2& p : polygon) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

// A wood or a row of trees seen from above: dark crowns with a lighter top.
void drawTreeCrowns(cairo_t* cr, Noise& noise, double x, double y, double spreadX, double spreadY,
                    int count) {
  for (int i = 0; i < count; ++i) {
    double cx = x + (noise.next() - 0.5) * spreadX, cy = y + (noise.next() - 0.5) * spreadY;
    double r = 2.5 + noise.next() * 2.5;
    cairo_arc(cr, cx + 1.5, cy + 1.5, r, 0, 2 * M_PI);
    setColour(cr, rgb(30, 44, 26, 0.5));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, noise.next() < 0.5 ? rgb(52, 92, 48) : rgb(66, 106, 54));
    cairo_fill(cr);
  }
}

// Fields cut by hedges and tracks at every angle; the square's own edges carry nothing, so
// squares turned any way still meet.
void drawFieldTile(cairo_t* cr, double x0, double y0, double size, Noise& noise) {
  constexpr Rgba Crops[] = {rgb(118, 150, 84), rgb(146, 162, 90), rgb(176, 166, 102),
                            rgb(96, 132, 78),  rgb(140, 116, 84), rgb(110, 146, 92),
                            rgb(160, 172, 98), rgb(126, 140, 80)};
  std::vector<Polygon> fields = {
      {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}}};
  int cuts = 2 + static_cast<int>(noise.next() * 3);
  for (int i = 0; i < cuts; ++i) {
    auto largest = std::max_element(fields.begin(), fields.end(),
                                    [](auto& a, auto& b) { return a.size() < b.size(); });
    Polygon field = *largest;
    fields.erase(largest);
    Point2 centre = {0, 0};
    for (const Point2& p : field)
      centre = {centre.x + p.x / field.size(), centre.y + p.y / field.size()};
    double angle = noise.next() * M_PI;
    auto [left, right] =
        splitPolygon(field, {centre.x + (noise.next() - 0.5) * size * 0.3, centre.y},
                     {std::cos(angle), std::sin(angle)});
    for (const Polygon& part : {left, right})
      if (part.size() >= 3) fields.push_back(part);
  }
  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, size, size);
  cairo_clip(cr);
  for (const Polygon& field : fields) {
    cairo_save(cr);
    tracePolygon(cr, field);
    cairo_clip(cr);
    setColour(cr, Crops[static_cast<int>(noise.next() * std::size(Crops))]);
    cairo_paint(cr);
    // Rows of a crop or a ploughed field, at an angle of their own.
    if (noise.next() < 0.7) {
      double angle = noise.next() * M_PI, spacing = 3 + noise.next() * 4;
      cairo_translate(cr, x0 + size / 2, y0 + size / 2);
      cairo_rotate(cr, angle);
      for (double r = -size; r < size; r += spacing)
        cairo_rectangle(cr, r, -size, spacing * 0.4, 2 * size);
      setColour(cr, rgb(0, 0, 0, 0.07));
      cairo_fill(cr);
      cairo_identity_matrix(cr);
    } else {
      for (int i = 0; i < 120; ++i) {
        cairo_rectangle(cr, x0 + noise.next() * size, y0 + noise.next() * size, 2, 2);
        setColour(cr, noise.next() < 0.5 ? rgb(0, 0, 0, 0.08) : rgb(255, 255, 230, 0.08));
        cairo_fill(cr);
      }
    }
    cairo_restore(cr);
  }
  // Hedges and tracks along the cuts, never along the square's edges.
  auto onEdge = [&](Point2 a, Point2 b) {
    auto at = [](double v, double edge) { return std::fabs(v - edge) < 0.01; };
    return (at(a.x, x0) && at(b.x, x0)) || (at(a.x, x0 + size) && at(b.x, x0 + size)) ||
           (at(a.y, y0) && at(b.y, y0)) || (at(a.y, y0 + size) && at(b.y, y0 + size));
  };
  for (const Polygon& field : fields)
    for (size_t i = 0; i < field.size(); ++i) {
      Point2 a = field[i], b = field[(i + 1) % field.size()];
      if (onEdge(a, b)) continue;
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
    }
  bool track = noise.next() < 0.4;
  cairo_set_line_width(cr, track ? 2.5 : 2);
  setColour(cr, track ? rgb(178, 160, 126) : rgb(62, 96, 52));
  cairo_stroke(cr);
  int woods = static_cast<int>(noise.next() * 3);
  for (int i = 0; i < woods; ++i)
    drawTreeCrowns(cr, noise, x0 + noise.next() * size, y0 + noise.next() * size,
                   20 + noise.next() * 40, 20 + noise.next() * 40,
                   10 + static_cast<int>(noise.next() * 20));
  cairo_restore(cr);
}

// A town block: half a road on every edge, so that town squares side by side make streets,
// a pavement, and one of four insides.
void drawTownTile(cairo_t* cr, double x0, double y0, double size, int kind, Noise& noise) {
  constexpr double Road = 20, Kerb = 8;  // pixels: 4 m of road and 1.5 m of pavement per side
  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, size, size);
  cairo_clip(cr);
  setColour(cr, rgb(96, 98, 102));
  cairo_paint(cr);
  for (double edge : {0.0, size}) {
    for (double dash = 4; dash < size; dash += 18) {
      cairo_rectangle(cr, x0 + edge - 0.75, y0 + dash, 1.5, 9);
      cairo_rectangle(cr, x0 + dash, y0 + edge - 0.75, 9, 1.5);
    }
  }
  setColour(cr, rgb(226, 226, 218));
  cairo_fill(cr);
  double bx = x0 + Road, by = y0 + Road, bw = size - 2 * Road;
  cairo_rectangle(cr, bx, by, bw, bw);
  setColour(cr, rgb(188, 186, 180));
  cairo_fill(cr);
  double ix = bx + Kerb, iy = by + Kerb, iw = bw - 2 * Kerb;
  switch (kind) {
    case 0: {  // car park
      cairo_rectangle(cr, ix, iy, iw, iw);
      setColour(cr, rgb(110, 112, 116));
      cairo_fill(cr);
      constexpr Rgba Cars[] = {rgb(220, 220, 224), rgb(40, 44, 52), rgb(170, 40, 36),
                               rgb(60, 90, 150), rgb(150, 150, 156)};
      for (double row = iy + 12; row + 24 < iy + iw; row += 48)
        for (double bay = ix + 4; bay + 12 < ix + iw; bay += 13) {
          cairo_rectangle(cr, bay, row, 1, 24);
          setColour(cr, rgb(236, 236, 230));
          cairo_fill(cr);
          if (noise.next() < 0.6) {
            roundedRect(cr, bay + 2.5, row + 2, 8, 20, 2);
            setColour(cr, Cars[static_cast<int>(noise.next() * std::size(Cars))]);
            cairo_fill(cr);
          }
        }
      break;
    }
    case 1:  // paved square with planted trees
      cairo_rectangle(cr, ix, iy, iw, iw);
      setColour(cr, rgb(204, 192, 170));
      cairo_fill(cr);
      for (double g = 0; g < iw; g += 12) {
        cairo_rectangle(cr, ix + g, iy, 1, iw);
        cairo_rectangle(cr, ix, iy + g, iw, 1);
      }
      setColour(cr, rgb(0, 0, 0, 0.06));
      cairo_fill(cr);
      break;
    case 2:  // park
      cairo_rectangle(cr, ix, iy, iw, iw);
      setColour(cr, rgb(104, 146, 84));
      cairo_fill(cr);
      cairo_move_to(cr, ix, iy + iw * 0.3);
      cairo_curve_to(cr, ix + iw * 0.4, iy + iw * 0.2, ix + iw * 0.5, iy + iw * 0.8, ix + iw,
                     iy + iw * 0.7);
      cairo_move_to(cr, ix + iw * 0.6, iy);
      cairo_line_to(cr, ix + iw * 0.45, iy + iw);
      cairo_set_line_width(cr, 4);
      setColour(cr, rgb(206, 196, 172));
      cairo_stroke(cr);
      break;
    default:  // yards and gardens of small plots
      for (double py = iy; py < iy + iw - 1; py += iw / 4)
        for (double px = ix; px < ix + iw - 1; px += iw / 3) {
          cairo_rectangle(cr, px + 1, py + 1, iw / 3 - 2, iw / 4 - 2);
          setColour(cr, noise.next() < 0.5 ? rgb(112, 150, 88) : rgb(168, 164, 154));
          cairo_fill(cr);
        }
      break;
  }
  cairo_restore(cr);
}

bool writeGroundTexture(const std::string& path) {
  constexpr int Size = GroundTiles * GroundTilePixels;
  Picture p = makePicture(Size, Size, true);
  Noise noise(29);
  for (int tile = 0; tile < GroundTiles * GroundTiles; ++tile) {
    double x0 = (tile % GroundTiles) * GroundTilePixels;
    double y0 = static_cast<double>(tile / GroundTiles) * GroundTilePixels;
    if (tile < FieldTileCount)
      drawFieldTile(p.cr, x0, y0, GroundTilePixels, noise);
    else
      drawTownTile(p.cr, x0, y0, GroundTilePixels, tile - FieldTileCount, noise);
  }
  return savePicture(p, path);
}

}  // namespace

bool writeSceneryModels(const std::string& assetsDir) {
  std::string model = assetsDir + "/Model/";
  std::string object = model + "Object/";
  bool ok = true;
  for (const Facade& f : Facades) drawFacade(f, object + "Texture/" + f.file + ".png", &ok);
  return ok && writeGroundTexture(model + "Texture/ground.png") &&
         writeLeafTexture(object + "Texture/leaves.png") &&
         saveModel(floorModel(), model + "Floor_01.mqo") &&
         saveModel(tree(), object + "Tree.mqo") &&
         saveModel(stationBuilding(), object + "1_0.mqo") &&
         saveModel(shops(), object + "1_1.mqo") &&
         saveModel(apartmentBlock(), object + "CommonBldg1.mqo") &&
         saveModel(offices(), object + "CommonBldg2.mqo") &&
         saveModel(smallHouse(), object + "CommonBldg3.mqo") &&
         saveModel(terracedHouses(), object + "CommonBldg4.mqo") &&
         saveModel(school(), object + "0_2.mqo") && saveModel(warehouse(), object + "0_3.mqo") &&
         saveModel(pavilion(), object + "0_4.mqo") && saveModel(factory(), object + "0_5.mqo");
}
