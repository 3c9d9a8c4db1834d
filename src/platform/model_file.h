#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A Metasequoia (.mqo) text model turned into triangle lists, one list per material, ready to be
// uploaded. Parsing is a pure function of the file's bytes so that it can be tested and fuzzed.

struct MeshMaterial {
  float colour[4] = {1, 1, 1, 1};  // red, green, blue, alpha
  float diffuse = 0.8f;
  float ambient = 0.6f;
  float emissive = 0.0f;
  float specular = 0.0f;
  float power = 5.0f;
  std::string texturePath;  // Assets-relative with forward slashes, empty for none
};

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct MeshBatch {
  int material = -1;                 // index into Mesh::materials, -1 for the default material
  std::vector<MeshVertex> vertices;  // three per triangle
};

struct Mesh {
  std::vector<MeshMaterial> materials;
  std::vector<MeshBatch> batches;
};

// modelPath is the Assets-relative path of the file ("Model/Rail.mqo"), used to resolve texture
// names; a texture that would lie outside the Assets tree makes the file invalid.
// Returns nothing and sets *error to one line when the file is malformed.
std::optional<Mesh> parseModelFile(std::string_view bytes, std::string_view modelPath,
                                   std::string* error);
