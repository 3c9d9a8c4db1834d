#pragma once

#include "platform/kit.h"

// A slot owns the object its handle names. Releasing empties it; replacing releases the old object
// and takes the new one, which may be no handle. An empty slot is left alone either way.

inline void releaseObject(Kit& kit, ImageHandle image) {
  kit.releaseImage(image);
}
inline void releaseObject(Kit& kit, ModelHandle model) {
  kit.releaseModel(model);
}
inline void releaseObject(Kit& kit, SoundHandle sound) {
  kit.releaseSound(sound);
}

template <class Kind>
void releaseSlot(KitHandle<Kind>& slot, Kit& kit) {
  if (slot == NoHandle) return;
  releaseObject(kit, slot);
  slot = NoHandle;
}

template <class Kind>
void replaceSlot(KitHandle<Kind>& slot, KitHandle<Kind> object, Kit& kit) {
  releaseSlot(slot, kit);
  slot = object;
}
