#include "platform/sdl/model_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "platform/asset_path.h"
#include "platform/kit_arguments.h"
#include "platform/material_light.h"
#include "platform/model_file.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/mipmap_levels.h"

namespace {

// Normals point to the side from which a face's corners run clockwise on the screen, its front.
// Only fronts are drawn: a face marked as seen from both sides is uploaded a second time, turned
// round, so that its back is a front lit by the reversed normal. Textures hold premultiplied
// colour and so does the output, as on the kit's screens. The sun's light is worked out at each
// corner, never for each pixel: a corner carries the light its material gets whichever way it
// faces and what it gains facing the sun, and the vertex shader adds the share its normal turns
// toward the sun. A textured face takes its colour from the picture and only the opacity from
// its material. Plain and textured faces have a shader each: a software rasteriser would
// otherwise sample the texture for plain faces as well.
constexpr const char* VertexShaderHead = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 colour;
layout(location = 4) in vec2 light;  // steady, and the gain facing the sun
uniform mat4 transform;
uniform vec3 sunInModel;
float brightness() {
  return light.x + light.y * max(dot(normal, sunInModel), 0.0);
}
)";
// Textured faces: the picture times the corner's brightness and the material's opacity, no
// brighter than full colour.
// The texture coordinates, the brightness times the opacity and the opacity travel in one vector:
// a software rasteriser pays for every value it carries to a pixel.
constexpr const char* TexturedVertexShader = R"(
out vec4 surface;
void main() {
  gl_Position = transform * vec4(position, 1.0);
  surface = vec4(uv, brightness() * colour.a, colour.a);
}
)";
constexpr const char* TexturedFragmentShader = R"(#version 330 core
in vec4 surface;
uniform sampler2D picture;
out vec4 result;
void main() {
  vec4 lit = texture(picture, surface.xy) * surface.zzzw;
  result = vec4(min(lit.rgb, vec3(lit.a)), lit.a);
}
)";
// Plain faces: the material's colour lit at each corner, no brighter than full colour, and
// premultiplied by its opacity.
constexpr const char* PlainVertexShader = R"(
out vec4 lit;
void main() {
  gl_Position = transform * vec4(position, 1.0);
  lit = vec4(min(colour.rgb * brightness(), vec3(1.0)), 1.0) * colour.a;
}
)";
constexpr const char* PlainFragmentShader = R"(#version 330 core
in vec4 lit;
out vec4 result;
void main() {
  result = lit;
}
)";

constexpr float VerticalFieldOfView = 1.0471976f;  // 60 degrees
// Metres from the camera beyond which a model's opaque textures are sampled without filtering.
constexpr float FarSamplingDistance = 200.0f;

uint8_t toByte(float unit) {
  return static_cast<uint8_t>(std::lround(unit * 255));
}

// The model file parsed; a file that is missing, too large or malformed is reported.
std::optional<Mesh> readModel(const std::string& filePath, const std::string& modelPath,
                              LoadReport& report) {
  std::string gamePath = "Assets\\" + modelPath;
  std::replace(gamePath.begin(), gamePath.end(), '/', '\\');
  std::optional<std::string> bytes = readWholeFile(filePath, LargestModelFile);
  if (!bytes) {
    report.fileNotLoaded(gamePath.c_str(), "missing, unreadable or too large");
    return std::nullopt;
  }
  std::string error;
  std::optional<Mesh> parsed = parseModelFile(*bytes, modelPath, &error);
  if (!parsed) report.fileNotLoaded(gamePath.c_str(), error);
  return parsed;
}

const MeshMaterial& materialOf(const Mesh& mesh, const MeshBatch& batch) {
  static const MeshMaterial DefaultMaterial;
  return batch.material < 0 ? DefaultMaterial : mesh.materials[batch.material];
}

// Column-major 4x4 product: out = a * b.
void multiply(const float a[16], const float b[16], float out[16]) {
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      out[column * 4 + row] = sum;
    }
}

}  // namespace

// A vertex as uploaded: the material rides along, so that one draw covers all the plain
// materials of a mesh.
struct ModelRenderer::DrawVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t colour[4];
  float light[2];  // steady, and the gain facing the sun
};

bool ModelRenderer::initialise() {
  queue_.reserve(1024);
  groupOrder_.reserve(64);
  groupDistance_.reserve(64);
  glGenSamplers(1, &farSampler_);
  glSamplerParameteri(farSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glSamplerParameteri(farSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(farSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(farSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  for (int textured = 0; textured < 2; ++textured) {
    std::string error;
    FaceProgram& made = programs_[textured];
    made.program = linkShaderProgram(
        std::string(VertexShaderHead) + (textured ? TexturedVertexShader : PlainVertexShader),
        textured ? TexturedFragmentShader : PlainFragmentShader, &error);
    if (made.program == 0) {
      SDL_LogError(SDL_LOG_CATEGORY_RENDER, "model %s", error.c_str());
      destroy();
      return false;
    }
    made.transformLocation = glGetUniformLocation(made.program, "transform");
    made.sunLocation = glGetUniformLocation(made.program, "sunInModel");
    glUseProgram(made.program);
    glUniform1i(glGetUniformLocation(made.program, "picture"), 0);
  }
  return true;
}

void ModelRenderer::destroy() {
  queue_.clear();
  groupOrder_.clear();
  groupDistance_.clear();
  if (farSampler_ != 0) glDeleteSamplers(1, &farSampler_);
  farSampler_ = 0;
  for (LoadedMesh& mesh : meshes_) {
    if (mesh.vertexBuffer != 0) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.vertexArray != 0) glDeleteVertexArrays(1, &mesh.vertexArray);
  }
  for (auto& [path, texture] : textures_) glDeleteTextures(1, &texture.name);
  for (FaceProgram& program : programs_)
    if (program.program != 0) glDeleteProgram(program.program);
  programs_ = {};
  meshes_.clear();
  meshByPath_.clear();
  textures_.clear();
  models_.clear();
}

ModelHandle ModelRenderer::addModel(int mesh) {
  Model model;
  model.mesh = mesh;
  ModelHandle handle = models_.add(model);
  if (handle != NoHandle) ++meshes_[mesh].users;
  return handle;
}

unsigned ModelRenderer::useTexture(const std::string& filePath, bool* hasTransparency) {
  auto cached = textures_.find(filePath);
  if (cached != textures_.end()) {
    ++cached->second.users;
    *hasTransparency = cached->second.hasTransparency;
    return cached->second.name;
  }
  SDL_Surface* loaded = IMG_Load(filePath.c_str());
  if (loaded == nullptr) return 0;
  SDL_Surface* pixels = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) return 0;
  }
  // Premultiplied, so that mipmaps do not bleed the colour of transparent pixels into edges.
  Texture texture;
  for (int y = 0; y < pixels->h; ++y) {
    uint8_t* row = static_cast<uint8_t*>(pixels->pixels) + y * pixels->pitch;
    for (int x = 0; x < pixels->w; ++x) {
      uint8_t* p = row + 4 * x;
      if (p[3] == 255) continue;
      texture.hasTransparency = true;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * p[3] + 127) / 255);
    }
  }
  glGenTextures(1, &texture.name);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels->pitch / 4);
  // Rows go up top first, so that v = 0 is the picture's top as the model files count it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->w, pixels->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // The smaller levels are made here rather than by glGenerateMipmap: the software driver makes
  // them by drawing, and compiling its drawing program for the first texture alone held the
  // game's first frame back by some 60 ms.
  MipmapLevel level =
      halveLevel(static_cast<const uint8_t*>(pixels->pixels), pixels->w, pixels->h, pixels->pitch);
  SDL_FreeSurface(pixels);
  for (int number = 1;; ++number) {
    glTexImage2D(GL_TEXTURE_2D, number, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.pixels.data());
    if (level.width == 1 && level.height == 1) break;
    level = halveLevel(level.pixels.data(), level.width, level.height, level.width * 4);
  }
  // One mipmap level per pixel, not a blend of two: on a software renderer that saves several
  // milliseconds of a driving frame and the difference is hard to see.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  texture.users = 1;
  textures_[filePath] = texture;
  *hasTransparency = texture.hasTransparency;
  return texture.name;
}

int ModelRenderer::loadMesh(const std::string& assetsParent, const std::string& filePath,
                            const std::string& modelPath) {
  std::optional<Mesh> parsed = readModel(filePath, modelPath, loadReport_);
  if (!parsed) return -1;
  LoadedMesh mesh;
  mesh.filePath = filePath;
  const std::vector<GroupedBatch> grouped = groupBatches(assetsParent, *parsed, mesh.texturePaths);
  const std::vector<DrawVertex> vertices = buildVertices(*parsed, grouped, mesh.batches);
  if (!vertices.empty()) uploadVertices(vertices, mesh);
  encloseVertices(vertices, mesh);
  return registerMesh(std::move(mesh));
}

// The file's batches with the texture and blending their materials ask for, opaque ones first and
// blended ones last, so that what blends lies over the opaque parts.
std::vector<ModelRenderer::GroupedBatch> ModelRenderer::groupBatches(
    const std::string& assetsParent, const Mesh& parsed, std::vector<std::string>& texturePaths) {
  std::vector<GroupedBatch> grouped;
  for (const MeshBatch& source : parsed.batches) {
    const MeshMaterial& material = materialOf(parsed, source);
    DrawGroup group;
    bool textureTransparent = false;
    if (!material.texturePath.empty()) {
      std::optional<std::string> texturePath =
          resolveAssetPath(assetsParent, ("Assets/" + material.texturePath).c_str());
      // A missing picture leaves the material's plain colour.
      if (texturePath) group.texture = useTexture(*texturePath, &textureTransparent);
      if (group.texture == 0) {
        std::string gamePath = "Assets\\" + material.texturePath;
        std::replace(gamePath.begin(), gamePath.end(), '/', '\\');
        loadReport_.fileNotLoaded(gamePath.c_str(), "missing, or not a picture it can read");
      }
      if (group.texture != 0) {
        if (std::find(texturePaths.begin(), texturePaths.end(), *texturePath) == texturePaths.end())
          texturePaths.push_back(*texturePath);
        else
          --textures_[*texturePath].users;
      }
    }
    group.blended = material.colour[3] < 1 || textureTransparent;
    grouped.push_back({group, &source});
  }
  std::stable_sort(grouped.begin(), grouped.end(), [](const auto& a, const auto& b) {
    if (a.group.blended != b.group.blended) return b.group.blended;
    return a.group.texture < b.group.texture;
  });
  return grouped;
}

// The material's vertex at a corner, its normal turned by facing (1, or -1 for the face's back).
ModelRenderer::DrawVertex ModelRenderer::placeCorner(DrawVertex vertex, const MeshVertex& corner,
                                                     float facing) {
  std::copy_n(corner.position, 3, vertex.position);
  for (int i = 0; i < 3; ++i) vertex.normal[i] = corner.normal[i] * facing;
  std::copy_n(corner.uv, 2, vertex.uv);
  return vertex;
}

// One batch per run of batches that share a draw group, so that each run is one draw.
std::vector<ModelRenderer::DrawVertex> ModelRenderer::buildVertices(
    const Mesh& parsed, const std::vector<GroupedBatch>& grouped, std::vector<Batch>& batches) {
  std::vector<DrawVertex> vertices;
  for (const auto& [group, source] : grouped) {
    const MeshMaterial& material = materialOf(parsed, *source);
    if (batches.empty() || !(batches.back().group == group))
      batches.push_back({static_cast<int>(vertices.size()), 0, group});
    DrawVertex vertex;
    for (int i = 0; i < 4; ++i) vertex.colour[i] = toByte(material.colour[i]);
    vertex.light[0] = steadyLight(material);
    vertex.light[1] = sunGain(material);
    const std::vector<MeshVertex>& corners = source->vertices;
    for (size_t first = 0; first + 2 < corners.size(); first += 3) {
      for (size_t i = 0; i < 3; ++i) vertices.push_back(placeCorner(vertex, corners[first + i], 1));
      if (!material.bothSides) continue;
      for (size_t i : {0, 2, 1}) vertices.push_back(placeCorner(vertex, corners[first + i], -1));
    }
    batches.back().count = static_cast<int>(vertices.size()) - batches.back().first;
  }
  return vertices;
}

// The centre of the vertices' box and the distance to the farthest vertex from it.
void ModelRenderer::encloseVertices(const std::vector<DrawVertex>& vertices, LoadedMesh& mesh) {
  if (vertices.empty()) return;
  float lowest[3], highest[3];
  std::copy_n(vertices[0].position, 3, lowest);
  std::copy_n(vertices[0].position, 3, highest);
  for (const DrawVertex& vertex : vertices)
    for (int i = 0; i < 3; ++i) {
      lowest[i] = std::min(lowest[i], vertex.position[i]);
      highest[i] = std::max(highest[i], vertex.position[i]);
    }
  for (int i = 0; i < 3; ++i) mesh.boundsCentre[i] = (lowest[i] + highest[i]) / 2;
  std::copy_n(lowest, 3, mesh.boundsLowest);
  std::copy_n(highest, 3, mesh.boundsHighest);
  float farthest = 0;
  for (const DrawVertex& vertex : vertices) {
    float squared = 0;
    for (int i = 0; i < 3; ++i) {
      const float d = vertex.position[i] - mesh.boundsCentre[i];
      squared += d * d;
    }
    farthest = std::max(farthest, squared);
  }
  // A little room for rounding, so that a copy at the very edge of the view is still drawn.
  mesh.boundsRadius = std::sqrt(farthest) * 1.001f + 0.001f;
}

void ModelRenderer::uploadVertices(const std::vector<DrawVertex>& vertices, LoadedMesh& mesh) {
  glGenVertexArrays(1, &mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DrawVertex)),
               vertices.data(), GL_STATIC_DRAW);
  auto attribute = [](GLuint location, GLint size, GLenum type, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, type == GL_UNSIGNED_BYTE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, GL_FLOAT, offsetof(DrawVertex, position));
  attribute(1, 3, GL_FLOAT, offsetof(DrawVertex, normal));
  attribute(2, 2, GL_FLOAT, offsetof(DrawVertex, uv));
  attribute(3, 4, GL_UNSIGNED_BYTE, offsetof(DrawVertex, colour));
  attribute(4, 2, GL_FLOAT, offsetof(DrawVertex, light));
  glBindVertexArray(0);
}

// The mesh takes the first slot that no model uses, and its path finds it from now on.
int ModelRenderer::registerMesh(LoadedMesh&& mesh) {
  int index = 0;
  while (index < static_cast<int>(meshes_.size()) && meshes_[index].users > 0) ++index;
  if (index == static_cast<int>(meshes_.size())) meshes_.emplace_back();
  meshByPath_[mesh.filePath] = index;
  meshes_[index] = std::move(mesh);
  return index;
}

void ModelRenderer::releaseMesh(int index) {
  LoadedMesh& mesh = meshes_[index];
  if (--mesh.users > 0) return;
  if (mesh.vertexBuffer != 0) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.vertexArray != 0) glDeleteVertexArrays(1, &mesh.vertexArray);
  for (const std::string& path : mesh.texturePaths) {
    auto texture = textures_.find(path);
    if (--texture->second.users > 0) continue;
    glDeleteTextures(1, &texture->second.name);
    textures_.erase(texture);
  }
  meshByPath_.erase(mesh.filePath);
  mesh = LoadedMesh{};
}

ModelHandle ModelRenderer::load(const std::string& assetsParent, const char* path) {
  if (programs_[0].program == 0 || path == nullptr) return NoHandle;
  drawQueued();  // the queue names meshes by slot, and a load may fill a freed slot
  std::optional<std::string> filePath = resolveAssetPath(assetsParent, path);
  std::optional<std::string> modelPath = pathInsideAssets(path);
  if (!filePath || !modelPath) return NoHandle;
  auto cached = meshByPath_.find(*filePath);
  int mesh =
      cached != meshByPath_.end() ? cached->second : loadMesh(assetsParent, *filePath, *modelPath);
  if (mesh < 0) return NoHandle;
  ModelHandle model = addModel(mesh);
  // A mesh loaded for a model that could not be given a handle has nobody to release it.
  if (model == NoHandle && meshes_[mesh].users == 0) {
    ++meshes_[mesh].users;
    releaseMesh(mesh);
  }
  return model;
}

ModelHandle ModelRenderer::copy(ModelHandle model) {
  const Model* source = models_.find(model);
  if (source == nullptr) return NoHandle;
  return addModel(source->mesh);
}

int ModelRenderer::release(ModelHandle model) {
  const Model* found = models_.find(model);
  if (found == nullptr) return -1;
  drawQueued();  // before the mesh and its textures may go
  int mesh = found->mesh;
  models_.release(model);
  releaseMesh(mesh);
  return 0;
}

int ModelRenderer::setPosition(ModelHandle model, Vec3 position) {
  Model* found = models_.find(model);
  if (found == nullptr || !isFinite(position)) return -1;
  found->position[0] = position.x;
  found->position[1] = position.y;
  found->position[2] = position.z;
  return 0;
}

int ModelRenderer::setRotation(ModelHandle model, Vec3 rotation) {
  Model* found = models_.find(model);
  if (found == nullptr || !isFinite(rotation)) return -1;
  float sx = std::sin(rotation.x), cx = std::cos(rotation.x);
  float sy = std::sin(rotation.y), cy = std::cos(rotation.y);
  float sz = std::sin(rotation.z), cz = std::cos(rotation.z);
  // Rz * Ry * Rx, each turning as the right-hand rule about its axis; about y that turns +z
  // toward +x.
  const float turned[9] = {cz * cy,
                           cz * sy * sx - sz * cx,
                           cz * sy * cx + sz * sx,
                           sz * cy,
                           sz * sy * sx + cz * cx,
                           sz * sy * cx - cz * sx,
                           -sy,
                           cy * sx,
                           cy * cx};
  for (int i = 0; i < 9; ++i) found->rotation[i] = turned[i];
  return 0;
}

int ModelRenderer::setClipRange(float nearDistance, float farDistance) {
  if (!isClipRange(nearDistance, farDistance)) return -1;
  nearDistance_ = nearDistance;
  farDistance_ = farDistance;
  viewChanged_ = true;
  return 0;
}

int ModelRenderer::setCamera(Vec3 position, float vertical, float horizontal, float twist) {
  if (!isFinite(position) || !isFinite(Vec3{vertical, horizontal, twist})) return -1;
  float sh = std::sin(horizontal), ch = std::cos(horizontal);
  float sv = std::sin(vertical), cv = std::cos(vertical);
  float st = std::sin(twist), ct = std::cos(twist);
  const float right[3] = {ch, 0, -sh};
  const float up[3] = {-sh * sv, cv, -ch * sv};
  const float forward[3] = {sh * cv, sv, ch * cv};
  for (int i = 0; i < 3; ++i) {
    cameraAxes_[i] = right[i] * ct - up[i] * st;
    cameraAxes_[3 + i] = up[i] * ct + right[i] * st;
    cameraAxes_[6 + i] = forward[i];
  }
  cameraPosition_[0] = position.x;
  cameraPosition_[1] = position.y;
  cameraPosition_[2] = position.z;
  viewChanged_ = true;
  return 0;
}

void ModelRenderer::updateViewProjection(int targetWidth, int targetHeight) {
  viewWidth_ = targetWidth;
  viewHeight_ = targetHeight;
  viewChanged_ = false;
  // Eye space keeps the world's hand: x right, y up, z into the screen, so nothing is mirrored.
  float view[16] = {};
  for (int axis = 0; axis < 3; ++axis) {
    float offset = 0;
    for (int i = 0; i < 3; ++i) {
      view[i * 4 + axis] = cameraAxes_[axis * 3 + i];
      offset += cameraAxes_[axis * 3 + i] * cameraPosition_[i];
    }
    view[12 + axis] = -offset;
  }
  view[15] = 1;
  float focal = 1.0f / std::tan(VerticalFieldOfView / 2);
  float aspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
  float depth = farDistance_ - nearDistance_;
  float projection[16] = {};
  projection[0] = focal / aspect;
  projection[5] = focal;
  projection[10] = (farDistance_ + nearDistance_) / depth;
  projection[11] = 1;
  projection[14] = -2 * farDistance_ * nearDistance_ / depth;
  multiply(projection, view, viewProjection_);

  // Each side of the clip volume is the last row of the matrix plus or minus one of the others.
  const float* m = viewProjection_;
  for (int side = 0; side < 6; ++side) {
    const int row = side / 2;
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    float* plane = viewPlanes_[side];
    for (int column = 0; column < 4; ++column)
      plane[column] = m[column * 4 + 3] + sign * m[column * 4 + row];
    const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    for (int i = 0; i < 4; ++i) plane[i] /= length;
  }
}

// The box, not the sphere: the hills are wide and flat, and their sphere reaches far nearer the
// track than they do.
float ModelRenderer::distanceToBounds(const LoadedMesh& mesh, const Model& model) const {
  const float* r = model.rotation;
  float fromModel[3];
  for (int i = 0; i < 3; ++i) fromModel[i] = cameraPosition_[i] - model.position[i];
  float squared = 0;
  for (int i = 0; i < 3; ++i) {
    // The camera in the model's own space: the rotation's columns are its axes.
    const float along = r[i] * fromModel[0] + r[3 + i] * fromModel[1] + r[6 + i] * fromModel[2];
    const float outside =
        std::max({mesh.boundsLowest[i] - along, 0.0f, along - mesh.boundsHighest[i]});
    squared += outside * outside;
  }
  return std::sqrt(squared);
}

bool ModelRenderer::outsideView(const LoadedMesh& mesh, const Model& model) const {
  const float* r = model.rotation;
  const float* c = mesh.boundsCentre;
  float centre[3];
  for (int i = 0; i < 3; ++i)
    centre[i] = r[i * 3] * c[0] + r[i * 3 + 1] * c[1] + r[i * 3 + 2] * c[2] + model.position[i];
  for (const float* plane : viewPlanes_)
    if (plane[0] * centre[0] + plane[1] * centre[1] + plane[2] * centre[2] + plane[3] <
        -mesh.boundsRadius)
      return true;
  return false;
}

int ModelRenderer::place(ModelHandle handle, int targetWidth, int targetHeight, PlacedModel* placed,
                         bool* visible) {
  *visible = false;
  const Model* model = models_.find(handle);
  if (model == nullptr || targetWidth <= 0 || targetHeight <= 0) return -1;
  const LoadedMesh& mesh = meshes_[model->mesh];
  if (mesh.batches.empty()) return 0;
  if (viewChanged_ || targetWidth != viewWidth_ || targetHeight != viewHeight_)
    updateViewProjection(targetWidth, targetHeight);
  if (outsideView(mesh, *model)) return 0;

  *visible = true;
  placed->mesh = model->mesh;
  const float* r = model->rotation;
  const float* p = model->position;
  const float placement[16] = {r[0], r[3], r[6], 0, r[1], r[4], r[7], 0,
                               r[2], r[5], r[8], 0, p[0], p[1], p[2], 1};
  multiply(viewProjection_, placement, placed->transform);
  for (int i = 0; i < 3; ++i)
    placed->sunInModel[i] =
        r[i] * Sun.direction[0] + r[3 + i] * Sun.direction[1] + r[6 + i] * Sun.direction[2];
  placed->distance = distanceToBounds(mesh, *model);
  return 0;
}

void ModelRenderer::queue(const PlacedModel& placed) {
  queue_.push_back(placed);
  for (const Batch& batch : meshes_[placed.mesh].batches) {
    if (batch.group.blended) continue;
    const auto known = std::find(groupOrder_.begin(), groupOrder_.end(), batch.group);
    if (known == groupOrder_.end()) {
      groupOrder_.push_back(batch.group);
      groupDistance_.push_back(placed.distance);
    } else {
      float& distance = groupDistance_[known - groupOrder_.begin()];
      distance = std::min(distance, placed.distance);
    }
  }
}

// A software rasteriser copies its whole fragment state, textures and all, whenever the texture
// or the shader changes between two draws; drawn model by model, the world changed it hundreds of
// times a frame and spent half its drawing thread doing so. So the opaque faces of everything
// queued are drawn one texture at a time, in the order each texture was first needed and each
// texture's faces in the order they were queued (the textures only far models use after all the
// others): the world queues nearest first, so near faces still hide what lies behind them before
// it is shaded. Faces that blend come last, in the order they were queued, over every opaque face
// of the frame.
void ModelRenderer::drawQueued() {
  if (queue_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Backs are never drawn: on a software rasteriser a closed model's far side would otherwise be
  // set up and depth-tested for nothing, a fifth of a driving frame.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // The textures only far models use (the hills, the distant town) go last, behind the buildings
  // and trees the world queues after the hills: what those hide is then never shaded.
  for (const bool farPass : {false, true}) {
    // Filtering a texel costs the software rasteriser four reads where the nearest costs one, and
    // the hills fill a broad band of every driving frame: filtered, they cost the models' pass a
    // tenth more at 1920 × 1080. An opaque texture that nothing near uses this frame takes the
    // nearest texel of the nearest level; from so far, a building's texel is under a pixel wide
    // and the hills' a few.
    glBindSampler(0, farPass ? farSampler_ : 0);
    for (size_t g = 0; g < groupOrder_.size(); ++g) {
      if ((groupDistance_[g] >= FarSamplingDistance) != farPass) continue;
      const DrawGroup& group = groupOrder_[g];
      const FaceProgram& program = useGroup(group);
      for (const PlacedModel& queued : queue_) {
        const LoadedMesh& mesh = meshes_[queued.mesh];
        bool placed = false;
        for (const Batch& batch : mesh.batches) {
          if (batch.group != group || batch.group.blended) continue;
          if (!placed) {
            placeQueued(program, queued, mesh);
            placed = true;
          }
          glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        }
      }
    }
  }
  // Faces that blend keep the filtered texels: a wire's soft edge is its texture's.
  glBindSampler(0, 0);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const PlacedModel& queued : queue_) {
    const LoadedMesh& mesh = meshes_[queued.mesh];
    for (const Batch& batch : mesh.batches) {
      if (!batch.group.blended) continue;
      placeQueued(useGroup(batch.group), queued, mesh);
      glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
  }
  // Clearing the depth buffer later needs depth writes on; flat pictures are drawn either way up.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  queue_.clear();
  groupOrder_.clear();
  groupDistance_.clear();
}

const ModelRenderer::FaceProgram& ModelRenderer::useGroup(const DrawGroup& group) {
  const FaceProgram& program = programs_[group.texture != 0 ? 1 : 0];
  glUseProgram(program.program);
  if (group.texture != 0) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, group.texture);
  }
  return program;
}

void ModelRenderer::placeQueued(const FaceProgram& program, const PlacedModel& queued,
                                const LoadedMesh& mesh) {
  glBindVertexArray(mesh.vertexArray);
  glUniformMatrix4fv(program.transformLocation, 1, GL_FALSE, queued.transform);
  glUniform3fv(program.sunLocation, 1, queued.sunInModel);
}
