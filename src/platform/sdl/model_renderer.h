#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/load_report.h"
#include "platform/slot_pool.h"

struct Mesh;
struct MeshBatch;
struct MeshVertex;

// Models in GL: meshes parsed once and uploaded once, copies that share them, the camera and
// the light. SdlKit's model operations forward here.
//
// The world is x right, y up, z forward, as seen on the screen. The camera with horizontal angle
// h and vertical angle v looks along (sin h cos v, sin v, cos h cos v): a positive vertical angle
// looks up, and a positive twist rolls the camera clockwise about its line of sight, so that the
// picture turns anticlockwise. The vertical field of view is 60 degrees. A model's rotation
// (x, y, z) turns it about x first, then y, then z; (0, h, 0) turns +z toward +x, like the
// camera's heading. The world's sun (layouts/sun_light.h) lights each corner by how its normal
// faces the sun, on top of an even light from all around (platform/material_light.h). A face is
// seen from its front only, unless its material is marked as seen from both sides; its back is then
// lit as a front facing the other way. Materials whose colour alpha is below 1 or whose texture has
// transparent pixels blend over what is drawn and do not hide what is drawn after them; everything
// else is opaque and depth-tested. Faces that blend are drawn after every opaque face drawn with
// them.
class ModelRenderer {
 public:
  // Called once the GL context exists, and before it is destroyed.
  bool initialise();
  void destroy();

  // assetsParent is the folder that holds Assets; path is a game path such as
  // "Assets\Model\Rail.mqo". Loading a file that a live model already came from shares its mesh.
  ModelHandle load(const std::string& assetsParent, const char* path);
  ModelHandle copy(ModelHandle model);
  int release(ModelHandle model);
  int setPosition(ModelHandle model, Vec3 position);
  int setRotation(ModelHandle model, Vec3 rotation);
  // A model as it will be drawn: its mesh, where it lands in clip space and where the sun lies
  // in its own space. Everything the camera and the model's placement decide is in it, so a
  // placed model may be drawn later, after either has moved.
  struct PlacedModel {
    int mesh = -1;
    float transform[16];
    float sunInModel[3];
    float distance = 0;  // from the camera to the nearest point of the model's bounds
  };
  // Where a model lands as placed and seen now, in a target of that size; -1 for no model, and
  // false in *visible when nothing of it can be seen.
  int place(ModelHandle model, int targetWidth, int targetHeight, PlacedModel* placed,
            bool* visible);
  // Queues a placed model for drawing into the bound framebuffer, whose viewport covers the whole
  // target it was placed for; drawQueued draws what is queued. The kit calls it before anything
  // else touches GL: another target or draw area, any other drawing, present, and any load or
  // release.
  void queue(const PlacedModel& placed);
  void drawQueued();
  int setClipRange(float nearDistance, float farDistance);
  int setCamera(Vec3 position, float vertical, float horizontal, float twist);

 private:
  struct Texture {
    unsigned name = 0;
    bool hasTransparency = false;
    int users = 0;  // meshes that use it
  };
  // Faces that one draw covers share the texture (0 for none) and the blending.
  struct DrawGroup {
    unsigned texture = 0;
    bool blended = false;
    bool operator==(const DrawGroup&) const = default;
  };
  struct Batch {
    int first = 0;
    int count = 0;
    DrawGroup group;
  };
  // A batch of the parsed file and the draw group its material puts it in.
  struct GroupedBatch {
    DrawGroup group;
    const MeshBatch* source = nullptr;
  };
  struct DrawVertex;  // as uploaded, defined beside the code that fills it
  // A released mesh keeps its slot with users 0 until a new load takes it.
  struct LoadedMesh {
    std::string filePath;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    std::vector<Batch> batches;
    std::vector<std::string> texturePaths;  // each texture it holds a use of, once
    int users = 0;                          // models that draw it
    // A sphere round every vertex, in the model's own space: a copy whose sphere lies wholly
    // outside the view draws nothing and is not sent to the rasteriser at all.
    float boundsCentre[3] = {0, 0, 0};
    float boundsRadius = 0;
    float boundsLowest[3] = {0, 0, 0};  // the box round the vertices, in the model's space
    float boundsHighest[3] = {0, 0, 0};
  };
  // A model: one mesh placed and turned.
  struct Model {
    int mesh = -1;
    float position[3] = {0, 0, 0};
    float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major
  };

  struct FaceProgram {
    unsigned program = 0;
    int transformLocation = -1;
    int sunLocation = -1;
  };

  int loadMesh(const std::string& assetsParent, const std::string& filePath,
               const std::string& modelPath);
  // The steps of loadMesh once the file is parsed.
  std::vector<GroupedBatch> groupBatches(const std::string& assetsParent, const Mesh& parsed,
                                         std::vector<std::string>& texturePaths);
  static std::vector<DrawVertex> buildVertices(const Mesh& parsed,
                                               const std::vector<GroupedBatch>& grouped,
                                               std::vector<Batch>& batches);
  static DrawVertex placeCorner(DrawVertex vertex, const MeshVertex& corner, float facing);
  static void uploadVertices(const std::vector<DrawVertex>& vertices, LoadedMesh& mesh);
  static void encloseVertices(const std::vector<DrawVertex>& vertices, LoadedMesh& mesh);
  int registerMesh(LoadedMesh&& mesh);
  unsigned useTexture(const std::string& filePath, bool* hasTransparency);
  void releaseMesh(int mesh);
  ModelHandle addModel(int mesh);
  void updateViewProjection(int targetWidth, int targetHeight);
  bool outsideView(const LoadedMesh& mesh, const Model& model) const;
  float distanceToBounds(const LoadedMesh& mesh, const Model& model) const;
  const FaceProgram& useGroup(const DrawGroup& group);
  static void placeQueued(const FaceProgram& program, const PlacedModel& queued,
                          const LoadedMesh& mesh);
  std::array<FaceProgram, 2> programs_;  // plain faces, textured faces

  std::vector<LoadedMesh> meshes_;
  std::map<std::string, int> meshByPath_;  // live meshes by file path
  std::map<std::string, Texture> textures_;
  LoadReport loadReport_;  // model and texture files that could not be loaded
  SlotPool<ModelHandle, Model> models_;
  // Kept between frames, so that queueing a frame allocates nothing once the first has grown them.
  std::vector<PlacedModel> queue_;
  std::vector<DrawGroup> groupOrder_;  // the opaque groups queued, in the order first needed
  std::vector<float> groupDistance_;   // of each: the distance to the nearest model that uses it
  unsigned farSampler_ = 0;            // the nearest texel of the nearest level

  float cameraPosition_[3] = {0, 0, 0};
  float cameraAxes_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows: right, up, forward
  float nearDistance_ = 0.1f;
  float farDistance_ = 1000.0f;
  bool viewChanged_ = true;
  int viewWidth_ = 0;
  int viewHeight_ = 0;
  float viewProjection_[16] = {};  // column-major, world to clip
  // The six sides of the view in world space, (normal, offset) with the normal of unit length
  // pointing inward.
  float viewPlanes_[6][4] = {};
};
