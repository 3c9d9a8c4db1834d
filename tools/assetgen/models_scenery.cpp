#include <algorithm>
#include <cmath>
#include <string>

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
  addBox(model, roof, {x0 - 0.2, top, z0 - 0.2}, {x1 + 0.2, top + 0.5, z1 + 0.2}, "-y");
}

// Walls with a pitched roof whose ridge runs along z.
void addGabled(Model& model, int facade, int roof, const Facade& f, double x0, double x1, double z0,
               double z1, double eaves, double ridge) {
  addBox(model, facade, {x0, FoundationY, z0}, {x1, eaves, z1}, "-y+y", f.bayWidth, f.storeyHeight);
  double mid = (x0 + x1) / 2, o = 0.35;
  addQuad(model, roof, {x0 - o, eaves - 0.2, z0 - o}, {x0 - o, eaves - 0.2, z1 + o},
          {mid, ridge, z1 + o}, {mid, ridge, z0 - o}, {-1, 1, 0});
  addQuad(model, roof, {x1 + o, eaves - 0.2, z1 + o}, {x1 + o, eaves - 0.2, z0 - o},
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
    addQuad(model, roof, {-15, 12.5, z}, {15, 12.5, z}, {15, 16, z + 8}, {-15, 16, z + 8},
            {0, 1, -1});
  }
  // The chimney is the landmark seen from the whole line.
  addFrustum(model, chimney, 8, 0, 0, 2.4, 72, 1.5, 10, 0);
  addBox(model, roof, {5, 0, -8}, {11, 18, -3}, "-y");
  return model;
}

Model tree() {
  Model model;
  int bark = addMaterial(model, material("bark", rgb(104, 78, 56)));
  int leavesDark = addMaterial(model, material("leaves", rgb(58, 116, 66)));
  int leavesLight = addMaterial(model, material("leaves light", rgb(86, 146, 78)));
  addPrism(model, bark, 0, 0, 0, 3.0, 0.22, 6, false);
  addFrustum(model, leavesDark, 0, 0, 2.0, 0, 3.6, 2.6, 7, 0);
  addFrustum(model, leavesDark, 0, 0, 3.6, 2.6, 5.4, 2.3, 7, 0.2);
  addFrustum(model, leavesLight, 0, 0, 5.4, 2.3, 7.8, 0, 7, 0.4);
  return model;
}

Model floorModel() {
  Model model;
  ModelMaterial ground = material("ground", rgb(255, 255, 255), "Texture/ground.png");
  int m = addMaterial(model, ground);
  // One field-and-road tile covers 200 m.
  constexpr double x0 = -1500, x1 = 1500, z0 = -1000, z1 = 2000, tile = 200;
  addQuad(model, m, {x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {0, 1, 0},
          {0, (z1 - z0) / tile}, {(x1 - x0) / tile, (z1 - z0) / tile}, {(x1 - x0) / tile, 0},
          {0, 0});
  return model;
}

Model backgroundBand() {
  Model model;
  // Hazy colours close to the sky's horizon, so the band melts into it.
  ModelMaterial hills = material("hills", rgb(128, 152, 150));
  hills.emissive = 0.3;
  ModelMaterial farHills = material("far hills", rgb(160, 182, 196));
  farHills.emissive = 0.4;
  ModelMaterial towers = material("skyline", rgb(146, 160, 180));
  towers.emissive = 0.3;
  int near = addMaterial(model, hills);
  int far = addMaterial(model, farHills);
  int city = addMaterial(model, towers);
  // The band's ends bend toward the viewer so that, with its two turned copies at the sides,
  // it closes the horizon while every point stays inside the 1000 m far clip.
  constexpr double halfWidth = 480, step = 20;
  auto bend = [](double x) {
    double t = std::clamp((std::fabs(x) - 300) / 180, 0.0, 1.0);
    return -150 * t * t * (3 - 2 * t);
  };
  auto farTop = [](double x) { return 40 + 55 * valueNoise1d(x / 160 + 5, 8); };
  auto nearTop = [](double x) { return 12 + 26 * valueNoise1d(x / 90 + 2, 9); };
  for (double x = -halfWidth; x < halfWidth; x += step) {
    double x1 = x + step;
    addQuad(model, far, {x, -2, bend(x) + 40}, {x1, -2, bend(x1) + 40},
            {x1, farTop(x1), bend(x1) + 40}, {x, farTop(x), bend(x) + 40}, {0, 0, -1});
    addQuad(model, near, {x, -2, bend(x) + 20}, {x1, -2, bend(x1) + 20},
            {x1, nearTop(x1), bend(x1) + 20}, {x, nearTop(x), bend(x) + 20}, {0, 0, -1});
  }
  Noise noise(17);
  for (double x = -halfWidth; x < halfWidth;) {
    double w = 12 + noise.next() * 26;
    double h = 14 + noise.next() * noise.next() * 60;
    double x1 = std::min(x + w, halfWidth);
    if (noise.next() < 0.7)
      addQuad(model, city, {x, -2, bend(x)}, {x1, -2, bend(x1)}, {x1, h, bend(x1)}, {x, h, bend(x)},
              {0, 0, -1});
    x += w + noise.next() * 18;
  }
  return model;
}

bool writeGroundTexture(const std::string& path) {
  constexpr int Size = 512;
  Picture p = makePicture(Size, Size, true);
  cairo_t* cr = p.cr;
  setColour(cr, rgb(104, 138, 84));
  cairo_paint(cr);
  // Fields in a jittered grid; the roads run along the tile's edges so that tiles join.
  Rgba crops[] = {rgb(120, 152, 88), rgb(150, 164, 92), rgb(178, 168, 104),
                  rgb(96, 132, 80),  rgb(136, 118, 86), rgb(112, 146, 96)};
  Noise noise(29);
  constexpr int Cells = 4;
  double cell = static_cast<double>(Size) / Cells;
  for (int i = 0; i < Cells; ++i)
    for (int j = 0; j < Cells; ++j) {
      double split = 0.3 + noise.next() * 0.4;
      for (int half = 0; half < 2; ++half) {
        double x = i * cell + 10, y = j * cell + 10 + (half ? split * cell : 0);
        double h = (half ? (1 - split) : split) * cell - 14;
        cairo_rectangle(cr, x, y, cell - 20, h);
        setColour(cr, crops[static_cast<int>(noise.next() * 6) % 6]);
        cairo_fill(cr);
        for (double fx = x + 3; fx < x + cell - 20; fx += 6) {
          cairo_rectangle(cr, fx, y, 1.5, h);
          setColour(cr, rgb(0, 0, 0, 0.06));
          cairo_fill(cr);
        }
      }
    }
  for (double edge : {0.0, static_cast<double>(Size)}) {
    cairo_rectangle(cr, edge - 7, 0, 14, Size);
    cairo_rectangle(cr, 0, edge - 7, Size, 14);
  }
  setColour(cr, rgb(120, 122, 126));
  cairo_fill(cr);
  for (double edge : {0.0, static_cast<double>(Size)})
    for (int dash = 0; dash < Size; dash += 24) {
      cairo_rectangle(cr, edge - 0.75, dash, 1.5, 12);
      cairo_rectangle(cr, dash, edge - 0.75, 12, 1.5);
    }
  setColour(cr, rgb(236, 236, 230));
  cairo_fill(cr);
  return savePicture(p, path);
}

}  // namespace

bool writeSceneryModels(const std::string& assetsDir) {
  std::string model = assetsDir + "/Model/";
  std::string object = model + "Object/";
  bool ok = true;
  for (const Facade& f : Facades) drawFacade(f, object + "Texture/" + f.file + ".png", &ok);
  return ok && writeGroundTexture(model + "Texture/ground.png") &&
         saveModel(backgroundBand(), model + "Background.mqo") &&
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
