#include "platform/model_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Anything larger is a corrupt file rather than a model measured in metres.
constexpr double LargestNumber = 1.0e7;

enum class TokenKind { End, Word, String, OpenBrace, CloseBrace, OpenParen, CloseParen };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view text;  // a word, or a string without its quotes
};

struct Scanner {
  std::string_view bytes;
  size_t at = 0;
  int line = 1;
  std::string error;      // the first problem, "line N: what"
  int64_t vertices = 0;   // declared so far, all objects together
  int64_t triangles = 0;  // in the polygons read so far
};

struct ScanPoint {
  size_t at;
  int line;
};

bool fail(Scanner& scanner, std::string_view what) {
  if (scanner.error.empty())
    scanner.error = "line " + std::to_string(scanner.line) + ": " + std::string(what);
  return false;
}

size_t remainingBytes(const Scanner& scanner) {
  return scanner.bytes.size() - scanner.at;
}

bool isSeparator(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

bool isPunctuation(char c) {
  return c == '{' || c == '}' || c == '(' || c == ')' || c == '"';
}

// Returns an End token both at the end of the bytes and on an unterminated string; the latter
// also sets the scanner's error.
Token nextToken(Scanner& scanner) {
  std::string_view bytes = scanner.bytes;
  while (scanner.at < bytes.size() && isSeparator(bytes[scanner.at])) {
    if (bytes[scanner.at] == '\n') ++scanner.line;
    ++scanner.at;
  }
  if (scanner.at == bytes.size()) return {};
  char c = bytes[scanner.at];
  if (c == '"') {
    size_t end = scanner.at + 1;
    while (end < bytes.size() && bytes[end] != '"' && bytes[end] != '\n') ++end;
    if (end == bytes.size() || bytes[end] != '"') {
      fail(scanner, "unterminated string");
      scanner.at = bytes.size();
      return {};
    }
    Token token{TokenKind::String, bytes.substr(scanner.at + 1, end - scanner.at - 1)};
    scanner.at = end + 1;
    return token;
  }
  if (isPunctuation(c)) {
    ++scanner.at;
    switch (c) {
      case '{':
        return {TokenKind::OpenBrace, {}};
      case '}':
        return {TokenKind::CloseBrace, {}};
      case '(':
        return {TokenKind::OpenParen, {}};
      default:
        return {TokenKind::CloseParen, {}};
    }
  }
  size_t end = scanner.at;
  while (end < bytes.size() && !isSeparator(bytes[end]) && !isPunctuation(bytes[end])) ++end;
  Token token{TokenKind::Word, bytes.substr(scanner.at, end - scanner.at)};
  scanner.at = end;
  return token;
}

ScanPoint mark(const Scanner& scanner) {
  return {scanner.at, scanner.line};
}

void rewind(Scanner& scanner, ScanPoint point) {
  scanner.at = point.at;
  scanner.line = point.line;
}

bool expectWord(Scanner& scanner, std::string_view word, std::string_view what) {
  Token token = nextToken(scanner);
  if (token.kind == TokenKind::Word && token.text == word) return true;
  return fail(scanner, what);
}

bool expectKind(Scanner& scanner, TokenKind kind, std::string_view what) {
  if (nextToken(scanner).kind == kind) return true;
  return fail(scanner, what);
}

bool readFloat(Scanner& scanner, float* value) {
  Token token = nextToken(scanner);
  if (token.kind != TokenKind::Word) return fail(scanner, "number expected");
  double number = 0;
  const char* end = token.text.data() + token.text.size();
  auto [stop, problem] = std::from_chars(token.text.data(), end, number);
  if (problem == std::errc::result_out_of_range) return fail(scanner, "number out of range");
  if (problem != std::errc() || stop != end) return fail(scanner, "number expected");
  if (!std::isfinite(number) || std::fabs(number) > LargestNumber)
    return fail(scanner, "number out of range");
  *value = static_cast<float>(number);
  return true;
}

bool readInteger(Scanner& scanner, int64_t* value) {
  Token token = nextToken(scanner);
  if (token.kind != TokenKind::Word) return fail(scanner, "whole number expected");
  const char* end = token.text.data() + token.text.size();
  auto [stop, problem] = std::from_chars(token.text.data(), end, *value);
  if (problem == std::errc::result_out_of_range) return fail(scanner, "number out of range");
  if (problem != std::errc() || stop != end) return fail(scanner, "whole number expected");
  return true;
}

// A declared count may not promise more items than the rest of the file could hold, so nothing
// is sized from a count that a few bytes of a hostile file can make enormous.
bool countFits(Scanner& scanner, size_t smallestItemBytes, int64_t count) {
  if (count < 0) return fail(scanner, "negative count");
  if (static_cast<uint64_t>(count) > remainingBytes(scanner) / smallestItemBytes)
    return fail(scanner, "count larger than the file could hold");
  return true;
}

bool readCount(Scanner& scanner, size_t smallestItemBytes, int64_t* count) {
  return readInteger(scanner, count) && countFits(scanner, smallestItemBytes, *count);
}

bool skipBraces(Scanner& scanner) {
  int64_t depth = 1;
  while (depth > 0) {
    switch (nextToken(scanner).kind) {
      case TokenKind::End:
        return fail(scanner, "unterminated {");
      case TokenKind::OpenBrace:
        ++depth;
        break;
      case TokenKind::CloseBrace:
        --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

bool skipParens(Scanner& scanner) {
  for (;;) {
    switch (nextToken(scanner).kind) {
      case TokenKind::CloseParen:
        return true;
      case TokenKind::Word:
      case TokenKind::String:
        break;
      default:
        return fail(scanner, "unterminated (");
    }
  }
}

// True when the next tokens are a name and "(", which are then consumed.
bool nextIsAttribute(Scanner& scanner, std::string_view* name) {
  ScanPoint start = mark(scanner);
  Token word = nextToken(scanner);
  if (word.kind == TokenKind::Word && nextToken(scanner).kind == TokenKind::OpenParen) {
    *name = word.text;
    return true;
  }
  rewind(scanner, start);
  return false;
}

bool readFloatArguments(Scanner& scanner, float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!readFloat(scanner, &values[i])) return false;
  return expectKind(scanner, TokenKind::CloseParen, "wrong number of values in ( )");
}

// Joins name to the folder of modelPath and folds "." and ".." away; refuses absolute names and
// names that climb out of the tree.
bool resolveTexturePath(std::string_view modelPath, std::string_view name, std::string* path) {
  std::string joined(modelPath.substr(0, modelPath.rfind('/') + 1));
  joined += name;
  std::replace(joined.begin(), joined.end(), '\\', '/');
  if (name.front() == '/' || name.front() == '\\' || joined.find(':') != std::string::npos)
    return false;
  std::vector<std::string_view> pieces;
  std::string_view rest(joined);
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view piece = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (pieces.empty()) return false;
      pieces.pop_back();
      continue;
    }
    pieces.push_back(piece);
  }
  if (pieces.empty()) return false;
  path->clear();
  for (std::string_view piece : pieces) {
    if (!path->empty()) *path += '/';
    *path += piece;
  }
  return true;
}

float clampUnit(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

bool readMaterialAttribute(Scanner& scanner, std::string_view name, std::string_view modelPath,
                           MeshMaterial& material) {
  if (name == "col") {
    if (!readFloatArguments(scanner, material.colour, 4)) return false;
    for (float& channel : material.colour) channel = clampUnit(channel);
    return true;
  }
  float* factor = name == "dif"     ? &material.diffuse
                  : name == "amb"   ? &material.ambient
                  : name == "emi"   ? &material.emissive
                  : name == "spc"   ? &material.specular
                  : name == "power" ? &material.power
                                    : nullptr;
  if (factor != nullptr) {
    if (!readFloatArguments(scanner, factor, 1)) return false;
    *factor = name == "power" ? std::max(*factor, 0.0f) : clampUnit(*factor);
    return true;
  }
  if (name == "dbls") {
    float bothSides = 0;
    if (!readFloatArguments(scanner, &bothSides, 1)) return false;
    material.bothSides = bothSides != 0;
    return true;
  }
  if (name == "tex") {
    Token texture = nextToken(scanner);
    if (texture.kind != TokenKind::String) return fail(scanner, "tex needs a quoted name");
    if (!expectKind(scanner, TokenKind::CloseParen, "too many values in tex( )")) return false;
    material.texturePath.clear();
    if (texture.text.empty()) return true;
    if (!resolveTexturePath(modelPath, texture.text, &material.texturePath))
      return fail(scanner, "texture path leaves the Assets folder");
    return true;
  }
  return skipParens(scanner);
}

bool readMaterials(Scanner& scanner, std::string_view modelPath, std::vector<MeshMaterial>& out) {
  if (!out.empty()) return fail(scanner, "second Material chunk");
  int64_t count = 0;
  // The smallest material is an empty name: two quotes and a separator.
  if (!readCount(scanner, 3, &count)) return false;
  if (!expectKind(scanner, TokenKind::OpenBrace, "{ expected after Material count")) return false;
  out.reserve(static_cast<size_t>(count));
  for (;;) {
    std::string_view name;
    if (nextIsAttribute(scanner, &name)) {
      if (out.empty()) return fail(scanner, "material attribute before a material name");
      if (!readMaterialAttribute(scanner, name, modelPath, out.back())) return false;
      continue;
    }
    Token token = nextToken(scanner);
    if (token.kind == TokenKind::String) {
      if (static_cast<int64_t>(out.size()) == count)
        return fail(scanner, "more materials than declared");
      out.emplace_back();
    } else if (token.kind == TokenKind::CloseBrace) {
      if (static_cast<int64_t>(out.size()) != count)
        return fail(scanner, "fewer materials than declared");
      return true;
    } else {
      return fail(scanner, "unexpected item in Material chunk");
    }
  }
}

using Point = std::array<float, 3>;

bool readVertices(Scanner& scanner, std::vector<Point>& vertices) {
  int64_t count = 0;
  if (!readInteger(scanner, &count)) return false;
  if (count > MaxModelVertices - scanner.vertices)
    return fail(scanner, "more vertices than a model may hold");
  // The smallest vertex is "0 0 0" and a separator.
  if (!countFits(scanner, 6, count)) return false;
  scanner.vertices += count;
  if (!expectKind(scanner, TokenKind::OpenBrace, "{ expected after vertex count")) return false;
  vertices.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    Point point;
    ScanPoint start = mark(scanner);
    if (nextToken(scanner).kind == TokenKind::CloseBrace)
      return fail(scanner, "fewer vertices than declared");
    rewind(scanner, start);
    for (float& coordinate : point)
      if (!readFloat(scanner, &coordinate)) return false;
    vertices.push_back(point);
  }
  return expectKind(scanner, TokenKind::CloseBrace, "more vertices than declared");
}

// Working storage of one face, kept between faces to spare allocations.
struct FaceScratch {
  std::vector<int> corners;
  std::vector<float> uvs;
};

// Newell's normal: the polygon's area vector, so it also serves quads that are not quite flat.
bool faceNormal(const std::vector<Point>& vertices, const std::vector<int>& corners,
                Point& normal) {
  double sum[3] = {0, 0, 0};
  for (size_t i = 0; i < corners.size(); ++i) {
    const Point& a = vertices[corners[i]];
    const Point& b = vertices[corners[(i + 1) % corners.size()]];
    sum[0] += (double(a[1]) - b[1]) * (double(a[2]) + b[2]);
    sum[1] += (double(a[2]) - b[2]) * (double(a[0]) + b[0]);
    sum[2] += (double(a[0]) - b[0]) * (double(a[1]) + b[1]);
  }
  double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (!(length > 0)) return false;
  for (int i = 0; i < 3; ++i) normal[i] = static_cast<float>(sum[i] / length);
  return true;
}

// A polygon of an object, kept until the object's end: its shading attributes may come after
// its faces, and a smooth corner needs every face around its vertex.
struct KeptFace {
  size_t firstCorner;  // into ObjectFaces::corners, and twice that into ObjectFaces::uvs
  size_t cornerCount;
  size_t batch;  // index into perMaterial
  Point normal;
};

struct ObjectFaces {
  std::vector<KeptFace> faces;
  std::vector<int> corners;  // vertex indices
  std::vector<float> uvs;    // two per corner, zero for a face without UV( )
};

// An object without a shading line is flat; 59.5 degrees is the facet angle that the format's
// files carry unless changed.
struct ObjectShading {
  bool smooth = false;
  float facetDegrees = 59.5f;
};

void keepFace(const std::vector<Point>& vertices, const FaceScratch& face, size_t batch,
              ObjectFaces& object) {
  Point normal;
  // A face without area draws nothing; leaving it out also keeps a NaN normal away from the
  // smooth corners of its neighbours.
  if (!faceNormal(vertices, face.corners, normal)) return;
  object.faces.push_back({object.corners.size(), face.corners.size(), batch, normal});
  object.corners.insert(object.corners.end(), face.corners.begin(), face.corners.end());
  if (face.uvs.empty())
    object.uvs.resize(object.uvs.size() + 2 * face.corners.size(), 0.0f);
  else
    object.uvs.insert(object.uvs.end(), face.uvs.begin(), face.uvs.end());
}

// Reads one face's attributes after its corner count and keeps it with the index of its
// material's batch (perMaterial[0] holds the default material).
bool readFace(Scanner& scanner, int64_t cornerCount, const std::vector<Point>& vertices,
              size_t batchCount, FaceScratch& face, ObjectFaces& object) {
  face.corners.clear();
  face.uvs.clear();
  int64_t material = -1;
  std::string_view name;
  while (nextIsAttribute(scanner, &name)) {
    if (name == "V") {
      if (!face.corners.empty()) return fail(scanner, "second V( ) in a face");
      for (int64_t i = 0; i < cornerCount; ++i) {
        int64_t index = 0;
        if (!readInteger(scanner, &index)) return false;
        if (index < 0 || index >= static_cast<int64_t>(vertices.size()))
          return fail(scanner, "vertex index out of range");
        face.corners.push_back(static_cast<int>(index));
      }
      if (!expectKind(scanner, TokenKind::CloseParen, "too many values in V( )")) return false;
    } else if (name == "M") {
      if (!readInteger(scanner, &material)) return false;
      if (material < -1 || material >= static_cast<int64_t>(batchCount) - 1)
        return fail(scanner, "material index out of range");
      if (!expectKind(scanner, TokenKind::CloseParen, "too many values in M( )")) return false;
    } else if (name == "UV") {
      if (!face.uvs.empty()) return fail(scanner, "second UV( ) in a face");
      for (int64_t i = 0; i < 2 * cornerCount; ++i) {
        float value = 0;
        if (!readFloat(scanner, &value)) return false;
        face.uvs.push_back(value);
      }
      if (!expectKind(scanner, TokenKind::CloseParen, "too many values in UV( )")) return false;
    } else if (!skipParens(scanner)) {
      return false;
    }
  }
  if (cornerCount < 3) return true;
  if (face.corners.empty()) return fail(scanner, "face without V( )");
  keepFace(vertices, face, static_cast<size_t>(material + 1), object);
  return true;
}

bool readFaces(Scanner& scanner, const std::vector<Point>& vertices, size_t batchCount,
               ObjectFaces& object) {
  int64_t count = 0;
  // The smallest face is a corner count and a separator.
  if (!readCount(scanner, 2, &count)) return false;
  if (!expectKind(scanner, TokenKind::OpenBrace, "{ expected after face count")) return false;
  FaceScratch face;
  for (int64_t i = 0; i < count; ++i) {
    ScanPoint start = mark(scanner);
    if (nextToken(scanner).kind == TokenKind::CloseBrace)
      return fail(scanner, "fewer faces than declared");
    rewind(scanner, start);
    int64_t cornerCount = 0;
    if (!readInteger(scanner, &cornerCount)) return false;
    // Each corner needs at least an index and a separator.
    if (cornerCount < 1 || static_cast<uint64_t>(cornerCount) > remainingBytes(scanner) / 2)
      return fail(scanner, "bad corner count");
    // A polygon fans into one triangle fewer than its corners after the first.
    if (cornerCount >= 3) {
      if (cornerCount - 2 > MaxModelTriangles - scanner.triangles)
        return fail(scanner, "more triangles than a model may hold");
      scanner.triangles += cornerCount - 2;
    }
    if (!readFace(scanner, cornerCount, vertices, batchCount, face, object)) return false;
  }
  return expectKind(scanner, TokenKind::CloseBrace, "more faces than declared");
}

// The faces around each vertex, each listed once: vertex v's are faces[start[v]..start[v + 1]).
struct FacesAroundVertices {
  std::vector<size_t> start;
  std::vector<size_t> faces;
};

FacesAroundVertices facesAroundVertices(const ObjectFaces& object, size_t vertexCount) {
  FacesAroundVertices index;
  index.start.assign(vertexCount + 1, 0);
  // A polygon that passes a vertex twice still counts once there.
  constexpr size_t NoFace = SIZE_MAX;
  std::vector<size_t> lastFace(vertexCount, NoFace);
  auto forEachVertexOnce = [&](auto&& visit) {
    std::fill(lastFace.begin(), lastFace.end(), NoFace);
    for (size_t f = 0; f < object.faces.size(); ++f) {
      const KeptFace& face = object.faces[f];
      for (size_t i = 0; i < face.cornerCount; ++i) {
        auto vertex = static_cast<size_t>(object.corners[face.firstCorner + i]);
        if (lastFace[vertex] == f) continue;
        lastFace[vertex] = f;
        visit(vertex, f);
      }
    }
  };
  forEachVertexOnce([&](size_t vertex, size_t) { ++index.start[vertex + 1]; });
  for (size_t v = 0; v < vertexCount; ++v) index.start[v + 1] += index.start[v];
  index.faces.resize(index.start.back());
  std::vector<size_t> next(index.start.begin(), index.start.end() - 1);
  forEachVertexOnce([&](size_t vertex, size_t f) { index.faces[next[vertex]++] = f; });
  return index;
}

double dot(const Point& a, const Point& b) {
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

// The normalised sum of the normals of the faces at the vertex that bend away from this face by
// no more than the facet angle, whose cosine is leastCosine.
Point smoothNormal(const ObjectFaces& object, const FacesAroundVertices& around, size_t face,
                   size_t vertex, double leastCosine) {
  const Point& own = object.faces[face].normal;
  double sum[3] = {0, 0, 0};
  for (size_t k = around.start[vertex]; k < around.start[vertex + 1]; ++k) {
    const Point& other = object.faces[around.faces[k]].normal;
    if (around.faces[k] != face && dot(own, other) < leastCosine) continue;
    for (int i = 0; i < 3; ++i) sum[i] += other[i];
  }
  // With a facet angle over 90 degrees, faces folded back over this one can cancel or outweigh
  // it; the corner then keeps the face's own normal rather than light the wrong side.
  double along = sum[0] * own[0] + sum[1] * own[1] + sum[2] * own[2];
  if (!(along > 1e-4)) return own;
  double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  return {static_cast<float>(sum[0] / length), static_cast<float>(sum[1] / length),
          static_cast<float>(sum[2] / length)};
}

// Turns the object's faces into triangles, fanned from each polygon's first corner.
void addObjectTriangles(const std::vector<Point>& vertices, const ObjectFaces& object,
                        const ObjectShading& shading,
                        std::vector<std::vector<MeshVertex>>& perMaterial) {
  FacesAroundVertices around;
  if (shading.smooth) around = facesAroundVertices(object, vertices.size());
  // Faces within a hair of the facet angle count as inside it, so that a crease of exactly the
  // facet angle does not flicker between smooth and sharp with rounding.
  const double leastCosine = std::cos(double(shading.facetDegrees) * std::numbers::pi / 180) - 1e-5;
  std::vector<MeshVertex> corners;
  for (size_t f = 0; f < object.faces.size(); ++f) {
    const KeptFace& face = object.faces[f];
    corners.resize(face.cornerCount);
    for (size_t i = 0; i < face.cornerCount; ++i) {
      size_t at = face.firstCorner + i;
      auto vertex = static_cast<size_t>(object.corners[at]);
      Point normal =
          shading.smooth ? smoothNormal(object, around, f, vertex, leastCosine) : face.normal;
      MeshVertex& corner = corners[i];
      std::copy_n(vertices[vertex].begin(), 3, corner.position);
      std::copy_n(normal.begin(), 3, corner.normal);
      corner.uv[0] = object.uvs[2 * at];
      corner.uv[1] = object.uvs[2 * at + 1];
    }
    std::vector<MeshVertex>& out = perMaterial[face.batch];
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
      out.push_back(corners[0]);
      out.push_back(corners[i]);
      out.push_back(corners[i + 1]);
    }
  }
}

bool readObject(Scanner& scanner, std::vector<std::vector<MeshVertex>>& perMaterial) {
  if (!expectKind(scanner, TokenKind::String, "object name expected")) return false;
  if (!expectKind(scanner, TokenKind::OpenBrace, "{ expected after object name")) return false;
  std::vector<Point> vertices;
  ObjectFaces faces;
  ObjectShading shading;
  bool haveVertices = false;
  bool visible = true;
  for (;;) {
    Token token = nextToken(scanner);
    switch (token.kind) {
      case TokenKind::End:
        return fail(scanner, "unterminated Object");
      case TokenKind::OpenBrace:
        if (!skipBraces(scanner)) return false;
        break;
      case TokenKind::CloseBrace:
        if (visible) addObjectTriangles(vertices, faces, shading, perMaterial);
        return true;
      case TokenKind::Word:
        if (token.text == "visible") {
          int64_t flag = 0;
          if (!readInteger(scanner, &flag)) return false;
          visible = flag != 0;
        } else if (token.text == "shading") {
          int64_t mode = 0;
          if (!readInteger(scanner, &mode)) return false;
          shading.smooth = mode != 0;
        } else if (token.text == "facet") {
          if (!readFloat(scanner, &shading.facetDegrees)) return false;
          shading.facetDegrees = std::clamp(shading.facetDegrees, 0.0f, 180.0f);
        } else if (token.text == "vertex") {
          if (haveVertices) return fail(scanner, "second vertex chunk in an object");
          haveVertices = true;
          if (!readVertices(scanner, vertices)) return false;
        } else if (token.text == "face") {
          if (!readFaces(scanner, vertices, perMaterial.size(), faces)) return false;
        } else if (token.text == "BVertex") {
          return fail(scanner, "binary vertex chunks are not supported");
        }
        break;
      default:
        break;
    }
  }
}

bool readHeader(Scanner& scanner) {
  if (scanner.bytes.starts_with("\xEF\xBB\xBF")) scanner.at = 3;
  if (!expectWord(scanner, "Metasequoia", "not a Metasequoia file") ||
      !expectWord(scanner, "Document", "not a Metasequoia file") ||
      !expectWord(scanner, "Format", "Format line expected") ||
      !expectWord(scanner, "Text", "only the text format is supported") ||
      !expectWord(scanner, "Ver", "Format line expected"))
    return false;
  Token version = nextToken(scanner);
  if (version.kind != TokenKind::Word || !version.text.starts_with("1."))
    return fail(scanner, "unsupported format version");
  return true;
}

bool readFile(Scanner& scanner, std::string_view modelPath, Mesh& mesh) {
  if (!readHeader(scanner)) return false;
  std::vector<std::vector<MeshVertex>> perMaterial(1);
  for (;;) {
    Token token = nextToken(scanner);
    switch (token.kind) {
      case TokenKind::End:
        return fail(scanner, "file ends before Eof");
      case TokenKind::OpenBrace:
        if (!skipBraces(scanner)) return false;
        break;
      case TokenKind::CloseBrace:
        return fail(scanner, "unexpected }");
      case TokenKind::Word:
        if (token.text == "Eof") {
          for (size_t i = 0; i < perMaterial.size(); ++i) {
            if (perMaterial[i].empty()) continue;
            mesh.batches.push_back({static_cast<int>(i) - 1, std::move(perMaterial[i])});
          }
          return true;
        }
        if (token.text == "Material") {
          if (!readMaterials(scanner, modelPath, mesh.materials)) return false;
          perMaterial.resize(mesh.materials.size() + 1);
        } else if (token.text == "Object") {
          if (!readObject(scanner, perMaterial)) return false;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

std::optional<Mesh> parseModelFile(std::string_view bytes, std::string_view modelPath,
                                   std::string* error) {
  Scanner scanner;
  scanner.bytes = bytes;
  Mesh mesh;
  if (!readFile(scanner, modelPath, mesh) || !scanner.error.empty()) {
    if (error != nullptr) *error = scanner.error;
    return std::nullopt;
  }
  return mesh;
}
