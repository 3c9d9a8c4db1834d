#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A Metasequoia (.mqo) text model turned into triangle lists, one list per material, ready to be
// uploaded. Parsing is a pure function of the file's bytes so that it can be tested and fuzzed.
//
// What is read: the header ("Metasequoia Document", "Format Text Ver 1.x"), the Material chunk
// (col, dif, amb, emi, spc, power, dbls, tex), each Object's visible flag, shading and facet and
// its vertex and face chunks (V, M, UV), and the closing "Eof", without which the file counts as
// cut short. Other chunks and attributes are skipped. Objects with "visible 0" are left out.
// Coordinates stay as written. Faces keep the file's vertex order: seen from a face's front in
// the game's world (x right, y up, z forward) its corners run clockwise, and its normal is
// (b - a) x (c - a) of its first corners, pointing to that front. Polygons of more than three
// corners become fans from their first corner; faces of one or two corners and faces without
// area are ignored.
//
// Corner normals: an object with "shading 0" (or none) is flat, each corner taking its face's
// normal. With "shading 1" a corner takes the normalised sum of the normals of the faces that
// share its vertex (by index, not by position) and bend away from its face by no more than the
// object's "facet" angle in degrees (59.5 when not given), its own face always among them; a
// sharper edge keeps its crease.

struct MeshMaterial {
  float colour[4] = {1, 1, 1, 1};  // red, green, blue, alpha, each 0..1
  float diffuse = 0.8f;
  float ambient = 0.6f;
  float emissive = 0.0f;
  float specular = 0.0f;
  float power = 5.0f;
  // Faces are seen from their front only, as Metasequoia shows them, unless dbls(1) marks them
  // as seen from both sides: a wire, or a sheet with nothing behind it.
  bool bothSides = false;
  std::string texturePath;  // Assets-relative with forward slashes, empty for none
};

struct MeshVertex {
  float position[3];
  float normal[3];  // unit length: the face's, or the corner's smoothed one
  float uv[2];      // (0, 0) is the picture's top-left corner, v grows downward
};

struct MeshBatch {
  int material = -1;                 // index into Mesh::materials, -1 for the default material
  std::vector<MeshVertex> vertices;  // three per triangle
};

// Batches are in material order (the default material first) and never empty.
struct Mesh {
  std::vector<MeshMaterial> materials;
  std::vector<MeshBatch> batches;
};

// The most triangles and vertices one file may hold, all objects together: each triangle becomes
// 96 bytes of vertices, so a file within the size limit could otherwise ask for gigabytes. Our
// largest model has under 1,400 triangles; one of this many would take tens of milliseconds to
// draw on a software renderer, far more than a frame allows.
constexpr int64_t MaxModelTriangles = 1 << 18;
constexpr int64_t MaxModelVertices = 3 * MaxModelTriangles;

// modelPath is the Assets-relative path of the file ("Model/Rail.mqo"), used to resolve texture
// names; a texture that would lie outside the Assets tree makes the file invalid.
// Returns nothing and sets *error to one line when the file is malformed.
std::optional<Mesh> parseModelFile(std::string_view bytes, std::string_view modelPath,
                                   std::string* error);
