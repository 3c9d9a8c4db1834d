#include "platform/model_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Two materials, a quad seen from -z (clockwise from there) with the second material and UVs,
// and a triangle with no material, among chunks and attributes the reader has to step over.
constexpr const char* QuadModel = R"(Metasequoia Document
Format Text Ver 1.1

Scene {
	pos 0.0000 0.0000 1500.0000
	amb 0.250 0.250 0.250
	dirlights 1 {
		light {
			dir 0.408 0.408 0.816
		}
	}
}
BackImage {
	pers "back{.png" 0 0 1 1
}
Material 2 {
	"plain" shader(3) col(1.000 1.000 1.000 1.000) dif(0.800)
	"sign" shader(3) col(0.200 0.400 0.600 0.500) dif(0.700) amb(0.300) emi(0.100) spc(0.050) power(12.00) tex("sign.png") dbls(1)
}
Object "panel" {
	depth 0
	folding 0
	scale 1.000 1.000 1.000
	visible 15
	facet 59.5
	color 0.898 0.498 0.698
	vertex 5 {
		0.0000 0.0000 0.0000
		0.0000 1.0000 0.0000
		1.0000 1.0000 0.0000
		1.0000 0.0000 0.0000
		0.0000 0.0000 1.0000
	}
	vertexattr {
		uid {
			1
			2
		}
	}
	face 3 {
		4 V(0 1 2 3) M(1) UV(0.0 1.0 0.0 0.0 1.0 0.0 1.0 1.0) COL(4294967295 4294967295 4294967295 4294967295)
		3 V(0 3 4)
		2 V(1 2) M(0)
	}
}
Eof
)";

std::optional<Mesh> parse(const std::string& text, std::string* error = nullptr,
                          std::string_view modelPath = "Model/Signs/Panel.mqo") {
  return parseModelFile(text, modelPath, error);
}

std::string withObjects(const std::string& objects) {
  return "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\"m\" col(1 1 1 1)\n}\n" +
         objects + "Eof\n";
}

constexpr const char* ThreeVertices = "vertex 3 {\n0 0 0\n0 1 0\n1 0 0\n}";

// An object holding one triangle, or the same with one part of it replaced.
std::string triangleObject(const std::string& header = "visible 15",
                           const std::string& vertexChunk = ThreeVertices,
                           const std::string& faceChunk = "face 1 {\n3 V(0 1 2) M(0)\n}") {
  return "Object \"tri\" {\n" + header + "\n" + vertexChunk + "\n" + faceChunk + "\n}\n";
}

std::string withVertices(const std::string& vertexChunk) {
  return withObjects(triangleObject("", vertexChunk));
}

std::string withFaces(const std::string& faceChunk) {
  return withObjects(triangleObject("", ThreeVertices, faceChunk));
}

void expectPosition(const MeshVertex& vertex, float x, float y, float z) {
  EXPECT_FLOAT_EQ(vertex.position[0], x);
  EXPECT_FLOAT_EQ(vertex.position[1], y);
  EXPECT_FLOAT_EQ(vertex.position[2], z);
}

TEST(ModelFile, QuadBecomesTwoTrianglesFacingItsClockwiseSide) {
  std::string error;
  std::optional<Mesh> mesh = parse(QuadModel, &error);
  ASSERT_TRUE(mesh) << error;
  ASSERT_EQ(mesh->batches.size(), 2u);  // the default material's triangle, then the quad's

  const MeshBatch& quad = mesh->batches[1];
  EXPECT_EQ(quad.material, 1);
  ASSERT_EQ(quad.vertices.size(), 6u);
  // A fan from the first corner keeps the file's order in both triangles.
  const int corners[6] = {0, 1, 2, 0, 2, 3};
  const float points[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const float uvs[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int i = 0; i < 6; ++i) {
    const MeshVertex& vertex = quad.vertices[i];
    expectPosition(vertex, points[corners[i]][0], points[corners[i]][1], 0);
    EXPECT_FLOAT_EQ(vertex.uv[0], uvs[corners[i]][0]) << i;
    EXPECT_FLOAT_EQ(vertex.uv[1], uvs[corners[i]][1]) << i;
    // Listed clockwise as seen from -z, so its front faces -z.
    EXPECT_FLOAT_EQ(vertex.normal[0], 0);
    EXPECT_FLOAT_EQ(vertex.normal[1], 0);
    EXPECT_FLOAT_EQ(vertex.normal[2], -1);
  }

  const MeshBatch& triangle = mesh->batches[0];
  EXPECT_EQ(triangle.material, -1);
  ASSERT_EQ(triangle.vertices.size(), 3u);
  expectPosition(triangle.vertices[2], 0, 0, 1);
  EXPECT_FLOAT_EQ(triangle.vertices[2].uv[0], 0);
  EXPECT_FLOAT_EQ(triangle.vertices[0].normal[1], -1);
}

TEST(ModelFile, MaterialsComeThroughWithTexturesBesideTheModel) {
  std::string error;
  std::optional<Mesh> mesh = parse(QuadModel, &error);
  ASSERT_TRUE(mesh) << error;
  ASSERT_EQ(mesh->materials.size(), 2u);
  const MeshMaterial& plain = mesh->materials[0];
  EXPECT_FLOAT_EQ(plain.diffuse, 0.8f);
  EXPECT_FALSE(plain.bothSides);
  EXPECT_EQ(plain.texturePath, "");
  const MeshMaterial& sign = mesh->materials[1];
  const float colour[4] = {0.2f, 0.4f, 0.6f, 0.5f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(sign.colour[i], colour[i]);
  EXPECT_FLOAT_EQ(sign.diffuse, 0.7f);
  EXPECT_FLOAT_EQ(sign.ambient, 0.3f);
  EXPECT_FLOAT_EQ(sign.emissive, 0.1f);
  EXPECT_FLOAT_EQ(sign.specular, 0.05f);
  EXPECT_FLOAT_EQ(sign.power, 12);
  EXPECT_TRUE(sign.bothSides);
  EXPECT_EQ(sign.texturePath, "Model/Signs/sign.png");
}

TEST(ModelFile, TextureNamesResolveInsideTheTree) {
  const std::pair<const char*, const char*> cases[] = {
      {"sign.png", "Model/Signs/sign.png"},
      {"..\\Paint\\wood.png", "Model/Paint/wood.png"},
      {"./sub/../../../Image/sky.png", "Image/sky.png"},
  };
  for (auto [name, expected] : cases) {
    std::string text = QuadModel;
    text.replace(text.find("sign.png"), 8, name);
    std::string error;
    std::optional<Mesh> mesh = parse(text, &error);
    ASSERT_TRUE(mesh) << name << ": " << error;
    EXPECT_EQ(mesh->materials[1].texturePath, expected) << name;
  }
}

TEST(ModelFile, HiddenObjectsAndLinesAreLeftOutAndLargePolygonsFanOut) {
  std::string hidden = triangleObject("visible 0");
  std::string pentagon =
      "Object \"five\" {\nvertex 5 {\n0 0 0\n0 1 0\n1 2 0\n2 1 0\n2 0 0\n}\n"
      "face 2 {\n5 V(0 1 2 3 4)\n2 V(0 1)\n}\n}\n";
  std::string error;
  std::optional<Mesh> mesh = parse(withObjects(hidden + pentagon + hidden), &error);
  ASSERT_TRUE(mesh) << error;
  ASSERT_EQ(mesh->batches.size(), 1u);
  EXPECT_EQ(mesh->batches[0].material, -1);
  EXPECT_EQ(mesh->batches[0].vertices.size(), 9u);

  mesh = parse(withObjects(hidden), &error);
  ASSERT_TRUE(mesh) << error;
  EXPECT_TRUE(mesh->batches.empty());
}

// A unit cube sharing its eight corners (index = x + 2y + 4z) among six quads; shading lines go
// where the text asks, before the vertex chunk or after the face chunk.
std::string cube(const std::string& beforeVertices, const std::string& afterFaces = "") {
  return withObjects("Object \"cube\" {\n" + beforeVertices +
                     "\nvertex 8 {\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n}\n"
                     "face 6 {\n4 V(0 4 6 2)\n4 V(1 3 7 5)\n4 V(0 1 5 4)\n4 V(2 6 7 3)\n"
                     "4 V(0 2 3 1)\n4 V(4 5 7 6)\n}\n" +
                     afterFaces + "\n}\n");
}

void expectNormal(const MeshVertex& vertex, double x, double y, double z,
                  const std::string& where) {
  EXPECT_NEAR(vertex.normal[0], x, 1e-5) << where;
  EXPECT_NEAR(vertex.normal[1], y, 1e-5) << where;
  EXPECT_NEAR(vertex.normal[2], z, 1e-5) << where;
}

TEST(ModelFile, CubeCornersAreRoundedOnlyWhenSmoothAndWithinTheFacetAngle) {
  struct Case {
    const char* name;
    std::string text;
    bool rounded;
  };
  const Case cases[] = {
      {"no shading line", cube("facet 120"), false},
      {"flat", cube("shading 0\nfacet 120"), false},
      {"smooth, default facet", cube("shading 1"), false},
      {"smooth, facet under 90", cube("shading 1\nfacet 89"), false},
      {"smooth, facet over 90", cube("shading 1\nfacet 91"), true},
      {"smooth, facet exactly 90", cube("shading 1\nfacet 90"), true},
      {"shading given after the faces", cube("", "shading 1\nfacet 91"), true},
      {"facet beyond 180", cube("shading 1\nfacet 400"), true},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<Mesh> mesh = parse(c.text, &error);
    ASSERT_TRUE(mesh) << c.name << ": " << error;
    ASSERT_EQ(mesh->batches.size(), 1u) << c.name;
    const std::vector<MeshVertex>& corners = mesh->batches[0].vertices;
    ASSERT_EQ(corners.size(), 36u) << c.name;
    for (size_t i = 0; i < corners.size(); ++i) {
      std::string where = std::string(c.name) + ", corner " + std::to_string(i);
      const float* p = corners[i].position;
      if (c.rounded) {
        // Each corner of the cube joins its three faces: it points out along the diagonal.
        const double third = 1 / std::sqrt(3.0);
        expectNormal(corners[i], (2 * p[0] - 1) * third, (2 * p[1] - 1) * third,
                     (2 * p[2] - 1) * third, where);
      } else {
        // Its own face's normal: the axis on which the whole triangle sits at 0 or 1.
        const float* q = corners[i - i % 3].position;
        const float* r = corners[i - i % 3 + 1].position;
        const float* t = corners[i - i % 3 + 2].position;
        double n[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
          if (q[k] == r[k] && r[k] == t[k]) n[k] = q[k] == 0 ? -1 : 1;
        expectNormal(corners[i], n[0], n[1], n[2], where);
      }
    }
  }
}

// Three triangles hinged on the edge from O (0, 0, 0) to Z (0, 0, 1) like the pages of a book,
// each reaching out to (cos a, sin a, 0) for a of 0, 40 and 80 degrees. A page at angle a faces
// (sin a, -cos a, 0), so neighbouring pages meet at 40 degrees and the outer two at 80.
std::string pages(const std::string& facet, const std::string& extraFaces = "",
                  int extraCount = 0) {
  std::string vertices = "vertex 5 {\n0 0 0\n0 0 1\n";
  for (double degrees : {0.0, 40.0, 80.0}) {
    double a = degrees * std::numbers::pi / 180;
    vertices += std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)) + " 0\n";
  }
  vertices += "}\n";
  return withObjects("Object \"book\" {\nshading 1\nfacet " + facet + "\n" + vertices + "face " +
                     std::to_string(3 + extraCount) + " {\n3 V(0 2 1)\n3 V(0 3 1)\n3 V(0 4 1)\n" +
                     extraFaces + "}\n}\n");
}

void expectPageNormal(const MeshVertex& vertex, double degrees, const std::string& where) {
  double a = degrees * std::numbers::pi / 180;
  expectNormal(vertex, std::sin(a), -std::cos(a), 0, where);
}

TEST(ModelFile, EachCornerJoinsOnlyTheFacesWithinTheFacetAngleOfItsOwn) {
  // The hinge corners of each page, by the facet angle: the angle of the summed normals.
  struct Case {
    const char* facet;
    double hinge[3];
  };
  const Case cases[] = {
      {"30", {0, 40, 80}},   // every edge is sharper: each page stays flat
      {"60", {20, 40, 60}},  // the middle page joins both; each outer one only the middle
      {"85", {40, 40, 40}},  // all three join
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<Mesh> mesh = parse(pages(c.facet), &error);
    ASSERT_TRUE(mesh) << c.facet << ": " << error;
    const std::vector<MeshVertex>& corners = mesh->batches.at(0).vertices;
    ASSERT_EQ(corners.size(), 9u);
    for (int page = 0; page < 3; ++page) {
      std::string where = std::string("facet ") + c.facet + ", page " + std::to_string(page);
      expectPageNormal(corners[3 * page], c.hinge[page], where + ", O");
      expectPageNormal(corners[3 * page + 2], c.hinge[page], where + ", Z");
      // The outer corner belongs to this page alone.
      expectPageNormal(corners[3 * page + 1], 40.0 * page, where + ", outer");
    }
  }
}

TEST(ModelFile, FacesWithoutAreaOrWithARepeatedCornerDoNotTiltTheirNeighbours) {
  // A line from O to Z, a point at O, and the first page again as a polygon that passes O
  // twice: that polygon is a face of its own, so the first page counts twice around O and Z,
  // but not three times.
  std::string error;
  std::optional<Mesh> mesh =
      parse(pages("60", "3 V(0 1 1)\n3 V(0 0 0)\n4 V(0 2 1 0)\n", 3), &error);
  ASSERT_TRUE(mesh) << error;
  const std::vector<MeshVertex>& corners = mesh->batches.at(0).vertices;
  // The three pages and the two triangles of the repeated page; the flat faces are gone.
  ASSERT_EQ(corners.size(), 15u);
  for (const MeshVertex& corner : corners)
    for (float value : corner.normal) ASSERT_TRUE(std::isfinite(value));
  // Within 60 degrees of the first page: itself twice and the middle page.
  const double middle = 40 * std::numbers::pi / 180;
  const double joined = std::atan2(std::sin(middle), 2 + std::cos(middle)) * 180 / std::numbers::pi;
  expectPageNormal(corners[0], joined, "first page, O");
  expectPageNormal(corners[2], joined, "first page, Z");
}

TEST(ModelFile, BrokenFilesGiveNothingAndOneLineOfError) {
  const std::string deepBraces = "Metasequoia Document\nFormat Text Ver 1.1\n" +
                                 std::string(200000, '{') + std::string(199999, '}') + "\nEof\n";
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not a model", "Hello\n"},
      {"binary format", "Metasequoia Document\nFormat Binary Ver 1.1\nEof\n"},
      {"version 2", "Metasequoia Document\nFormat Text Ver 2.0\nEof\n"},
      {"no Eof", withObjects(triangleObject()).substr(0, withObjects(triangleObject()).size() - 4)},
      {"too few vertices", withVertices("vertex 4 {\n0 0 0\n0 1 0\n1 0 0\n}")},
      {"too many vertices", withVertices("vertex 2 {\n0 0 0\n0 1 0\n1 0 0\n}")},
      {"too few faces", withFaces("face 2 {\n3 V(0 1 2)\n}")},
      {"too many faces", withFaces("face 1 {\n3 V(0 1 2)\n3 V(0 1 2)\n}")},
      {"index out of range", withFaces("face 1 {\n3 V(0 1 3)\n}")},
      {"negative index", withFaces("face 1 {\n3 V(0 -1 2)\n}")},
      {"too few corners in V", withFaces("face 1 {\n4 V(0 1 2)\n}")},
      {"material out of range", withFaces("face 1 {\n3 V(0 1 2) M(1)\n}")},
      {"face without V", withFaces("face 1 {\n3 M(0)\n}")},
      {"short UV", withFaces("face 1 {\n3 V(0 1 2) UV(0 0 1 1 0)\n}")},
      {"huge vertex count", withVertices("vertex 999999999999 {\n0 0 0\n}")},
      {"count beyond 64 bits", withVertices("vertex 99999999999999999999 {\n}")},
      {"huge face count", withFaces("face 4000000000 {\n}")},
      {"huge corner count", withFaces("face 1 {\n2147483647 V(0 1 2)\n}")},
      {"huge material count",
       "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 2147483647 {\n\"m\"\n}\nEof\n"},
      {"NaN", withVertices("vertex 3 {\n0 0 0\n0 nan 0\n1 0 0\n}")},
      {"facet not a number", withObjects(triangleObject("shading 1\nfacet wide"))},
      {"infinite facet", withObjects(triangleObject("shading 1\nfacet inf"))},
      {"shading not a number", withObjects(triangleObject("shading smooth"))},
      {"infinity", withVertices("vertex 3 {\n0 0 0\n0 inf 0\n1 0 0\n}")},
      {"gigantic number", withVertices("vertex 3 {\n0 0 0\n0 1e300 0\n1 0 0\n}")},
      {"number beyond double", withVertices("vertex 3 {\n0 0 0\n0 1e999 0\n1 0 0\n}")},
      {"not a number", withVertices("vertex 3 {\n0 0 0\n0 1.2.3 0\n1 0 0\n}")},
      {"unterminated string", withObjects("Object \"tri {\n}\n")},
      {"unterminated chunk", "Metasequoia Document\nFormat Text Ver 1.1\nScene {\n{\n}\nEof\n"},
      {"deeply nested braces", deepBraces},
      {"texture above the tree",
       "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\"m\" "
       "tex(\"../../x.png\")\n}\nEof\n"},
      {"absolute texture",
       "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\"m\" "
       "tex(\"/etc/passwd\")\n}\nEof\n"},
      {"drive letter texture",
       "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\"m\" "
       "tex(\"C:\\x.png\")\n}\nEof\n"},
      {"unterminated attribute",
       "Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n\"m\" col(1 1 1 1\n}\nEof\n"},
  };
  for (const auto& [name, text] : cases) {
    std::string error;
    EXPECT_EQ(parse(text, &error, "Model/Box.mqo"), std::nullopt) << name;
    EXPECT_FALSE(error.empty()) << name;
    EXPECT_EQ(error.find('\n'), std::string::npos) << name << ": " << error;
  }
}

// An object of one polygon fanning into the given number of triangles over three vertices.
std::string fanObject(int64_t triangles) {
  std::string corners;
  corners.reserve(static_cast<size_t>(triangles + 2) * 2);
  for (int64_t i = 0; i < triangles + 2; ++i)
    corners += i % 3 == 0 ? "0 " : i % 3 == 1 ? "1 " : "2 ";
  return triangleObject("", ThreeVertices,
                        "face 1 {\n" + std::to_string(triangles + 2) + " V(" + corners + ")\n}");
}

// An object declaring the given number of vertices, all written out, and no faces.
std::string pointsObject(int64_t vertices) {
  std::string chunk = "vertex " + std::to_string(vertices) + " {\n";
  for (int64_t i = 0; i < vertices; ++i) chunk += "0 0 0\n";
  return "Object \"points\" {\n" + chunk + "}\n}\n";
}

// A few bytes may not ask for gigabytes: the caps hold over all objects of a file together, and
// a file at the caps is still read.
TEST(ModelFile, TrianglesAndVerticesAreCappedOverTheWholeFile) {
  const int64_t halfVertices = MaxModelVertices / 2;
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // empty when the file is read
  };
  const Case cases[] = {
      {"one polygon at the cap", withObjects(fanObject(MaxModelTriangles)), ""},
      {"one polygon past the cap", withObjects(fanObject(MaxModelTriangles + 1)),
       "more triangles than a model may hold"},
      {"two objects at the cap", withObjects(fanObject(MaxModelTriangles - 2) + fanObject(2)), ""},
      {"two objects past the cap", withObjects(fanObject(MaxModelTriangles - 2) + fanObject(3)),
       "more triangles than a model may hold"},
      {"vertices of two objects at the cap",
       withObjects(pointsObject(halfVertices) + pointsObject(MaxModelVertices - halfVertices)), ""},
      {"vertices of two objects past the cap, before the second is read",
       withObjects(pointsObject(halfVertices) + "Object \"more\" {\nvertex " +
                   std::to_string(MaxModelVertices - halfVertices + 1) + " {\n"),
       "more vertices than a model may hold"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<Mesh> mesh = parse(c.text, &error);
    EXPECT_EQ(mesh.has_value(), *c.error == 0) << c.name << ": " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
  std::optional<Mesh> atCap = parse(withObjects(fanObject(MaxModelTriangles)));
  ASSERT_TRUE(atCap);
  EXPECT_EQ(atCap->batches.at(0).vertices.size(), size_t(3 * MaxModelTriangles));
}

TEST(ModelFile, EveryTruncationIsRefused) {
  const std::string text = QuadModel;
  const size_t end = text.rfind("Eof") + 3;
  ASSERT_TRUE(parse(text.substr(0, end)));
  for (size_t length = 0; length < end; ++length)
    EXPECT_EQ(parse(text.substr(0, length)), std::nullopt) << length;
}

}  // namespace
