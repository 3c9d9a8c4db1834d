#pragma once

#include "layouts/sun_light.h"
#include "platform/model_file.h"

// How the sun lights a material. A material of the default factors (dif 0.8, amb 0.6) is as
// bright as the sun's own figures say: its ambient share on a face turned away, and its diffuse
// share more on a face turned straight at the sun. Other factors scale those shares, and
// emissive light adds to them, so a lamp (emi 1) is at full colour whatever it faces.

// The light a face gets whichever way it faces. A face's colour times its light is drawn, up to
// full colour.
inline float steadyLight(const MeshMaterial& material) {
  constexpr float DefaultAmbient = MeshMaterial{}.ambient;
  return material.ambient / DefaultAmbient * Sun.ambient + material.emissive;
}

// What a face turned straight at the sun gains over steadyLight; a face turned at an angle gains
// that times the cosine of the angle, a face turned away nothing.
inline float sunGain(const MeshMaterial& material) {
  constexpr float DefaultDiffuse = MeshMaterial{}.diffuse;
  return material.diffuse / DefaultDiffuse * Sun.diffuse;
}
