#pragma once

// The one sun of the world, high to the left of and behind the train at the line's start, so that
// the faces the driver sees are lit: the sky picture lights its clouds from that side, and the
// models' light is baked from it.
struct SunLight {
  float direction[3];  // towards the sun in the world (x right, y up, z along the line), unit
  float ambient;       // brightness of a face turned away from the sun
  float diffuse;       // what a face turned straight at the sun gains over that
};

constexpr SunLight Sun = {{-0.4515f, 0.7525f, -0.4816f}, 0.55f, 0.50f};
