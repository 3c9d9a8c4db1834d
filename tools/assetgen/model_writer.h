#pragma once

#include <string>
#include <vector>

// A Metasequoia text model built in code. Coordinates are the game's: metres, x right, y up,
// z forward. Every face is wound so that the cross product (v1 - v0) x (v2 - v0) points out of
// the solid, which is clockwise when seen from outside in these left-handed axes.

struct Vec {
  double x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator*(Vec a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}

struct ModelMaterial {
  std::string name;
  double r = 1, g = 1, b = 1, a = 1;
  double diffuse = 0.8, ambient = 0.6, emissive = 0.0, specular = 0.0, power = 5.0;
  std::string texture;  // relative to the model's folder, forward slashes
  // Faces show only their front unless this is set: for sheets seen from either side.
  bool bothSides = false;
  // Degrees up to which faces meeting at a shared vertex are shaded as one curved surface; 0
  // keeps every face flat. The file smooths whole objects, so the faces of each smoothing angle
  // are written as an object of their own.
  double smoothingAngle = 0;
};

struct UV {
  double u = 0, v = 0;
};

struct ModelFace {
  int count = 4;
  int vertex[4] = {0, 0, 0, 0};
  int material = 0;
  UV uv[4];
};

struct Model {
  std::vector<ModelMaterial> materials;
  std::vector<Vec> vertices;
  std::vector<ModelFace> faces;
};

int addMaterial(Model& model, const ModelMaterial& material);
// A quad given in order around its edge; the order is flipped when needed so that the face
// looks toward outward. UVs follow the corners given.
void addQuad(Model& model, int material, Vec a, Vec b, Vec c, Vec d, Vec outward, UV ua = {0, 1},
             UV ub = {1, 1}, UV uc = {1, 0}, UV ud = {0, 0});
void addTriangle(Model& model, int material, Vec a, Vec b, Vec c, Vec outward);
// An axis-aligned box; faces listed in skipFaces ("-x+x-y+y-z+z" letters) are left out.
// Texture coordinates run in metres divided by tile (0 for a single 0..1 span per face).
void addBox(Model& model, int material, Vec min, Vec max, const std::string& skipFaces = "",
            double tileU = 0, double tileV = 0);
// A vertical prism around the y axis at (x, z) with n sides.
void addPrism(Model& model, int material, double x, double z, double y0, double y1, double radius,
              int sides, bool capTop);
// A ring of n points at y0 with radius r0 joined to a ring at y1 with r1; a radius of 0 is an
// apex.
void addFrustum(Model& model, int material, double x, double z, double y0, double r0, double y1,
                double r1, int sides, double twist);

bool saveModel(const Model& model, const std::string& path);
