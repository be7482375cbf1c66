/*
 * Describes a label's fields to the type registry after the shared graphic ones, and registers it.
 */
#include "platform/ui/Text.h"

namespace engine {

void Text::Describe(TypeInfo<Text>& t) {
  DescribeGraphic(t);
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("font", &Text::font);
  t.field("alignment", &Text::alignment);
}

BUSGAME_REGISTER(Text)

}  // namespace engine
