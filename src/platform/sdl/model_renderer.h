#pragma once

// Models in GL: meshes parsed once and uploaded once, copies that share them, the camera and
// the light. SdlKit's model operations forward here.
class ModelRenderer {
 public:
  // Called once the GL context exists, and before it is destroyed.
  bool initialise();
  void destroy();
};
