#pragma once
// AnimClip: one state of an Animator: named tracks over duration seconds, played once (holding
// the last pose) or looped.
//
// Scene files give an Animator its states as JSON text in its "states" field:
//   [ { "name": "DoorOpen", "duration": 1.0, "loop": false,
//       "tracks": [
//         { "path": "Door_L", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, -90,
//         0]]] }, { "path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0]] } ] } ]
// property is "localPosition", "localRotation" (Euler degrees), "localScale" (values [x, y, z]),
// "alpha" (a number) or "color" ([r, g, b, a]); a key is [time, value]. duration defaults to
// the last key's time, loop to false.
#include <string>
#include <vector>

#include "platform/anim/AnimTrack.h"

namespace engine {

struct AnimClip {
  std::string name;
  float duration = 0.0f;
  bool loop = false;
  std::vector<AnimTrack> tracks;

  // Parses the states text; throws std::runtime_error naming the file (fileLabel), the place in
  // it ("[0].tracks[1].keys[2]") and what is wrong.
  static std::vector<AnimClip> ParseList(const std::string& json, const std::string& fileLabel);
};

}  // namespace engine
