#include "platform/sdl/model_renderer.h"

bool ModelRenderer::initialise() {
  return true;
}
void ModelRenderer::destroy() {}
