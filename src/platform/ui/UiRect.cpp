#include "platform/ui/UiRect.h"

namespace engine {

void UiRect::Describe(TypeInfo<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin);
  t.field("anchorMax", &UiRect::anchorMax);
  t.field("pivot", &UiRect::pivot);
  t.field("sizeDelta", &UiRect::sizeDelta);
  t.field("anchoredPosition", &UiRect::anchoredPosition);
}

BUSGAME_REGISTER(UiRect)

}  // namespace engine
