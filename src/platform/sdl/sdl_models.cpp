#include "platform/sdl/sdl_kit.h"

ModelHandle SdlKit::loadModel(const char* path) {
  if (!started_) return NoHandle;
  return models_.load(assetsParent_, path);
}

ModelHandle SdlKit::copyModel(ModelHandle model) {
  return models_.copy(model);
}

int SdlKit::releaseModel(ModelHandle model) {
  // The turn's kept draws may use its mesh, and the window's picture may show it.
  drawKept();
  redrawNeeded_ = true;
  return models_.release(model);
}

int SdlKit::setModelPosition(ModelHandle model, Vec3 position) {
  return models_.setPosition(model, position);
}

int SdlKit::setModelRotation(ModelHandle model, Vec3 rotation) {
  return models_.setRotation(model, rotation);
}

// The model is kept as placed and seen now, so that moving it or the camera later in the turn
// leaves this draw as it was.
int SdlKit::drawModel(ModelHandle model) {
  if (!started_) return -1;
  int width = 0, height = 0;
  keptTargetSize(&width, &height);
  ModelRenderer::PlacedModel placed;
  bool visible = false;
  if (models_.place(model, width, height, &placed, &visible) != 0) return -1;
  if (!visible) return 0;
  noteTargetUse(turn_, keptTarget_, TargetUse::DrawModel);
  DrawCommand command{CommandOp::Model};
  command.put(placed.mesh);
  for (float value : placed.transform) command.put(value);
  for (float value : placed.sunInModel) command.put(value);
  command.put(placed.distance);
  keep(command);
  return 0;
}

void SdlKit::drawModelNow(const ModelRenderer::PlacedModel& placed) {
  backBufferClear_ = backBufferClear_ && drawTarget_ != BackBuffer;
  if (Picture* screen = pictures_.find(drawTarget_)) {
    noteDrawn(0, 0, static_cast<float>(targetWidth()), static_cast<float>(targetHeight()), false);
    if (screen->depthBuffer == 0 && !giveDepthBuffer(*screen)) return;
    screen->depthUsed = true;
  }
  models_.queue(placed);
}

// Most screens only ever hold pictures: a screen gets its depth buffer, as large as its picture,
// when the first model is drawn into it.
bool SdlKit::giveDepthBuffer(Picture& screen) {
  glGenRenderbuffers(1, &screen.depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, screen.depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, screen.width, screen.height);
  glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            screen.depthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &screen.depthBuffer);
    screen.depthBuffer = 0;
    return false;
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  applyDrawArea();
  return true;
}

int SdlKit::setClipRange(float nearDistance, float farDistance) {
  return models_.setClipRange(nearDistance, farDistance);
}

int SdlKit::setCamera(Vec3 position, float vertical, float horizontal, float twist) {
  return models_.setCamera(position, vertical, horizontal, twist);
}
