#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/model_file.h"

// Any bytes must give a mesh or one line of error, without a crash, a hang or a runaway
// allocation; a mesh that comes out must hold only whole triangles of finite numbers with unit
// normals.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<Mesh> mesh = parseModelFile(
      std::string_view(reinterpret_cast<const char*>(data), size), "Model/Fuzz.mqo", &error);
  if (!mesh) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  for (const MeshBatch& batch : mesh->batches) {
    if (batch.vertices.empty() || batch.vertices.size() % 3 != 0) __builtin_trap();
    if (batch.material < -1 || batch.material >= static_cast<int>(mesh->materials.size()))
      __builtin_trap();
    for (const MeshVertex& vertex : batch.vertices) {
      for (float value : vertex.position)
        if (!(value == value) || value > 1e7f || value < -1e7f) __builtin_trap();
      const float* n = vertex.normal;
      float length = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
      if (!(length > 0.99f && length < 1.01f)) __builtin_trap();
    }
  }
  for (const MeshMaterial& material : mesh->materials)
    if (material.texturePath.starts_with("..") || material.texturePath.starts_with("/"))
      __builtin_trap();
  return 0;
}
