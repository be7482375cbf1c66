#pragma once
// Image: a sprite (a texture name under content/textures, "" = a plain coloured rect) drawn
// over the object's rect, tinted by color. fillAmount (0..1) draws that share of the rect from
// the left, for bars and radial-less fills. rotation (degrees, counter-clockwise) turns the
// drawn image about its rect's centre (a compass needle); layout and hit testing keep the rect.
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  std::string sprite;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  float rotation = 0.0f;

  static void Describe(TypeInfo<Image>& t);
};

}  // namespace engine
