/*
 * Describes an image's fields to the type registry, the shared graphic ones first, and registers
 * the type.
 */
#include "platform/ui/Image.h"

namespace engine {

void Image::Describe(TypeInfo<Image>& t) {
  DescribeGraphic(t);
  t.field("sprite", &Image::sprite);
  t.field("fillAmount", &Image::fillAmount);
  t.field("preserveAspect", &Image::preserveAspect);
  t.field("rotation", &Image::rotation);
}

BUSGAME_REGISTER(Image)

}  // namespace engine
