/*
 * Registers the polyline's width beside what DescribeGraphic adds; points are not described.
 */
#include "platform/ui/UiPolyline.h"

namespace engine {

void UiPolyline::Describe(TypeInfo<UiPolyline>& t) {
  DescribeGraphic(t);
  t.field("width", &UiPolyline::width);
}

BUSGAME_REGISTER(UiPolyline)

}  // namespace engine
