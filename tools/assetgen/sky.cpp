#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assetgen.h"
#include "drawing.h"
#include "layouts/sun_light.h"
#include "model_writer.h"

// The sky behind the world and the band of hills that closes the horizon. The sky picture is
// stretched over the whole window and never scrolls, so each of its rows is one height above the
// horizon; the hills fade into the haze that the picture puts there.

namespace {

double smoothstep(double edge0, double edge1, double x) {
  double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

unsigned hash2d(int x, int y, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

double hashUnit(int x, int y, unsigned seed) {
  return (hash2d(x, y, seed) & 0xffff) / 65535.0;
}

double valueNoise2d(double x, double y, unsigned seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  double fx = x - ix, fy = y - iy;
  double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  double top = hashUnit(ix, iy, seed) * (1 - sx) + hashUnit(ix + 1, iy, seed) * sx;
  double bottom = hashUnit(ix, iy + 1, seed) * (1 - sx) + hashUnit(ix + 1, iy + 1, seed) * sx;
  return top * (1 - sy) + bottom * sy;
}

// Four octaves of value noise, 0..1 about 0.5: the cauliflower edge of a cumulus.
double fractalNoise(double x, double y, unsigned seed) {
  double sum = 0, amplitude = 0.5;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amplitude * valueNoise2d(x, y, seed + octave * 101);
    x *= 2.03;
    y *= 2.03;
    amplitude *= 0.5;
  }
  return sum / 0.9375;
}

// ---- Sky picture ----------------------------------------------------------------------------

struct Colour {
  double r, g, b;  // 0..255
};

Colour mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr int SkyWidth = 1920, SkyHeight = 1080;
// A level camera with a 60 degree view puts the horizon at mid-height.
constexpr double HorizonY = SkyHeight / 2.0;
constexpr double FocalPixels = HorizonY / 0.57735027;  // half height over tan 30 degrees

constexpr Colour Zenith = {52, 112, 192};
constexpr Colour HorizonHaze = {208, 220, 230};
constexpr Colour HorizonGlow = {226, 228, 226};
constexpr Colour GroundHaze = {178, 190, 190};
constexpr Colour CloudLit = {255, 253, 247};
constexpr Colour CloudShade = {150, 164, 190};

// Deep blue overhead paling to a haze at the horizon; a little lighter on the sun's side.
Colour skyAt(double x, double y) {
  if (y >= HorizonY) {
    double down = (y - HorizonY) / (SkyHeight - HorizonY);
    return mix(HorizonHaze, GroundHaze, smoothstep(0, 0.5, down));
  }
  double up = (HorizonY - y) / HorizonY;
  Colour c = mix(HorizonHaze, Zenith, std::pow(up, 0.55));
  c = mix(c, HorizonGlow, std::exp(-up * 30) * 0.7);
  double sunSide = -Sun.direction[0] * (1 - x / SkyWidth) * (1 - up * 0.5);
  return mix(c, HorizonGlow, 0.12 * sunSide);
}

struct Puff {
  double x, y, radius;
};

// One cumulus as the picture shows it: puffs on a flat base, lit from the screen direction of
// the sun, hazed by its distance.
struct Cloud {
  std::vector<Puff> puffs;
  double left, right, top, base;
  double size;            // the cloud's width in pixels
  double lightX, lightY;  // toward the sun on the screen, unit
  double haze;            // 0 near, toward 1 at the horizon
  unsigned seed;
};

// Where the point opposite the sun lies on the screen: shadows on a cloud fall toward it.
void antiSolarPoint(double* x, double* y) {
  const float* s = Sun.direction;
  *x = SkyWidth / 2.0 + s[0] / s[2] * FocalPixels;
  *y = HorizonY - s[1] / s[2] * FocalPixels;
}

Cloud makeCloud(Noise& noise, unsigned seed) {
  // Cumulus float at one height; the farther away, the lower and smaller they look.
  constexpr double CloudBase = 1400;  // metres above the eye
  double distance = 3400 * std::pow(9.0, noise.next());
  double metres = 500 + noise.next() * 1100;
  Cloud cloud;
  cloud.seed = seed;
  cloud.size = metres / distance * FocalPixels;
  cloud.base = HorizonY - CloudBase / distance * FocalPixels;
  double centre = -100 + noise.next() * (SkyWidth + 200);
  double height = cloud.size * (0.32 + noise.next() * 0.22);
  cloud.haze = 1 - std::exp(-distance / 16000);
  int count = 5 + static_cast<int>(noise.next() * 4);
  for (int i = 0; i < count; ++i) {
    double t = (i + 0.5 + (noise.next() - 0.5) * 0.6) / count;
    double dome = std::pow(std::sin(M_PI * t), 0.7);
    double radius = height * (0.3 + 0.45 * dome) * (0.8 + noise.next() * 0.4);
    cloud.puffs.push_back(
        {centre + (t - 0.5) * cloud.size * 0.85, cloud.base - radius * 0.65, radius});
  }
  int towers = 1 + static_cast<int>(noise.next() * 3);
  for (int i = 0; i < towers; ++i) {
    double radius = height * (0.28 + noise.next() * 0.16);
    cloud.puffs.push_back({centre + (noise.next() - 0.5) * cloud.size * 0.45,
                           cloud.base - height * (0.55 + noise.next() * 0.3), radius});
  }
  // The edge's noise can carry cloud out to 1.35 radii from a puff's centre.
  constexpr double Reach = 1.4;
  cloud.left = cloud.right = centre;
  cloud.top = cloud.base;
  for (const Puff& p : cloud.puffs) {
    cloud.left = std::min(cloud.left, p.x - p.radius * Reach);
    cloud.right = std::max(cloud.right, p.x + p.radius * Reach);
    cloud.top = std::min(cloud.top, p.y - p.radius * Reach);
  }
  double ax, ay;
  antiSolarPoint(&ax, &ay);
  double dx = centre - ax, dy = cloud.base - height / 2 - ay;
  double length = std::hypot(dx, dy);
  cloud.lightX = dx / length;
  cloud.lightY = dy / length;
  return cloud;
}

// The width in pixels over which a cloud's flat base fades out.
double baseEdge(const Cloud& cloud) {
  return std::max(2.0, cloud.size / 60);
}

// How much cloud there is at a point: above 0 inside, with a ragged edge and a flat base.
double cloudDensity(const Cloud& cloud, double x, double y) {
  double inside = -1;
  for (const Puff& p : cloud.puffs)
    inside = std::max(inside, 1 - std::hypot(x - p.x, y - p.y) / p.radius);
  double scale = cloud.size / 7;
  inside += (fractalNoise(x / scale, y / scale, cloud.seed) - 0.5) * 0.7;
  double edge = baseEdge(cloud);
  double base =
      cloud.base + (valueNoise2d(x / (cloud.size / 10), 0.5, cloud.seed + 9) - 0.5) * 3 * edge;
  return inside * smoothstep(base + edge, base - 2 * edge, y);
}

void drawCloud(const Cloud& cloud, std::vector<Colour>& sky) {
  int x0 = std::max(0, static_cast<int>(cloud.left));
  int x1 = std::min(SkyWidth - 1, static_cast<int>(cloud.right) + 1);
  int y0 = std::max(0, static_cast<int>(cloud.top));
  // The base wanders by up to one and a half edges and fades out over one more.
  double edge = baseEdge(cloud);
  int y1 = std::min(static_cast<int>(HorizonY) - 1, static_cast<int>(cloud.base + 3 * edge) + 1);
  double step = cloud.size * 0.035;
  // The edge fades over at least three pixels, so that a small cloud in front of another shows
  // no hard line.
  double softness = std::max(0.12, 15 / cloud.size);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double density = cloudDensity(cloud, x, y);
      if (density <= 0) continue;
      // The more cloud lies toward the sun, the less of its light gets here.
      double shadow = 0;
      for (int k = 1; k <= 4; ++k) {
        double d =
            cloudDensity(cloud, x + cloud.lightX * step * k * k, y + cloud.lightY * step * k * k);
        shadow += std::max(d, 0.0);
      }
      // The base is lit only by the sky and the ground below it.
      double above = (cloud.base - y) / (cloud.base - cloud.top);
      double lit = std::exp(-shadow * 1.1) * (0.55 + 0.45 * smoothstep(0, 0.4, above));
      Colour& pixel = sky[y * SkyWidth + x];
      Colour c = mix(CloudShade, CloudLit, lit);
      c = mix(c, skyAt(x, y), cloud.haze * 0.75);
      double alpha = smoothstep(0, softness, density) * (1 - cloud.haze * 0.35);
      pixel = mix(pixel, c, alpha);
    }
}

// Long thin streaks of haze lying along the horizon.
void drawHazeStreaks(std::vector<Colour>& sky) {
  Noise noise(53);
  for (int s = 0; s < 7; ++s) {
    double cx = noise.next() * SkyWidth, cy = HorizonY - 16 - noise.next() * 60;
    double halfLength = 200 + noise.next() * 420, halfHeight = 6 + noise.next() * 8;
    double strength = 0.12 + noise.next() * 0.14;
    int y0 = std::max(0, static_cast<int>(cy - 3 * halfHeight));
    int y1 = std::min(static_cast<int>(HorizonY), static_cast<int>(cy + 3 * halfHeight));
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < SkyWidth; ++x) {
        double u = (x - cx) / halfLength, v = (y - cy) / halfHeight;
        double a = std::exp(-u * u * 2 - v * v) * strength *
                   (0.6 + 0.8 * valueNoise2d(x / 60.0, y / 8.0, 61 + s));
        if (a < 0.004) continue;
        Colour& pixel = sky[y * SkyWidth + x];
        pixel = mix(pixel, HorizonGlow, std::min(a, 1.0));
      }
  }
}

bool writeSkyPicture(const std::string& path) {
  std::vector<Colour> sky(SkyWidth * SkyHeight);
  for (int y = 0; y < SkyHeight; ++y)
    for (int x = 0; x < SkyWidth; ++x) sky[y * SkyWidth + x] = skyAt(x, y);
  drawHazeStreaks(sky);
  Noise noise(21);
  std::vector<Cloud> clouds;
  for (unsigned c = 0; c < 40; ++c) clouds.push_back(makeCloud(noise, 300 + c * 17));
  // The farthest first, so that nearer clouds stand in front of them.
  std::stable_sort(clouds.begin(), clouds.end(),
                   [](const Cloud& a, const Cloud& b) { return a.base > b.base; });
  for (const Cloud& cloud : clouds) drawCloud(cloud, sky);

  Picture p = makePicture(SkyWidth, SkyHeight, true);
  cairo_surface_flush(p.surface);
  unsigned char* data = cairo_image_surface_get_data(p.surface);
  int stride = cairo_image_surface_get_stride(p.surface);
  for (int y = 0; y < SkyHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < SkyWidth; ++x) {
      const Colour& c = sky[y * SkyWidth + x];
      auto channel = [&](double v) {
        return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
      };
      row[x] = 0xff000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
    }
  }
  cairo_surface_mark_dirty(p.surface);
  return savePicture(p, path);
}

// ---- Hills band -----------------------------------------------------------------------------

ModelMaterial hazyMaterial(const char* name, const std::string& texture, double diffuse,
                           double emissive, double smoothing) {
  ModelMaterial m;
  m.name = name;
  m.texture = texture;
  m.diffuse = diffuse;
  m.emissive = emissive;
  m.smoothingAngle = smoothing;
  return m;
}

// One range of the band: its foot stands at depth foot, its crest at depth crest, with its
// slope rising between them through rows whose heights vary along the range.
struct HillRange {
  double foot, crest;
  double baseHeight, heightRange, wavelength;
  unsigned seed;
  int rows;
  double textureMetres;  // the hill texture's width on the ground
};

// Vertices shared between neighbouring faces, so that the slopes are shaded as one surface.
void addHillRange(Model& model, int material, const HillRange& range, double halfWidth, double step,
                  double (*bend)(double)) {
  auto crest = [&](double x) {
    return range.baseHeight + range.heightRange * valueNoise1d(x / range.wavelength, range.seed);
  };
  // How far up its crest each row stands: a rounded slope whose shoulder varies on its own.
  auto rise = [&](double x, int row) {
    double t = static_cast<double>(row) / range.rows;
    double shoulder = valueNoise1d(x / 45 + 11, range.seed + 7) - 0.5;
    return t * t * (3 - 2 * t) + 0.35 * shoulder * std::sin(M_PI * t);
  };
  int columns = static_cast<int>(std::lround(2 * halfWidth / step));
  int first = static_cast<int>(model.vertices.size());
  std::vector<UV> uvs;
  for (int column = 0; column <= columns; ++column) {
    double x = -halfWidth + column * step;
    for (int row = 0; row <= range.rows; ++row) {
      double t = static_cast<double>(row) / range.rows;
      double y = row == range.rows ? crest(x) : -2 + (crest(x) + 2) * rise(x, row);
      model.vertices.push_back({x, y, bend(x) + range.foot + (range.crest - range.foot) * t});
      // The texture's top is the crest.
      uvs.push_back({x / range.textureMetres, 1 - t});
    }
  }
  auto index = [&](int column, int row) { return column * (range.rows + 1) + row; };
  for (int column = 0; column < columns; ++column)
    for (int row = 0; row < range.rows; ++row) {
      // Corners clockwise as the viewer sees the slope: foot left, crest left, crest right, foot
      // right.
      int corners[4] = {index(column, row), index(column, row + 1), index(column + 1, row + 1),
                        index(column + 1, row)};
      ModelFace face;
      face.count = 4;
      face.material = material;
      for (int i = 0; i < 4; ++i) {
        face.vertex[i] = first + corners[i];
        face.uv[i] = uvs[corners[i]];
      }
      model.faces.push_back(face);
    }
}

// The band's ends bend toward the viewer so that, with its two turned copies at the sides, it
// closes the horizon while every point stays inside the 1000 m far clip.
double bandBend(double x) {
  double t = std::clamp((std::fabs(x) - 300) / 180, 0.0, 1.0);
  return -150 * t * t * (3 - 2 * t);
}

constexpr const char* SkylineTextures[] = {"skyline_concrete", "skyline_glass", "skyline_stone"};
constexpr double SkylineTextureMetres = 16;

Model backgroundBand() {
  Model model;
  // The nearest first: faces are drawn in their materials' order, and whatever lies behind a
  // face already drawn is not shaded, so the town hides the hills and the near hills the far.
  int city[3];
  for (int i = 0; i < 3; ++i)
    city[i] = addMaterial(
        model, hazyMaterial(SkylineTextures[i],
                            std::string("Texture/") + SkylineTextures[i] + ".png", 0.32, 0.25, 0));
  // Little sun and much steady light: at this distance the haze flattens the shading.
  int near = addMaterial(model, hazyMaterial("hills", "Texture/hills.png", 0.5, 0.15, 80));
  int far = addMaterial(model, hazyMaterial("far hills", "Texture/hills_far.png", 0.3, 0.25, 80));
  constexpr double halfWidth = 480, step = 20;
  addHillRange(model, far, {40, 70, 40, 55, 160, 8, 2, 480}, halfWidth, step, bandBend);
  addHillRange(model, near, {0, 25, 12, 26, 90, 9, 3, 320}, halfWidth, step, bandBend);
  // A distant town along the foot of the hills: blocks whose fronts and sides catch the light
  // differently.
  Noise noise(17);
  unsigned tower = 0;
  for (double x = -halfWidth; x < halfWidth;) {
    double w = 12 + noise.next() * 26;
    double h = 14 + noise.next() * noise.next() * 60;
    double x1 = std::min(x + w, halfWidth);
    double depth = 8 + noise.next() * 14;
    if (noise.next() < 0.7) {
      double z0 = std::min(bandBend(x), bandBend(x1)) - depth;
      int look = city[hash2d(static_cast<int>(tower++), 0, 5) % 3];
      addBox(model, look, {x, -2, z0}, {x1, h, z0 + depth}, "-y+z", SkylineTextureMetres,
             SkylineTextureMetres);
    }
    x += w + noise.next() * 18;
  }
  return model;
}

// ---- Hill textures --------------------------------------------------------------------------
// Each wraps left to right: what crosses one side is drawn again across the other.

constexpr Rgba HazeColour = rgb(194, 208, 220);

// A wavy line across the texture that meets itself at the sides.
double wrappingWave(double x, double width, double amplitude, unsigned seed) {
  Noise noise(seed);
  double phase1 = noise.next() * 2 * M_PI, phase2 = noise.next() * 2 * M_PI;
  int cycles1 = 1 + static_cast<int>(noise.next() * 3),
      cycles2 = 4 + static_cast<int>(noise.next() * 5);
  return amplitude * (0.65 * std::sin(2 * M_PI * cycles1 * x / width + phase1) +
                      0.35 * std::sin(2 * M_PI * cycles2 * x / width + phase2));
}

// A wood seen across the valley: dark crowns with lit tops, as a mass of blobs filling the box,
// or the ellipse inside it for a copse standing alone.
void drawWood(cairo_t* cr, Noise& noise, double x, double y, double w, double h, double crown,
              Rgba dark, Rgba light, bool round = false) {
  int count = static_cast<int>(w * h / (crown * crown) * 1.6) + 1;
  for (int i = 0; i < count; ++i) {
    double cx = x + noise.next() * w, cy = y + noise.next() * h;
    if (round) {
      double radius = std::sqrt(noise.next()) / 2, angle = noise.next() * 2 * M_PI;
      cx = x + w * (0.5 + radius * std::cos(angle));
      cy = y + h * (0.5 + radius * std::sin(angle));
    }
    double r = crown * (0.7 + noise.next() * 0.6);
    cairo_arc(cr, cx, cy + r * 0.3, r, 0, 2 * M_PI);
    setColour(cr, dark);
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.25, cy - r * 0.2, r * 0.6, 0, 2 * M_PI);
    setColour(cr, light);
    cairo_fill(cr);
  }
}

void drawNearHillLayer(cairo_t* cr, double width, double height) {
  constexpr Rgba Crops[] = {rgb(112, 142, 88),  rgb(134, 152, 92), rgb(160, 158, 104),
                            rgb(98, 128, 84),   rgb(128, 116, 90), rgb(118, 146, 96),
                            rgb(146, 148, 100), rgb(106, 136, 80)};
  constexpr Rgba Hedge = rgb(62, 86, 58, 0.85);
  Noise noise(41);
  // Fields in rows down the slope, each row cut into fields of its own widths; the rows' edges
  // wave, so the slope reads as rolling ground.
  constexpr int Bands = 5;
  double bandTop[Bands + 1];
  for (int b = 0; b <= Bands; ++b) bandTop[b] = height * (0.22 + 0.78 * b / Bands);
  auto edge = [&](int b, double x) {
    if (b == Bands) return height + 2;
    return bandTop[b] + wrappingWave(x, width, 7 + 3 * b, 70 + b);
  };
  struct Divider {
    double x, slant;
  };
  for (int b = 0; b < Bands; ++b) {
    std::vector<Divider> dividers = {{0, (noise.next() - 0.5) * 18}};
    while (dividers.back().x < width - 70)
      dividers.push_back({dividers.back().x + 40 + noise.next() * 110, (noise.next() - 0.5) * 18});
    dividers.push_back({width, dividers.front().slant});
    for (size_t i = 0; i + 1 < dividers.size(); ++i) {
      Divider left = dividers[i], right = dividers[i + 1];
      cairo_move_to(cr, left.x, edge(b, left.x));
      for (double px = left.x; px < right.x; px += 8) cairo_line_to(cr, px, edge(b, px));
      cairo_line_to(cr, right.x, edge(b, right.x));
      for (double px = right.x; px > left.x; px -= 8) {
        double slant = left.slant + (right.slant - left.slant) * (px - left.x) / (right.x - left.x);
        cairo_line_to(cr, px + slant, edge(b + 1, px + slant));
      }
      cairo_line_to(cr, left.x + left.slant, edge(b + 1, left.x + left.slant));
      cairo_close_path(cr);
      setColour(cr, Crops[static_cast<int>(noise.next() * 8) % 8]);
      // Furrows or mown stripes on some fields.
      if (noise.next() < 0.4) {
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        for (double sx = left.x - 20; sx < right.x + 20; sx += 5) {
          cairo_move_to(cr, sx, edge(b, left.x) - 12);
          cairo_line_to(cr, sx + left.slant, height + 10);
        }
        cairo_set_line_width(cr, 1.5);
        setColour(cr, rgb(80, 96, 60, 0.12));
        cairo_stroke(cr);
        cairo_restore(cr);
      } else {
        cairo_fill(cr);
      }
      // The hedge on the field's right, sometimes with a line of trees.
      double top = edge(b, right.x), bottom = edge(b + 1, right.x + right.slant);
      cairo_move_to(cr, right.x, top);
      cairo_line_to(cr, right.x + right.slant, bottom);
      cairo_set_line_width(cr, 2.2);
      setColour(cr, Hedge);
      cairo_stroke(cr);
      if (noise.next() < 0.35)
        drawWood(cr, noise, right.x - 3 + std::min(0.0, right.slant), top,
                 6 + std::fabs(right.slant), bottom - top, 3, rgb(56, 80, 56), rgb(84, 110, 72));
    }
    // The hedge along the row's lower edge, with trees standing in it here and there.
    for (double px = 0; px <= width; px += 4) cairo_line_to(cr, px, edge(b + 1, px));
    cairo_set_line_width(cr, 2.5);
    setColour(cr, Hedge);
    cairo_stroke(cr);
    for (double px = noise.next() * 60; px < width; px += 30 + noise.next() * 90)
      drawWood(cr, noise, px, edge(b + 1, px) - 5, 8 + noise.next() * 26, 5, 3.5, rgb(54, 78, 54),
               rgb(80, 108, 70));
  }
  // Woods along the crest, hanging down the slope in tongues, and copses lower down.
  for (double x = 0; x < width; x += 6) {
    double reach = height * (0.16 + 0.14 * (0.5 + wrappingWave(x, width, 0.5, 90) +
                                            0.5 * wrappingWave(x, width, 0.4, 91)));
    drawWood(cr, noise, x - 3, -4, 6, reach, 5, rgb(58, 84, 62), rgb(86, 112, 80));
  }
  for (int copse = 0; copse < 9; ++copse) {
    double w = 30 + noise.next() * 70, h = 14 + noise.next() * 26;
    drawWood(cr, noise, noise.next() * width, height * (0.3 + noise.next() * 0.55), w, h, 4.5,
             rgb(52, 78, 54), rgb(82, 110, 74), true);
  }
}

void drawFarHillLayer(cairo_t* cr, double width, double height) {
  Noise noise(43);
  // Patches of field and wood, softened by the distance into blues and greys.
  for (int patch = 0; patch < 120; ++patch) {
    double cx = noise.next() * width, cy = height * (0.25 + noise.next() * 0.75);
    double rx = 14 + noise.next() * 40, ry = 3 + noise.next() * 7;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, noise.next() < 0.5 ? rgb(152, 170, 180, 0.45) : rgb(172, 186, 190, 0.4));
    cairo_fill(cr);
  }
  for (double x = 0; x < width; x += 5) {
    double reach = height * (0.2 + 0.35 * (0.5 + wrappingWave(x, width, 0.5, 95)));
    drawWood(cr, noise, x - 2, -3, 5, reach, 5, rgb(124, 144, 166, 0.5), rgb(146, 164, 182, 0.45));
  }
}

// The hills' ground: drawn three times side by side so that it wraps, then hazed toward the
// crest, which stands against the sky.
bool writeHillTexture(const std::string& path, int width, int height, Rgba crestColour,
                      Rgba footColour, void (*layer)(cairo_t*, double, double), double crestHaze,
                      double footHaze) {
  Picture p = makePicture(width, height, true);
  cairo_t* cr = p.cr;
  verticalGradient(cr, 0, height, crestColour, footColour);
  cairo_paint(cr);
  for (int copy = -1; copy <= 1; ++copy) {
    cairo_save(cr);
    cairo_translate(cr, copy * width, 0);
    layer(cr, width, height);
    cairo_restore(cr);
  }
  verticalGradient(cr, 0, height, withAlpha(HazeColour, crestHaze),
                   withAlpha(HazeColour, footHaze));
  cairo_paint(cr);
  return savePicture(p, path);
}

// Blocks seen across the valley: a grid of windows, four storeys and bays to a tile.
bool writeSkylineTexture(const std::string& path, int look) {
  struct Look {
    Rgba wall, glass, glint;
  };
  constexpr Look Looks[] = {{rgb(188, 194, 202), rgb(156, 168, 184), rgb(200, 208, 218)},
                            {rgb(160, 176, 196), rgb(140, 158, 182), rgb(188, 202, 218)},
                            {rgb(190, 182, 172), rgb(152, 158, 170), rgb(200, 202, 206)}};
  const Look& l = Looks[look];
  constexpr int Size = 64;
  Picture p = makePicture(Size, Size, true);
  cairo_t* cr = p.cr;
  setColour(cr, l.wall);
  cairo_paint(cr);
  Noise noise(80 + look);
  for (int storey = 0; storey < 4; ++storey)
    for (int bay = 0; bay < 4; ++bay) {
      if (look == 1)
        cairo_rectangle(cr, bay * 16, storey * 16 + 3, 16, 10);
      else
        cairo_rectangle(cr, bay * 16 + 3, storey * 16 + 4, 10, 8);
      setColour(cr, noise.next() < 0.2 ? l.glint : l.glass);
      cairo_fill(cr);
    }
  return savePicture(p, path);
}

}  // namespace

bool writeSkyAndHills(const std::string& assetsDir) {
  std::string texture = assetsDir + "/Model/Texture/";
  bool ok = writeSkyPicture(assetFilePath(assetsDir, Asset::Sky)) &&
            writeHillTexture(texture + "hills.png", 1024, 256, rgb(132, 152, 128),
                             rgb(110, 138, 92), drawNearHillLayer, 0.55, 0.12) &&
            writeHillTexture(texture + "hills_far.png", 1024, 128, rgb(170, 186, 204),
                             rgb(128, 148, 170), drawFarHillLayer, 0.5, 0.2);
  for (int look = 0; look < 3 && ok; ++look)
    ok = writeSkylineTexture(texture + SkylineTextures[look] + ".png", look);
  return ok && saveModel(backgroundBand(), assetFilePath(assetsDir, Asset::Hills));
}
