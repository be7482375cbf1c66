#include "platform/ui/UiRect.h"

#include "platform/ui/UiTree.h"

namespace engine {

UiRect::UiRect() {
  UiTree::ComponentsChanged();
}
UiRect::~UiRect() {
  UiTree::ComponentsChanged();
}

void UiRect::Describe(TypeInfo<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin);
  t.field("anchorMax", &UiRect::anchorMax);
  t.field("pivot", &UiRect::pivot);
  t.field("sizeDelta", &UiRect::sizeDelta);
  t.field("anchoredPosition", &UiRect::anchoredPosition);
}

BUSGAME_REGISTER(UiRect)

}  // namespace engine
