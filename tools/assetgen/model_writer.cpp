/*
 * Collects materials, vertices and faces in a Model and writes them as Metasequoia text. Boxes,
 * prisms and frustums are all broken down into addQuad and addTriangle, which turn each face the
 * right way round before storing it. A material has to be added before the model is saved with
 * faces that use it, because faces hold only its index and saving looks up the smoothing angle
 * there. On saving, the faces are split into one object per smoothing angle, each with its own
 * vertex numbering.
 */
#include "model_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Equal points are not merged: each face corner gets a vertex of its own, even where faces meet.
int addVertex(Model& model, Vec v) {
  model.vertices.push_back(v);
  return static_cast<int>(model.vertices.size()) - 1;
}

// Prints a number with fixed precision and no negative zero, so that output is byte-stable.
std::string number(double value) {
  // Anything this small prints as zero in four decimals, and a value such as -0.00003 would come
  // out as -0.0000.
  if (std::fabs(value) < 0.00005) value = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

// The returned index is what faces store and what the file refers to, so materials must keep their
// order once faces use them.
int addMaterial(Model& model, const ModelMaterial& material) {
  model.materials.push_back(material);
  return static_cast<int>(model.materials.size()) - 1;
}

// Corners go round the edge in either direction; outward decides the winding, and just its sign
// against the face normal matters, not its length. The normal comes from the first three corners,
// so these must not lie on one line.
void addQuad(Model& model, int material, Vec a, Vec b, Vec c, Vec d, Vec outward, UV ua, UV ub,
             UV uc, UV ud) {
  ModelFace face;
  face.count = 4;
  face.material = material;
  Vec corners[4] = {a, b, c, d};
  UV uvs[4] = {ua, ub, uc, ud};
  // For corners (0,0,0), (1,0,0), (1,1,0) the cross product points to +z. With outward (0,0,-1)
  // the dot product is -1, so the corners are stored last to first, each with its own texture
  // point.
  bool flip = dot(cross(b - a, c - a), outward) < 0;
  for (int i = 0; i < 4; ++i) {
    int k = flip ? 3 - i : i;
    face.vertex[i] = addVertex(model, corners[k]);
    face.uv[i] = uvs[k];
  }
  model.faces.push_back(face);
}

void addTriangle(Model& model, int material, Vec a, Vec b, Vec c, Vec outward) {
  ModelFace face;
  face.count = 3;
  face.material = material;
  Vec corners[3] = {a, b, c};
  bool flip = dot(cross(b - a, c - a), outward) < 0;
  // Corners a and b take the two ends of the v = 1 edge and c the middle of the v = 0 edge, so c
  // is the tip of the texture.
  UV uvs[3] = {{0, 1}, {1, 1}, {0.5, 0}};
  for (int i = 0; i < 3; ++i) {
    int k = flip ? 2 - i : i;
    face.vertex[i] = addVertex(model, corners[k]);
    face.uv[i] = uvs[k];
  }
  model.faces.push_back(face);
}

// Expects lo to be the smaller corner on each axis. Faces named in skipFaces are left out, found
// by substring, so "-y+z" drops the underside and the +z side.
void addBox(Model& model, int material, Vec lo, Vec hi, const std::string& skipFaces, double tileU,
            double tileV) {
  auto skip = [&](const char* name) { return skipFaces.find(name) != std::string::npos; };
  // Texture span of a face that is w wide and h high (metres).
  auto span = [&](double w, double h, UV* corners) {
    // Tile sizes are metres per repeat: a face 6 wide with tileU 2 runs from 0 to 3. A tile of
    // zero or less stretches the texture once across the face.
    double u = tileU > 0 ? w / tileU : 1, v = tileV > 0 ? h / tileV : 1;
    corners[0] = {0, v};
    corners[1] = {u, v};
    corners[2] = {u, 0};
    corners[3] = {0, 0};
  };
  UV c[4];
  double dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
  if (!skip("-z")) {
    span(dx, dy, c);
    addQuad(model, material, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
            {lo.x, hi.y, lo.z}, {0, 0, -1}, c[0], c[1], c[2], c[3]);
  }
  if (!skip("+z")) {
    span(dx, dy, c);
    addQuad(model, material, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z},
            {hi.x, hi.y, hi.z}, {0, 0, 1}, c[0], c[1], c[2], c[3]);
  }
  if (!skip("-x")) {
    span(dz, dy, c);
    addQuad(model, material, {lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z},
            {lo.x, hi.y, hi.z}, {-1, 0, 0}, c[0], c[1], c[2], c[3]);
  }
  if (!skip("+x")) {
    span(dz, dy, c);
    addQuad(model, material, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z},
            {hi.x, hi.y, lo.z}, {1, 0, 0}, c[0], c[1], c[2], c[3]);
  }
  // On the horizontal faces v runs along z instead of height, so tileV there measures depth.
  if (!skip("+y")) {
    span(dx, dz, c);
    addQuad(model, material, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z},
            {lo.x, hi.y, hi.z}, {0, 1, 0}, c[0], c[1], c[2], c[3]);
  }
  if (!skip("-y")) {
    span(dx, dz, c);
    addQuad(model, material, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z},
            {lo.x, lo.y, lo.z}, {0, -1, 0}, c[0], c[1], c[2], c[3]);
  }
}

// Makes an upright column around the axis at x, z, with no underside. Corners lie on the radius,
// so the flat sides sit closer in: with 8 sides and radius 1, about 0.92 from the axis.
void addPrism(Model& model, int material, double x, double z, double y0, double y1, double radius,
              int sides, bool capTop) {
  for (int i = 0; i < sides; ++i) {
    double a0 = 2 * M_PI * i / sides, a1 = 2 * M_PI * (i + 1) / sides;
    Vec p0 = {x + radius * std::sin(a0), 0, z + radius * std::cos(a0)};
    Vec p1 = {x + radius * std::sin(a1), 0, z + radius * std::cos(a1)};
    // Points from the axis to the middle of the side, which is all addQuad needs to tell outside
    // from inside. The zero heights in p0 and p1 are not used.
    Vec mid = {(p0.x + p1.x) / 2 - x, 0, (p0.z + p1.z) / 2 - z};
    addQuad(model, material, {p0.x, y0, p0.z}, {p1.x, y0, p1.z}, {p1.x, y1, p1.z}, {p0.x, y1, p0.z},
            mid, {0, 1}, {1, 1}, {1, 0}, {0, 0});
    if (capTop)
      addTriangle(model, material, {x, y1, z}, {p0.x, y1, p0.z}, {p1.x, y1, p1.z}, {0, 1, 0});
  }
}

// Joins a ring of radius r0 at y0 to one of radius r1 at y1, without end caps. The twist, in
// radians, turns the second ring against the first.
void addFrustum(Model& model, int material, double x, double z, double y0, double r0, double y1,
                double r1, int sides, double twist) {
  for (int i = 0; i < sides; ++i) {
    double a0 = 2 * M_PI * i / sides, a1 = 2 * M_PI * (i + 1) / sides;
    Vec b0 = {x + r0 * std::sin(a0), y0, z + r0 * std::cos(a0)};
    Vec b1 = {x + r0 * std::sin(a1), y0, z + r0 * std::cos(a1)};
    Vec t0 = {x + r1 * std::sin(a0 + twist), y1, z + r1 * std::cos(a0 + twist)};
    Vec t1 = {x + r1 * std::sin(a1 + twist), y1, z + r1 * std::cos(a1 + twist)};
    // The direction is taken at the middle of the side and tilted by the slope: radius 2 narrowing
    // to 1 over a height of 1 gives an upward part of 1, so it leans 45 degrees. The floor of 0.01
    // avoids dividing by zero when both rings are level.
    double am = (a0 + a1) / 2;
    Vec outward = {std::sin(am),
                   (r0 - r1) / std::max(0.01, std::fabs(y1 - y0)) * (y1 > y0 ? 1 : -1),
                   std::cos(am)};
    // A ring of radius zero is a single point, so the side becomes a triangle; a quad would have
    // two corners in one place.
    if (r1 <= 0)
      addTriangle(model, material, b0, b1, {x, y1, z}, outward);
    else if (r0 <= 0)
      addTriangle(model, material, {x, y0, z}, t1, t0, outward);
    else
      addQuad(model, material, b0, b1, t1, t0, outward, {0, 1}, {1, 1}, {1, 0}, {0, 0});
  }
}

namespace {

// The faces whose materials have this smoothing angle, with the vertices that they use kept in
// the model's order; nothing when there are none.
std::string objectText(const Model& model, double smoothingAngle) {
  std::vector<const ModelFace*> faces;
  // Holds -1 for a vertex this object does not use, 0 as a mark for one it does, and finally its
  // number within the object. If only vertices 4 to 7 are used, they become 0 to 3.
  std::vector<int> fileIndex(model.vertices.size(), -1);
  for (const ModelFace& f : model.faces) {
    // Exact comparison works because the angle passed in was copied from these same materials.
    if (model.materials[f.material].smoothingAngle != smoothingAngle) continue;
    faces.push_back(&f);
    for (int i = 0; i < f.count; ++i) fileIndex[f.vertex[i]] = 0;
  }
  if (faces.empty()) return "";
  std::string vertices;
  int used = 0;
  for (size_t v = 0; v < model.vertices.size(); ++v) {
    if (fileIndex[v] < 0) continue;
    fileIndex[v] = used++;
    const Vec& p = model.vertices[v];
    vertices += "\t\t" + number(p.x) + " " + number(p.y) + " " + number(p.z) + "\r\n";
  }
  bool smooth = smoothingAngle > 0;
  char facet[16];
  std::snprintf(facet, sizeof facet, "%.1f", smooth ? smoothingAngle : 59.5);
  std::string out = "Object \"" + (smooth ? std::string("smooth ") + facet : "body") + "\" {\r\n";
  out +=
      "\tdepth 0\r\n\tfolding 0\r\n\tscale 1.000000 1.000000 1.000000\r\n"
      "\trotation 0.000000 0.000000 0.000000\r\n\ttranslation 0.000000 0.000000 0.000000\r\n"
      "\tvisible 15\r\n\tlocking 0\r\n";
  out += std::string("\tshading ") + (smooth ? "1" : "0") + "\r\n\tfacet " + facet + "\r\n";
  out += "\tcolor 0.898 0.498 0.698\r\n\tcolor_type 0\r\n";
  out += "\tvertex " + std::to_string(used) + " {\r\n" + vertices + "\t}\r\n";
  out += "\tface " + std::to_string(faces.size()) + " {\r\n";
  for (const ModelFace* f : faces) {
    out += "\t\t" + std::to_string(f->count) + " V(";
    for (int i = 0; i < f->count; ++i) {
      if (i) out += ' ';
      out += std::to_string(fileIndex[f->vertex[i]]);
    }
    // The material index needs no renumbering, as all objects share the one material table.
    out += ") M(" + std::to_string(f->material) + ") UV(";
    for (int i = 0; i < f->count; ++i) {
      if (i) out += ' ';
      out += number(f->uv[i].u);
      out += ' ';
      out += number(f->uv[i].v);
    }
    out += ")\r\n";
  }
  out += "\t}\r\n}\r\n";
  return out;
}

std::string modelText(const Model& model) {
  std::string out;
  out += "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n";
  out +=
      "Scene {\r\n\tpos 0.0000 0.0000 1500.0000\r\n\tlookat 0.0000 0.0000 0.0000\r\n"
      "\thead -0.5236\r\n\tpich 0.5236\r\n\tortho 0\r\n\tzoom2 5.0000\r\n"
      "\tamb 0.250 0.250 0.250\r\n}\r\n";
  out += "Material " + std::to_string(model.materials.size()) + " {\r\n";
  for (const ModelMaterial& m : model.materials) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "\t\"%s\" shader(3) col(%.3f %.3f %.3f %.3f) dif(%.3f) amb(%.3f) emi(%.3f) "
                  "spc(%.3f) power(%.2f)",
                  m.name.c_str(), m.r, m.g, m.b, m.a, m.diffuse, m.ambient, m.emissive, m.specular,
                  m.power);
    out += line;
    if (m.bothSides) out += " dbls(1)";
    if (!m.texture.empty()) out += " tex(\"" + m.texture + "\")";
    out += "\r\n";
  }
  out += "}\r\n";
  // Starts with 0 so that the flat object is tried even if no material asks for it; objectText
  // then returns nothing. Each further angle is listed once, so no face is written twice.
  std::vector<double> angles = {0};
  for (const ModelMaterial& m : model.materials)
    if (std::find(angles.begin(), angles.end(), m.smoothingAngle) == angles.end())
      angles.push_back(m.smoothingAngle);
  std::sort(angles.begin(), angles.end());
  for (double angle : angles) out += objectText(model, angle);
  out += "Eof\r\n";
  return out;
}

}  // namespace

bool saveModel(const Model& model, const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // Binary mode keeps the explicit CR LF line ends as they are, where text mode on Windows would
  // add a second CR.
  std::ofstream file(path, std::ios::binary);
  std::string text = modelText(model);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // A file that did not open leaves the stream failed and the write does nothing, so the open
  // needs no test of its own.
  if (!file) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}
