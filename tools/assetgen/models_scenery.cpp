#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "assetgen.h"
#include "drawing.h"
#include "model_writer.h"

namespace {

// ---- Buildings ------------------------------------------------------------------------------

// Buildings placed 3 m up still reach the ground.
constexpr double FoundationY = -3.0;

// What one storey of a facade shows, bay by bay.
enum class Storey {
  Windows,      // punched windows with sills
  Balconies,    // windows over balconies with railings
  CurtainWall,  // storey-high glass over dark spandrels
  WindowBand,   // one long strip of glass between bands of wall
  Cladding,     // ribbed metal with a strip of high windows
  Entrance,     // a glazed door under a canopy, ground-floor windows in the other bays
  Doors,        // a front door and a window in every bay
  Shops,        // shop windows under a fascia and a striped awning
  Lobby,        // floor-to-ceiling glass with a band of the line's colour
  LoadingBays,  // roller shutters with a side door
};

// A facade is drawn as two pictures, repeated over the walls: the ground storey, GroundBays bays
// wide, and the storeys above, UpperBays wide and UpperStoreys high. Each bay is whole in itself,
// so that a wall may end at any bay, and the bays of one picture differ a little, so that the
// repeat does not show.
// Pictures are drawn on a grid of 128 units a bay and a storey and written at half that, which
// keeps the course's load frame and memory where they were.
constexpr int BayPixels = 128;
constexpr int StoreyPixels = 128;
constexpr double PictureScale = 0.5;

// A picture of width by height drawing units, written at PictureScale.
Picture makeScaledPicture(int width, int height) {
  Picture p = makePicture(static_cast<int>(width * PictureScale),
                          static_cast<int>(height * PictureScale), true);
  cairo_scale(p.cr, PictureScale, PictureScale);
  return p;
}
constexpr int UpperBays = 2, UpperStoreys = 2, GroundBays = 4;

struct Facade {
  const char* file;  // the pictures are file.png (above) and file_ground.png
  double bayWidth, storeyHeight, groundHeight;
  Rgba wall, glass, frame, trim;
  Storey upper, ground;
};

constexpr Facade Apartment = {"apartment",
                              3.6,
                              2.9,
                              2.9,
                              rgb(230, 220, 198),
                              rgb(64, 88, 116),
                              rgb(248, 248, 244),
                              rgb(120, 128, 136),
                              Storey::Balconies,
                              Storey::Entrance};
constexpr Facade Flats = {"flats",
                          3.4,
                          2.9,
                          4.5,
                          rgb(196, 124, 88),
                          rgb(60, 80, 104),
                          rgb(244, 238, 226),
                          rgb(90, 60, 48),
                          Storey::Windows,
                          Storey::Shops};
constexpr Facade Office = {"office",
                           3.0,
                           3.6,
                           3.6,
                           rgb(92, 100, 112),
                           rgb(72, 112, 150),
                           rgb(176, 186, 198),
                           rgb(48, 54, 64),
                           Storey::CurtainWall,
                           Storey::Lobby};
constexpr Facade House = {"house",
                          4.0,
                          2.6,
                          3.0,
                          rgb(232, 218, 192),
                          rgb(66, 86, 110),
                          rgb(255, 255, 255),
                          rgb(128, 54, 42),
                          Storey::Windows,
                          Storey::Doors};
constexpr Facade Terrace = {"terrace",
                            5.0,
                            3.0,
                            3.0,
                            rgb(164, 88, 66),
                            rgb(58, 78, 102),
                            rgb(240, 236, 228),
                            rgb(36, 70, 96),
                            Storey::Windows,
                            Storey::Doors};
constexpr Facade Station = {"station",
                            4.0,
                            4.5,
                            4.5,
                            rgb(232, 234, 238),
                            rgb(80, 124, 162),
                            palette::Navy,
                            palette::Line,
                            Storey::WindowBand,
                            Storey::Lobby};
constexpr Facade School = {"school",
                           3.6,
                           3.5,
                           3.5,
                           rgb(176, 98, 70),
                           rgb(74, 104, 136),
                           rgb(240, 232, 212),
                           rgb(226, 160, 60),
                           Storey::WindowBand,
                           Storey::Entrance};
constexpr Facade Warehouse = {"warehouse",
                              4.0,
                              3.5,
                              4.0,
                              rgb(124, 146, 136),
                              rgb(84, 104, 120),
                              rgb(176, 180, 184),
                              rgb(56, 66, 72),
                              Storey::Cladding,
                              Storey::LoadingBays};
constexpr Facade Factory = {"factory",
                            5.0,
                            7.0,
                            5.0,
                            rgb(150, 164, 180),
                            rgb(90, 112, 132),
                            rgb(186, 190, 196),
                            rgb(214, 124, 48),
                            Storey::Cladding,
                            Storey::LoadingBays};
constexpr Facade Facades[] = {Apartment, Flats,  Office,    House,  Terrace,
                              Station,   School, Warehouse, Factory};

Rgba shaded(Rgba c, double by) {
  return {std::clamp(c.r * by, 0.0, 1.0), std::clamp(c.g * by, 0.0, 1.0),
          std::clamp(c.b * by, 0.0, 1.0), c.a};
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, Rgba c) {
  cairo_rectangle(cr, x, y, w, h);
  setColour(cr, c);
  cairo_fill(cr);
}

// Render or cladding with faint weathering, never a hard edge that would show the repeat.
void paintWall(cairo_t* cr, double w, double h, Rgba wall, Noise& noise) {
  setColour(cr, wall);
  cairo_paint(cr);
  for (int i = 0; i < 60; ++i) {
    double x = noise.next() * w, y = noise.next() * h, r = 6 + noise.next() * 18;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.6 + noise.next());
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, noise.next() < 0.5 ? rgb(0, 0, 0, 0.025) : rgb(255, 255, 255, 0.03));
    cairo_fill(cr);
  }
}

// Glass with the sky in it, darker low down; now and then a blind or curtains behind it.
void drawGlass(cairo_t* cr, double x, double y, double w, double h, Rgba glass, Noise& noise,
               bool furnished) {
  cairo_rectangle(cr, x, y, w, h);
  verticalGradient(cr, y, y + h, shaded(glass, 1.55), shaded(glass, 0.8));
  cairo_fill(cr);
  // A streak of reflected sky across the pane.
  cairo_move_to(cr, x + w * 0.15, y + h);
  cairo_line_to(cr, x + w * 0.55, y);
  cairo_line_to(cr, x + w * 0.8, y);
  cairo_line_to(cr, x + w * 0.4, y + h);
  cairo_close_path(cr);
  setColour(cr, rgb(255, 255, 255, 0.08 + noise.next() * 0.08));
  cairo_fill(cr);
  if (!furnished) return;
  double pick = noise.next();
  if (pick < 0.3) {
    fillRect(cr, x, y, w, h * (0.2 + noise.next() * 0.5), rgb(236, 228, 206, 0.85));
  } else if (pick < 0.55) {
    Rgba curtain = noise.next() < 0.5 ? rgb(210, 196, 170, 0.8) : rgb(170, 184, 196, 0.8);
    fillRect(cr, x, y, w * 0.22, h, curtain);
    fillRect(cr, x + w * 0.78, y, w * 0.22, h, curtain);
  }
}

// A window set into the wall: a shaded reveal under its lintel, a frame with a mullion and a
// sill whose shadow falls below it.
void drawWindow(cairo_t* cr, double x, double y, double w, double h, const Facade& f,
                Noise& noise) {
  fillRect(cr, x - 2, y - 2, w + 4, h + 4, shaded(f.wall, 0.82));
  fillRect(cr, x, y, w, h, shaded(f.wall, 0.5));
  drawGlass(cr, x + 4, y + 6, w - 8, h - 9, f.glass, noise, true);
  cairo_rectangle(cr, x + 4, y + 6, w - 8, 8);
  verticalGradient(cr, y + 6, y + 14, rgb(0, 0, 0, 0.35), rgb(0, 0, 0, 0));
  cairo_fill(cr);
  cairo_set_line_width(cr, 3);
  cairo_rectangle(cr, x + 5.5, y + 7.5, w - 11, h - 12);
  cairo_move_to(cr, x + w / 2, y + 7.5);
  cairo_line_to(cr, x + w / 2, y + h - 4.5);
  setColour(cr, f.frame);
  cairo_stroke(cr);
  fillRect(cr, x - 4, y + h, w + 8, 4, shaded(f.frame, 0.92));
  cairo_rectangle(cr, x - 4, y + h + 4, w + 8, 5);
  verticalGradient(cr, y + h + 4, y + h + 9, rgb(0, 0, 0, 0.28), rgb(0, 0, 0, 0));
  cairo_fill(cr);
}

// A door in a reveal, with a step and a small canopy whose shadow lies on the door.
void drawDoor(cairo_t* cr, double x, double y, double w, double h, Rgba door, Rgba frame,
              bool glazed, Noise& noise) {
  fillRect(cr, x - 3, y - 3, w + 6, h + 3, shaded(frame, 0.8));
  fillRect(cr, x, y, w, h, door);
  if (glazed) {
    drawGlass(cr, x + 4, y + 4, w / 2 - 6, h - 8, rgb(50, 66, 84), noise, false);
    drawGlass(cr, x + w / 2 + 2, y + 4, w / 2 - 6, h - 8, rgb(50, 66, 84), noise, false);
  } else {
    for (double py : {y + 8, y + h * 0.55})
      fillRect(cr, x + 6, py, w - 12, h * 0.3, shaded(door, 0.85));
    fillRect(cr, x + w - 10, y + h * 0.5, 4, 8, rgb(210, 190, 120));
  }
  fillRect(cr, x - 10, y - 12, w + 20, 8, shaded(frame, 0.9));
  cairo_rectangle(cr, x - 3, y - 4, w + 6, 14);
  verticalGradient(cr, y - 4, y + 10, rgb(0, 0, 0, 0.4), rgb(0, 0, 0, 0));
  cairo_fill(cr);
  fillRect(cr, x - 6, y + h - 4, w + 12, 4, rgb(150, 148, 142));
}

// One storey of one bay at (x, y), BayPixels wide and StoreyPixels high.
void drawUpperBay(cairo_t* cr, const Facade& f, double x, double y, Noise& noise) {
  constexpr double B = BayPixels, S = StoreyPixels;
  switch (f.upper) {
    case Storey::Windows:
      drawWindow(cr, x + 30, y + 28, B - 60, S - 56, f, noise);
      break;
    case Storey::Balconies: {
      drawWindow(cr, x + 24, y + 20, B - 48, S - 40, f, noise);
      // The balcony slab and its shadow on the wall below; the railing in front.
      fillRect(cr, x + 8, y + S - 26, B - 16, 8, shaded(f.trim, 1.5));
      cairo_rectangle(cr, x + 8, y + S - 18, B - 16, 18);
      verticalGradient(cr, y + S - 18, y + S, rgb(0, 0, 0, 0.35), rgb(0, 0, 0, 0.05));
      cairo_fill(cr);
      fillRect(cr, x + 8, y + S - 58, B - 16, 32, rgb(210, 222, 230, 0.45));
      for (double bar = x + 10; bar < x + B - 10; bar += 7)
        fillRect(cr, bar, y + S - 58, 2, 32, f.trim);
      fillRect(cr, x + 8, y + S - 60, B - 16, 4, f.trim);
      break;
    }
    case Storey::CurtainWall: {
      fillRect(cr, x, y, B, S, f.wall);
      double spandrel = S * 0.28;
      for (double pane : {0.0, B / 2})
        drawGlass(cr, x + pane + 3, y + 3, B / 2 - 6, S - spandrel - 6, f.glass, noise, false);
      cairo_rectangle(cr, x, y + S - spandrel, B, spandrel);
      verticalGradient(cr, y + S - spandrel, y + S, shaded(f.wall, 0.8), shaded(f.wall, 0.6));
      cairo_fill(cr);
      for (double mullion : {0.0, B / 2 - 2, B - 4}) fillRect(cr, x + mullion, y, 4, S, f.frame);
      fillRect(cr, x, y + S - spandrel - 3, B, 4, f.frame);
      break;
    }
    case Storey::WindowBand:
      drawGlass(cr, x, y + 34, B, S - 64, f.glass, noise, true);
      cairo_rectangle(cr, x, y + 34, B, 10);
      verticalGradient(cr, y + 34, y + 44, rgb(0, 0, 0, 0.35), rgb(0, 0, 0, 0));
      cairo_fill(cr);
      for (double mullion : {0.0, B / 3, 2 * B / 3})
        fillRect(cr, x + mullion, y + 34, 4, S - 64, f.frame);
      fillRect(cr, x, y + S - 30, B, 5, f.frame);
      fillRect(cr, x, y + S - 14, B, 6, f.trim);
      break;
    case Storey::Cladding:
      for (double rib = x; rib < x + B; rib += 8) {
        fillRect(cr, rib, y, 3, S, rgb(255, 255, 255, 0.1));
        fillRect(cr, rib + 3, y, 2, S, rgb(0, 0, 0, 0.12));
      }
      fillRect(cr, x, y + 24, B, 30, shaded(f.wall, 0.55));
      drawGlass(cr, x + 4, y + 26, B - 8, 26, f.glass, noise, false);
      for (double mullion : {0.0, B / 2 - 2, B - 4})
        fillRect(cr, x + mullion, y + 24, 4, 30, f.frame);
      fillRect(cr, x, y + 54, B, 4, f.frame);
      break;
    default:
      break;
  }
}

Rgba pickOf(std::initializer_list<Rgba> colours, Noise& noise) {
  return colours.begin()[static_cast<size_t>(noise.next() * colours.size()) % colours.size()];
}

// The ground storey of bay number bay at (x, 0), BayPixels wide and StoreyPixels high.
void drawGroundBay(cairo_t* cr, const Facade& f, int bay, double x, Noise& noise) {
  constexpr double B = BayPixels, S = StoreyPixels;
  switch (f.ground) {
    case Storey::Entrance:
      if (bay == 1)
        drawDoor(cr, x + 34, S - 96, B - 68, 96, shaded(f.frame, 0.5), f.trim, true, noise);
      else
        drawWindow(cr, x + 28, 30, B - 56, 58, f, noise);
      break;
    case Storey::Doors: {
      Rgba door = pickOf({f.trim, rgb(40, 64, 52), rgb(36, 48, 84), rgb(230, 226, 214)}, noise);
      if (bay % 2 == 0) {
        drawDoor(cr, x + 16, S - 88, 34, 88, door, f.frame, false, noise);
        drawWindow(cr, x + 66, 32, 46, 56, f, noise);
      } else {
        drawWindow(cr, x + 28, 32, B - 56, 56, f, noise);
      }
      break;
    }
    case Storey::Shops: {
      // Each bay is a shop of its own: fascia, awning, window and door.
      Rgba fascia = pickOf({rgb(36, 64, 110), rgb(150, 40, 40), rgb(30, 110, 90), rgb(50, 50, 56),
                            rgb(200, 140, 40)},
                           noise);
      Rgba awning =
          pickOf({rgb(200, 60, 50), rgb(40, 120, 90), rgb(40, 80, 150), rgb(220, 170, 40)}, noise);
      fillRect(cr, x + 4, 14, B - 8, 20, fascia);
      for (double letter = x + 20; letter < x + B - 24; letter += 9 + noise.next() * 6)
        fillRect(cr, letter, 20, 5 + noise.next() * 3, 8, rgb(250, 246, 232));
      fillRect(cr, x + 4, 44, B - 8, S - 48, shaded(f.wall, 0.35));
      cairo_rectangle(cr, x + 8, 48, B - 16, S - 56);
      verticalGradient(cr, 48, S - 8, rgb(250, 228, 180), rgb(196, 150, 96));
      cairo_fill(cr);
      for (double shelf = 66; shelf < S - 16; shelf += 16)
        for (double item = x + 12; item < x + B - 16; item += 6 + noise.next() * 8)
          fillRect(
              cr, item, shelf - 4 - noise.next() * 6, 4, 4 + noise.next() * 6,
              pickOf({rgb(180, 60, 50), rgb(60, 110, 160), rgb(230, 210, 120), rgb(90, 140, 80)},
                     noise));
      drawDoor(cr, x + B - 44, S - 70, 30, 70, shaded(fascia, 0.8), rgb(60, 60, 64), true, noise);
      fillRect(cr, x + 8, 34, B - 16, 12, awning);
      for (double stripe = x + 8; stripe < x + B - 8; stripe += 12)
        fillRect(cr, stripe, 34, 6, 12, rgb(250, 248, 240));
      cairo_rectangle(cr, x + 8, 46, B - 16, 14);
      verticalGradient(cr, 46, 60, rgb(0, 0, 0, 0.4), rgb(0, 0, 0, 0));
      cairo_fill(cr);
      fillRect(cr, x, 0, 4, S, shaded(f.wall, 0.85));
      fillRect(cr, x + B - 4, 0, 4, S, shaded(f.wall, 0.85));
      break;
    }
    case Storey::Lobby:
      fillRect(cr, x, 0, B, S, f.frame);
      fillRect(cr, x, 8, B, 14, f.trim);
      cairo_rectangle(cr, x + 4, 28, B - 8, S - 32);
      verticalGradient(cr, 28, S, rgb(40, 52, 66), rgb(24, 30, 40));
      cairo_fill(cr);
      for (double pane : {4.0, B / 2 + 2})
        drawGlass(cr, x + pane, 28, B / 2 - 6, S - 32, f.glass, noise, false);
      if (bay == 1 || bay == 3) fillRect(cr, x + B / 2 - 20, 50, 40, S - 54, rgb(60, 78, 96, 0.6));
      for (double mullion : {0.0, B / 2 - 2, B - 4})
        fillRect(cr, x + mullion, 22, 4, S - 22, f.frame);
      cairo_rectangle(cr, x, 22, B, 12);
      verticalGradient(cr, 22, 34, rgb(0, 0, 0, 0.35), rgb(0, 0, 0, 0));
      cairo_fill(cr);
      break;
    case Storey::LoadingBays:
      drawUpperBay(cr, f, x, 0, noise);
      if (bay % 2 == 0) {
        fillRect(cr, x + 14, 30, B - 28, S - 30, shaded(f.trim, 0.9));
        for (double slat = 36; slat < S; slat += 5)
          fillRect(cr, x + 18, slat, B - 36, 3, shaded(f.frame, 1.0 - (slat - 36) / 600));
        cairo_rectangle(cr, x + 18, 34, B - 36, 14);
        verticalGradient(cr, 34, 48, rgb(0, 0, 0, 0.4), rgb(0, 0, 0, 0));
        cairo_fill(cr);
        for (double post : {x + 10.0, x + B - 16})
          for (double band = S - 28; band < S; band += 8)
            fillRect(cr, post, band, 6, 4, rgb(230, 190, 40));
      } else {
        drawDoor(cr, x + 46, S - 66, 34, 66, shaded(f.trim, 1.2), f.trim, false, noise);
      }
      break;
    default:
      break;
  }
}

void drawFacade(const Facade& f, const std::string& folder, bool* ok) {
  Noise noise(static_cast<unsigned>(f.file[0]) * 131 + static_cast<unsigned>(f.file[1]));
  Picture upper = makeScaledPicture(UpperBays * BayPixels, UpperStoreys * StoreyPixels);
  paintWall(upper.cr, UpperBays * BayPixels, UpperStoreys * StoreyPixels, f.wall, noise);
  for (int storey = 0; storey < UpperStoreys; ++storey)
    for (int bay = 0; bay < UpperBays; ++bay)
      drawUpperBay(upper.cr, f, bay * BayPixels, storey * StoreyPixels, noise);
  *ok = savePicture(upper, folder + f.file + ".png") && *ok;
  Picture ground = makeScaledPicture(GroundBays * BayPixels, StoreyPixels);
  paintWall(ground.cr, GroundBays * BayPixels, StoreyPixels, f.wall, noise);
  for (int bay = 0; bay < GroundBays; ++bay)
    drawGroundBay(ground.cr, f, bay, bay * BayPixels, noise);
  // A darker plinth where rain splashes the foot of the wall.
  cairo_rectangle(ground.cr, 0, StoreyPixels - 10, GroundBays * BayPixels, 10);
  verticalGradient(ground.cr, StoreyPixels - 10, StoreyPixels, rgb(0, 0, 0, 0), rgb(0, 0, 0, 0.25));
  cairo_fill(ground.cr);
  *ok = savePicture(ground, folder + f.file + "_ground.png") && *ok;
}

// Red and white bands, the top one red, as aviation rules ask of a tall chimney.
void drawChimney(const std::string& path, bool* ok) {
  Picture p = makeScaledPicture(64, 256);
  setColour(p.cr, rgb(232, 230, 226));
  cairo_paint(p.cr);
  for (double band : {0.0, 40.0, 80.0}) fillRect(p.cr, 0, band, 64, 20, rgb(196, 58, 46));
  // Soot darkens the top.
  cairo_rectangle(p.cr, 0, 0, 64, 30);
  verticalGradient(p.cr, 0, 30, rgb(20, 20, 20, 0.6), rgb(20, 20, 20, 0));
  cairo_fill(p.cr);
  for (double seam = 4; seam < 256; seam += 12) fillRect(p.cr, 0, seam, 64, 1, rgb(0, 0, 0, 0.06));
  *ok = savePicture(p, path) && *ok;
}

// Courses of roof tiles or slates, each course shading its lower edge.
constexpr double RoofPictureMetres = 2.0;
void drawRoof(const std::string& path, Rgba tile, bool* ok) {
  constexpr int Size = 128;
  Picture p = makeScaledPicture(Size, Size);
  Noise noise(53);
  setColour(p.cr, tile);
  cairo_paint(p.cr);
  constexpr double Course = 16;
  for (double y = 0; y < Size; y += Course) {
    double offset = std::fmod(y / Course, 2) * 8;
    for (double x = -offset; x < Size; x += 16) {
      fillRect(p.cr, x + 1, y, 14, Course - 3, shaded(tile, 0.9 + noise.next() * 0.2));
      fillRect(p.cr, x, y, 1, Course, rgb(0, 0, 0, 0.2));
    }
    cairo_rectangle(p.cr, 0, y + Course - 5, Size, 5);
    verticalGradient(p.cr, y + Course - 5, y + Course, rgb(0, 0, 0, 0.05), rgb(0, 0, 0, 0.35));
    cairo_fill(p.cr);
  }
  *ok = savePicture(p, path) && *ok;
}
constexpr Rgba SlateRoof = rgb(84, 92, 108);
constexpr Rgba TileRoof = rgb(150, 78, 58);

ModelMaterial material(const char* name, Rgba c, const std::string& texture = "") {
  ModelMaterial m;
  m.name = name;
  m.r = c.r;
  m.g = c.g;
  m.b = c.b;
  m.texture = texture;
  return m;
}

int texturedMaterial(Model& model, const std::string& name) {
  return addMaterial(model, material(name.c_str(), rgb(255, 255, 255), "Texture/" + name + ".png"));
}

struct FacadeMaterials {
  int upper, ground, wall, plinth;
};

FacadeMaterials facadeMaterials(Model& model, const Facade& f) {
  return {texturedMaterial(model, f.file), texturedMaterial(model, std::string(f.file) + "_ground"),
          addMaterial(model, material("wall", f.wall)),
          addMaterial(model, material("plinth", rgb(128, 126, 120)))};
}

// One band of a wall from `from` to `to` along the ground, between heights y0 and y1, its
// picture stretched a little so that whole bays and storeys fit.
void addWallBand(Model& model, int material, Vec from, Vec to, double y0, double y1, Vec outward,
                 double bayWidth, int pictureBays, double storeyHeight, int pictureStoreys) {
  double length = std::hypot(to.x - from.x, to.z - from.z);
  double u = std::max(1.0, std::round(length / bayWidth)) / pictureBays;
  double v = std::max(1.0, std::round((y1 - y0) / storeyHeight)) / pictureStoreys;
  addQuad(model, material, {from.x, y0, from.z}, {to.x, y0, to.z}, {to.x, y1, to.z},
          {from.x, y1, from.z}, outward, {0, v}, {u, v}, {u, 0}, {0, 0});
}

// The four walls round a block between heights y0 and y1, in a picture of pictureBays bays and
// pictureStoreys storeys of storeyHeight.
void addWallRing(Model& model, int material, double bayWidth, double x0, double x1, double z0,
                 double z1, double y0, double y1, int pictureBays, double storeyHeight,
                 int pictureStoreys) {
  struct Side {
    Vec from, to, outward;
  };
  const Side sides[] = {{{x0, 0, z0}, {x1, 0, z0}, {0, 0, -1}},
                        {{x1, 0, z0}, {x1, 0, z1}, {1, 0, 0}},
                        {{x1, 0, z1}, {x0, 0, z1}, {0, 0, 1}},
                        {{x0, 0, z1}, {x0, 0, z0}, {-1, 0, 0}}};
  for (const Side& s : sides)
    addWallBand(model, material, s.from, s.to, y0, y1, s.outward, bayWidth, pictureBays,
                storeyHeight, pictureStoreys);
}

// The walls of a block standing on groundY: the ground storey, and the storeys above it up to top.
void addWalls(Model& model, const FacadeMaterials& m, const Facade& f, double x0, double x1,
              double z0, double z1, double groundY, double top) {
  double firstFloor = std::min(top, groundY + f.groundHeight);
  addWallRing(model, m.ground, f.bayWidth, x0, x1, z0, z1, groundY, firstFloor, GroundBays,
              firstFloor - groundY, 1);
  if (top > firstFloor + 0.01)
    addWallRing(model, m.upper, f.bayWidth, x0, x1, z0, z1, firstFloor, top, UpperBays,
                f.storeyHeight, UpperStoreys);
}

// A block standing on the ground at 0 carries on below it to the foundation.
void addPlinth(Model& model, const FacadeMaterials& m, double x0, double x1, double z0, double z1) {
  addBox(model, m.plinth, {x0, FoundationY, z0}, {x1, 0, z1}, "-y+y");
}

// A flat roof behind a parapet that stands a little proud of the walls: light coping round the
// edge, a membrane a little lower inside it, seen from the line where it runs on its viaduct.
constexpr double FlatRoofPictureMetres = 8.0;
void addFlatRoof(Model& model, double x0, double x1, double z0, double z1, double top) {
  int coping = addMaterial(model, material("coping", rgb(196, 194, 188)));
  int membrane = texturedMaterial(model, "roof_flat");
  double out = 0.2, in = 0.15, parapet = top + 0.5, deck = top + 0.15;
  addBox(model, coping, {x0 - out, top, z0 - out}, {x1 + out, parapet, z1 + out}, "+y");
  double u = (x1 - x0) / FlatRoofPictureMetres, v = (z1 - z0) / FlatRoofPictureMetres;
  addQuad(model, membrane, {x0 + in, deck, z0 + in}, {x1 - in, deck, z0 + in},
          {x1 - in, deck, z1 - in}, {x0 + in, deck, z1 - in}, {0, 1, 0}, {0, v}, {u, v}, {u, 0},
          {0, 0});
  // The parapet's top and its inner face, on each side in turn.
  struct Edge {
    Vec outerA, outerB, innerA, innerB, inward;
  };
  const Edge edges[] = {
      {{x0 - out, 0, z0 - out},
       {x1 + out, 0, z0 - out},
       {x0 + in, 0, z0 + in},
       {x1 - in, 0, z0 + in},
       {0, 0, 1}},
      {{x1 + out, 0, z0 - out},
       {x1 + out, 0, z1 + out},
       {x1 - in, 0, z0 + in},
       {x1 - in, 0, z1 - in},
       {-1, 0, 0}},
      {{x1 + out, 0, z1 + out},
       {x0 - out, 0, z1 + out},
       {x1 - in, 0, z1 - in},
       {x0 + in, 0, z1 - in},
       {0, 0, -1}},
      {{x0 - out, 0, z1 + out},
       {x0 - out, 0, z0 - out},
       {x0 + in, 0, z1 - in},
       {x0 + in, 0, z0 + in},
       {1, 0, 0}},
  };
  auto at = [](Vec p, double y) { return Vec{p.x, y, p.z}; };
  for (const Edge& e : edges) {
    addQuad(model, coping, at(e.outerA, parapet), at(e.outerB, parapet), at(e.innerB, parapet),
            at(e.innerA, parapet), {0, 1, 0});
    addQuad(model, coping, at(e.innerA, deck), at(e.innerB, deck), at(e.innerB, parapet),
            at(e.innerA, parapet), e.inward);
  }
}

// A roof membrane in sheets, with seams, darker patches where water stands and a hatch.
void drawFlatRoof(const std::string& path, bool* ok) {
  constexpr int Size = 128;
  Picture p = makeScaledPicture(Size, Size);
  Noise noise(67);
  paintWall(p.cr, Size, Size, rgb(104, 106, 108), noise);
  for (int i = 0; i < 8; ++i) {
    double x = noise.next() * Size, y = noise.next() * Size;
    cairo_save(p.cr);
    cairo_translate(p.cr, x, y);
    cairo_scale(p.cr, 10 + noise.next() * 14, 6 + noise.next() * 8);
    cairo_arc(p.cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(p.cr);
    setColour(p.cr, rgb(40, 44, 48, 0.12));
    cairo_fill(p.cr);
  }
  for (double seam = 0; seam < Size; seam += 16)
    fillRect(p.cr, seam, 0, 1.5, Size, rgb(150, 152, 154));
  fillRect(p.cr, 70, 40, 14, 14, rgb(150, 150, 146));
  fillRect(p.cr, 72, 42, 10, 10, rgb(120, 122, 122));
  *ok = savePicture(p, path) && *ok;
}

// Machinery on a flat roof: a few boxes of plant and ducts at (x, z), standing on y.
void addRoofPlant(Model& model, double x, double z, double y) {
  int plant = addMaterial(model, material("plant", rgb(170, 174, 178)));
  int grille = addMaterial(model, material("grille", rgb(72, 76, 82)));
  addBox(model, plant, {x - 0.9, y, z - 0.6}, {x + 0.9, y + 1.0, z + 0.6}, "-y");
  addBox(model, grille, {x - 0.6, y + 1.0, z - 0.4}, {x + 0.6, y + 1.05, z + 0.4}, "-y");
  addBox(model, plant, {x + 1.3, y, z - 0.2}, {x + 1.7, y + 0.6, z + 0.2}, "-y");
}

// A thin sheet seen from both sides: a quad facing outward and its twin facing the other way.
void addSheet(Model& model, int material, Vec a, Vec b, Vec c, Vec d, Vec outward, UV ua = {0, 1},
              UV ub = {1, 1}, UV uc = {1, 0}, UV ud = {0, 0}) {
  addQuad(model, material, a, b, c, d, outward, ua, ub, uc, ud);
  addQuad(model, material, a, b, c, d, outward * -1, ua, ub, uc, ud);
}

// Walls with a pitched roof whose ridge runs along z; the gables are plain wall.
void addGabled(Model& model, const FacadeMaterials& m, int roof, const Facade& f, double x0,
               double x1, double z0, double z1, double eaves, double ridge) {
  addPlinth(model, m, x0, x1, z0, z1);
  addWalls(model, m, f, x0, x1, z0, z1, 0, eaves);
  double mid = (x0 + x1) / 2, o = 0.35;
  double slope = std::hypot(mid - x0 + o, ridge - eaves + 0.2) / RoofPictureMetres;
  double along = (z1 - z0 + 2 * o) / RoofPictureMetres;
  addSheet(model, roof, {x0 - o, eaves - 0.2, z0 - o}, {x0 - o, eaves - 0.2, z1 + o},
           {mid, ridge, z1 + o}, {mid, ridge, z0 - o}, {-1, 1, 0}, {0, slope}, {along, slope},
           {along, 0}, {0, 0});
  addSheet(model, roof, {x1 + o, eaves - 0.2, z1 + o}, {x1 + o, eaves - 0.2, z0 - o},
           {mid, ridge, z0 - o}, {mid, ridge, z1 + o}, {1, 1, 0}, {0, slope}, {along, slope},
           {along, 0}, {0, 0});
  addTriangle(model, m.wall, {x0, eaves, z0}, {x1, eaves, z0}, {mid, ridge, z0}, {0, 0, -1});
  addTriangle(model, m.wall, {x1, eaves, z1}, {x0, eaves, z1}, {mid, ridge, z1}, {0, 0, 1});
}

// A brick chimney stack with a darker cap, from its foot up to top.
void addChimneyStack(Model& model, double x, double z, double foot, double top) {
  int brick = addMaterial(model, material("chimney", rgb(140, 74, 58)));
  int cap = addMaterial(model, material("chimney cap", rgb(70, 66, 64)));
  addBox(model, brick, {x - 0.4, foot, z - 0.4}, {x + 0.4, top - 0.15, z + 0.4}, "-y");
  addBox(model, cap, {x - 0.45, top - 0.15, z - 0.45}, {x + 0.45, top, z + 0.45}, "-y");
}

Model stationBuilding() {
  Model model;
  FacadeMaterials walls = facadeMaterials(model, Station);
  int line = addMaterial(model, material("line band", palette::Line));
  int soffit = addMaterial(model, material("canopy soffit", rgb(226, 230, 234)));
  int steel = addMaterial(model, material("steel", rgb(70, 78, 92)));
  addPlinth(model, walls, -7, 7, -18, 18);
  addWalls(model, walls, Station, -7, 7, -18, 18, 0, 9);
  addFlatRoof(model, -7, 7, -18, 18, 9);
  addBox(model, line, {7.0, 7.0, -18.05}, {7.25, 8.2, 18.05}, "-x");
  // The entrance canopy toward the line, on two posts.
  addBox(model, line, {7, 3.6, -8}, {10, 3.9, 8}, "-y");
  addBox(model, soffit, {7, 3.6, -8}, {10, 3.9, 8}, "-x+x+y-z+z");
  for (double z : {-7.4, 7.4})
    addBox(model, steel, {9.4, 0, z - 0.12}, {9.64, 3.6, z + 0.12}, "-y+y");
  // The ticket hall's clerestory, glazed all round, with the line's name board.
  addWallRing(model, walls.upper, Station.bayWidth, -4, 4, -6, 6, 9.5, 12.6, UpperBays,
              Station.storeyHeight, UpperStoreys);
  addBox(model, steel, {-4.1, 12.6, -6.1}, {4.1, 13, 6.1}, "");
  addBox(model, line, {4.0, 11.3, -3}, {4.15, 12.5, 3}, "-x");
  return model;
}

Model shops() {
  Model model;
  FacadeMaterials flats = facadeMaterials(model, Flats);
  // Shop fronts stand a little proud of the flats above.
  addPlinth(model, flats, -5, 5, -12, 12);
  addWalls(model, flats, Flats, -5, 5, -12, 12, 0, Flats.groundHeight);
  addBox(model, flats.plinth, {4.6, Flats.groundHeight, -12}, {5, Flats.groundHeight, 12},
         "-x+x-y-z+z");
  double top = Flats.groundHeight + 2 * Flats.storeyHeight;
  addWallRing(model, flats.upper, Flats.bayWidth, -5, 4.6, -12, 12, Flats.groundHeight, top,
              UpperBays, Flats.storeyHeight, UpperStoreys);
  addFlatRoof(model, -5, 4.6, -12, 12, top);
  return model;
}

Model apartmentBlock() {
  Model model;
  FacadeMaterials walls = facadeMaterials(model, Apartment);
  addWalls(model, walls, Apartment, -3.5, 3.5, -6.5, 6.5, FoundationY, 5 * Apartment.storeyHeight);
  addFlatRoof(model, -3.5, 3.5, -6.5, 6.5, 14.5);
  // The lift and stair housing, and the plant beside it.
  addBox(model, walls.wall, {-1.5, 14.65, -2}, {1.5, 16.3, 2}, "-y+y");
  addBox(model, addMaterial(model, material("housing roof", rgb(88, 90, 94))), {-1.6, 16.3, -2.1},
         {1.6, 16.5, 2.1}, "");
  addRoofPlant(model, 0.2, 4.2, 14.65);
  addRoofPlant(model, -1.2, -4.4, 14.65);
  return model;
}

Model offices() {
  Model model;
  FacadeMaterials walls = facadeMaterials(model, Office);
  // Six storeys of offices over the lobby, and a plant floor set back behind its louvres.
  double top = FoundationY + Office.groundHeight + 6 * Office.storeyHeight;
  addWalls(model, walls, Office, -4.5, 4.5, -5.5, 5.5, FoundationY, top);
  addFlatRoof(model, -4.5, 4.5, -5.5, 5.5, top);
  int louvres = addMaterial(model, material("louvres", rgb(120, 126, 134)));
  addBox(model, louvres, {-3, top + 0.15, -3.8}, {3, 25.3, 3.8}, "-y+y");
  addBox(model, walls.wall, {-3.1, 25.3, -3.9}, {3.1, 25.7, 3.9}, "");
  addRoofPlant(model, 0, 4.6, top + 0.15);
  return model;
}

Model smallHouse() {
  Model model;
  FacadeMaterials walls = facadeMaterials(model, House);
  int roof = texturedMaterial(model, "roof_slate");
  addGabled(model, walls, roof, House, -4, 4, -4, 4, 5.6, 8.2);
  addChimneyStack(model, 2.1, 1.6, 6.2, 8.0);
  return model;
}

Model terracedHouses() {
  Model model;
  FacadeMaterials walls = facadeMaterials(model, Terrace);
  int roof = texturedMaterial(model, "roof_tiles");
  addGabled(model, walls, roof, Terrace, -4, 4, -10, 10, 6, 8.8);
  for (double z : {-7.5, -2.5, 2.5, 7.5}) addChimneyStack(model, -0.8, z, 8.0, 9.6);
  return model;
}

Model school() {
  Model model;
  FacadeMaterials walls = facadeMaterials(model, School);
  int clockFace = addMaterial(model, material("clock", rgb(246, 244, 236)));
  int hands = addMaterial(model, material("clock hands", palette::Navy));
  addWalls(model, walls, School, -6, 6, -17, 17, FoundationY, 10.5);
  addFlatRoof(model, -6, 6, -17, 17, 10.5);
  // The clock tower, brick like the walls, with a white face and its hands on the line's side.
  addBox(model, walls.wall, {-2, 10.65, -2.5}, {2, 13.6, 2.5}, "-y+y");
  addBox(model, addMaterial(model, material("tower cap", rgb(226, 220, 206))), {-2.1, 13.6, -2.6},
         {2.1, 14, 2.6}, "");
  addBox(model, clockFace, {2.0, 11.5, -1}, {2.1, 13.2, 1}, "-x");
  addBox(model, hands, {2.1, 12.3, -0.05}, {2.12, 13.0, 0.05}, "-x");
  addBox(model, hands, {2.1, 12.3, -0.05}, {2.12, 12.4, 0.6}, "-x");
  addRoofPlant(model, -3, 9, 10.65);
  return model;
}

Model warehouse() {
  Model model;
  FacadeMaterials walls = facadeMaterials(model, Warehouse);
  int roof = addMaterial(model, material("roof", rgb(128, 134, 140)));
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
  FacadeMaterials walls = facadeMaterials(model, Factory);
  int roof = addMaterial(model, material("roof", rgb(112, 120, 132)));
  int northLight = addMaterial(model, material("north light", rgb(120, 150, 176)));
  int chimney = texturedMaterial(model, "chimney");
  addPlinth(model, walls, -15, 15, -25, 25);
  addWalls(model, walls, Factory, -15, 15, -25, 25, 0, 12);
  addFlatRoof(model, -15, 15, -25, 25, 12);
  // A saw-tooth roof: each tooth's steep face is glass turned away from the sun.
  for (int i = 0; i < 5; ++i) {
    double z = -25 + i * 10;
    addSheet(model, roof, {-15, 12.5, z}, {15, 12.5, z}, {15, 16, z + 8}, {-15, 16, z + 8},
             {0, 1, -1});
    addQuad(model, northLight, {-15, 12.5, z + 8}, {15, 12.5, z + 8}, {15, 16, z + 8},
            {-15, 16, z + 8}, {0, 0, 1});
    for (double x : {-15.0, 15.0})
      addTriangle(model, walls.wall, {x, 12.5, z}, {x, 12.5, z + 8}, {x, 16, z + 8}, {x, 0, 0});
  }
  // The chimney is the landmark seen from the whole line.
  addFrustum(model, chimney, 8, 0, 0, 2.4, 72, 1.5, 10, 0);
  // The boiler house rises through the roof.
  addWallRing(model, walls.upper, Factory.bayWidth, 5, 11, -8, -3, 12, 18, UpperBays,
              Factory.storeyHeight, UpperStoreys);
  addBox(model, roof, {5, 18, -8}, {11, 18, -3}, "-x+x-y-z+z");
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

// One tree seen from above: its shadow, its crown and the light on the crown's sunny side.
void drawTreeTop(cairo_t* cr, double x, double y, double r, Noise& noise) {
  cairo_arc(cr, x + r * 0.5, y + r * 0.5, r, 0, 2 * M_PI);
  setColour(cr, rgb(20, 34, 20, 0.45));
  cairo_fill(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  setColour(cr, noise.next() < 0.5 ? rgb(52, 92, 48) : rgb(64, 104, 52));
  cairo_fill(cr);
  cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.55, 0, 2 * M_PI);
  setColour(cr, rgb(140, 190, 100, 0.35));
  cairo_fill(cr);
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
    case 1: {  // paved square with planted trees, benches and a fountain
      cairo_rectangle(cr, ix, iy, iw, iw);
      setColour(cr, rgb(190, 180, 162));
      cairo_fill(cr);
      for (double g = 0; g < iw; g += 6) {
        cairo_rectangle(cr, ix + g, iy, 1, iw);
        cairo_rectangle(cr, ix, iy + g, iw, 1);
      }
      setColour(cr, rgb(0, 0, 0, 0.05));
      cairo_fill(cr);
      double mid = ix + iw / 2, middle = iy + iw / 2;
      cairo_arc(cr, mid, middle, 16, 0, 2 * M_PI);
      setColour(cr, rgb(170, 166, 156));
      cairo_fill(cr);
      cairo_arc(cr, mid, middle, 12, 0, 2 * M_PI);
      setColour(cr, rgb(90, 140, 170));
      cairo_fill(cr);
      for (double along = iy + 14; along < iy + iw - 10; along += 26) {
        for (double side : {ix + 14, ix + iw - 14}) {
          drawTreeTop(cr, side, along, 8, noise);
          fillRect(cr, side + (side < mid ? 10 : -14), along + 8, 4, 9, rgb(120, 90, 60));
        }
      }
      break;
    }
    case 2:  // park: lawns, paths, a pond and clumps of trees
      cairo_rectangle(cr, ix, iy, iw, iw);
      setColour(cr, rgb(104, 146, 84));
      cairo_fill(cr);
      for (int i = 0; i < 14; ++i) {
        cairo_arc(cr, ix + noise.next() * iw, iy + noise.next() * iw, 8 + noise.next() * 16, 0,
                  2 * M_PI);
        setColour(cr, noise.next() < 0.5 ? rgb(90, 134, 74, 0.6) : rgb(122, 160, 92, 0.6));
        cairo_fill(cr);
      }
      cairo_save(cr);
      cairo_translate(cr, ix + iw * 0.72, iy + iw * 0.3);
      cairo_scale(cr, 26, 16);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      setColour(cr, rgb(80, 128, 156));
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 2);
      setColour(cr, rgb(150, 150, 120));
      cairo_stroke(cr);
      cairo_move_to(cr, ix, iy + iw * 0.3);
      cairo_curve_to(cr, ix + iw * 0.4, iy + iw * 0.2, ix + iw * 0.5, iy + iw * 0.8, ix + iw,
                     iy + iw * 0.7);
      cairo_move_to(cr, ix + iw * 0.6, iy);
      cairo_line_to(cr, ix + iw * 0.45, iy + iw);
      cairo_set_line_width(cr, 4);
      setColour(cr, rgb(206, 196, 172));
      cairo_stroke(cr);
      for (int i = 0; i < 9; ++i)
        drawTreeTop(cr, ix + iw * (0.1 + 0.3 * noise.next()),
                    iy + iw * (0.55 + 0.35 * noise.next()), 6 + noise.next() * 5, noise);
      for (int i = 0; i < 4; ++i)
        drawTreeTop(cr, ix + iw * (0.08 + 0.3 * noise.next()),
                    iy + iw * (0.05 + 0.15 * noise.next()), 6 + noise.next() * 4, noise);
      break;
    default:  // gardens of small plots, each with a shed, a path and a tree or two
      for (double py = iy; py < iy + iw - 1; py += iw / 4)
        for (double px = ix; px < ix + iw - 1; px += iw / 3) {
          double pw = iw / 3 - 2, ph = iw / 4 - 2;
          cairo_rectangle(cr, px + 1, py + 1, pw, ph);
          setColour(cr, pickOf({rgb(112, 150, 88), rgb(126, 158, 92), rgb(100, 140, 80)}, noise));
          cairo_fill(cr);
          cairo_rectangle(cr, px + 1, py + 1, pw, ph);
          cairo_set_line_width(cr, 2);
          setColour(cr, rgb(62, 96, 52));
          cairo_stroke(cr);
          fillRect(cr, px + pw / 2, py + 1, 3, ph * 0.6, rgb(196, 186, 164));
          fillRect(cr, px + 4 + noise.next() * (pw - 16), py + ph - 12, 10, 8, rgb(150, 110, 80));
          drawTreeTop(cr, px + pw * (0.6 + 0.25 * noise.next()),
                      py + ph * (0.3 + 0.3 * noise.next()), 4 + noise.next() * 3, noise);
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
  for (const Facade& f : Facades) drawFacade(f, object + "Texture/", &ok);
  drawChimney(object + "Texture/chimney.png", &ok);
  drawFlatRoof(object + "Texture/roof_flat.png", &ok);
  drawRoof(object + "Texture/roof_slate.png", SlateRoof, &ok);
  drawRoof(object + "Texture/roof_tiles.png", TileRoof, &ok);
  return ok && writeGroundTexture(model + "Texture/ground.png") &&
         writeLeafTexture(object + "Texture/leaves.png") &&
         saveModel(floorModel(), assetFilePath(assetsDir, Asset::Floor)) &&
         saveModel(tree(), assetFilePath(assetsDir, Asset::Tree)) &&
         saveModel(stationBuilding(), assetFilePath(assetsDir, Asset::Building1_0)) &&
         saveModel(shops(), assetFilePath(assetsDir, Asset::Building1_1)) &&
         saveModel(apartmentBlock(), assetFilePath(assetsDir, Asset::CommonBuilding1)) &&
         saveModel(offices(), assetFilePath(assetsDir, Asset::CommonBuilding2)) &&
         saveModel(smallHouse(), assetFilePath(assetsDir, Asset::CommonBuilding3)) &&
         saveModel(terracedHouses(), assetFilePath(assetsDir, Asset::CommonBuilding4)) &&
         saveModel(school(), assetFilePath(assetsDir, Asset::Building0_2)) &&
         saveModel(warehouse(), assetFilePath(assetsDir, Asset::Building0_3)) &&
         saveModel(pavilion(), assetFilePath(assetsDir, Asset::Building0_4)) &&
         saveModel(factory(), assetFilePath(assetsDir, Asset::Building0_5));
}
