#include "route/GuidanceHud.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/app/Screen.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPolyline.h"
#include "platform/ui/UiRect.h"
#include "route/Bus_ContollerScript.h"
#include "route/RouteGuide.h"

namespace {

// Writes a layout field only when its bits change: each write has the element laid out again.
void Write(engine::UiRectField& field, glm::vec2 value) {
  if (std::memcmp(&field.get(), &value, sizeof value) != 0) field = value;
}

// Pins a UI element at a point of its parent's rect, given as fractions (0..1).
void PinAt(engine::Object& o, glm::vec2 fraction) {
  auto& r = o.RequireComponent<engine::UiRect>();
  Write(r.anchorMin, fraction);
  Write(r.anchorMax, fraction);
  Write(r.anchoredPosition, glm::vec2(0.0f));
}

void SetShown(engine::Object& o, bool shown) {
  if (o.activeSelf() != shown) o.SetActive(shown);
}

// Where a world point lies on the map of an area, as fractions of the map's rect (0..1).
glm::vec2 OnMap(const GuidanceHud::MapArea& area, glm::vec3 p) {
  return glm::clamp((glm::vec2(p.x, p.z) - area.min) / (area.max - area.min), glm::vec2(0.0f),
                    glm::vec2(1.0f));
}

}  // namespace

void GuidanceHud::MapArea::DescribeRecord(engine::RecordInfo<MapArea>& r) {
  r.field("environment", &MapArea::environment);
  r.field("texture", &MapArea::texture);
  r.field("min", &MapArea::min);
  r.field("max", &MapArea::max);
}

bool GuidanceHud::Project(const engine::Camera& camera, glm::vec3 world, glm::vec2 screen,
                          glm::vec2& at) {
  const glm::vec4 clip =
      camera.ProjectionMatrix(screen.x / screen.y) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
  if (clip.w <= 1e-4f) return false;
  at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
  return true;
}

float GuidanceHud::Bearing(const engine::Camera& camera, glm::vec3 world) {
  const auto& t = camera.transform();
  const glm::vec3 f = t.forward();
  const glm::vec2 ahead = glm::vec2(f.x, f.z);
  const glm::vec2 right(ahead.y, -ahead.x);  // +X is to the right of +Z
  const glm::vec3 d = world - t.position();
  const glm::vec2 to(d.x, d.z);
  return glm::degrees(std::atan2(glm::dot(to, right), glm::dot(to, ahead)));
}

RouteGuide* GuidanceHud::ActiveGuide() const {
  for (const auto& g : guides.items())
    if (g && g->isActiveAndEnabled()) return g.get();
  return nullptr;
}

const GuidanceHud::MapArea* GuidanceHud::ActiveMap() const {
  for (const MapArea& m : maps.items())
    if (m.environment && m.environment->activeInHierarchy()) return &m;
  return nullptr;
}

void GuidanceHud::Show(bool shown) {
  SetShown(arrow->gameObject(), shown);
  SetShown(distance->gameObject(), shown);
  SetShown(map->gameObject(), shown);
  if (!shown) {
    SetShown(*marker, false);
    SetShown(*hint, false);
  }
}

void GuidanceHud::LateUpdate() {
  RouteGuide* guide = ActiveGuide();
  engine::Object* target = guide ? guide->NextTarget() : nullptr;
  if (!guide || !Bus_ContollerScript::Instance) {
    Show(false);
    return;
  }
  Show(true);
  const engine::Transform& bus = Bus_ContollerScript::Instance->Player->transform();
  const engine::Camera* camera = engine::Camera::Active();

  SetShown(arrow->gameObject(), target != nullptr && camera != nullptr);
  SetShown(distance->gameObject(), target != nullptr);
  if (target) {
    const glm::vec3 at = target->transform().position();
    if (camera) arrow->rotation = -Bearing(*camera, at);
    const glm::vec3 d = at - bus.position();
    distance->text = std::to_string(static_cast<int>(std::lround(std::hypot(d.x, d.z)))) + " m";
    PlaceMarker(camera, at + glm::vec3(0.0f, markerHeight, 0.0f));
  } else {
    SetShown(*marker, false);
  }
  SetShown(*hint, guide->offRoute() > offRouteDistance);
  DrawMap(*guide, bus.position(), bus.forward());
}

void GuidanceHud::PlaceMarker(const engine::Camera* camera, glm::vec3 target) {
  const glm::vec2 screen = engine::Screen::size();
  glm::vec2 at;
  const bool onScreen = camera && Project(*camera, target, screen, at) && at.x >= 0 && at.y >= 0 &&
                        at.x <= screen.x && at.y <= screen.y;
  SetShown(*marker, onScreen);
  if (onScreen) PinAt(*marker, at / screen);
}

void GuidanceHud::DrawMap(RouteGuide& guide, glm::vec3 bus, glm::vec3 heading) {
  const MapArea* area = ActiveMap();
  SetShown(map->gameObject(), area != nullptr);
  if (!area) return;
  if (map->sprite != area->texture) map->sprite = area->texture;
  PinAt(mapBus->gameObject(), OnMap(*area, bus));
  mapBus->rotation = glm::degrees(std::atan2(-heading.x, heading.z));
  DrawRoute(guide, *area);
  engine::Object* stop = guide.NextStop();
  SetShown(*mapStop, stop != nullptr);
  if (stop) PinAt(*mapStop, OnMap(*area, stop->transform().position()));
}

// The route still ahead on the map: the bus's nearest point on the line, then the line's points
// after its segment. Only the first moves while the bus keeps to one segment: the others are
// placed again when the guide, the map's area or their number (the segment: a guide's line is
// made once) changes, and are the same as placing them every frame gives.
void GuidanceHud::DrawRoute(RouteGuide& guide, const MapArea& area) {
  std::vector<glm::vec2>& points = mapRoute->points;
  const std::vector<glm::vec3>& line = guide.line();
  if (line.size() < 2) {
    points.clear();
    return;
  }
  const std::size_t after = guide.segment() + 1;
  const bool placed = placedGuide_.get() == &guide && placedMin_ == area.min &&
                      placedMax_ == area.max && points.size() == 1 + line.size() - after;
  if (!placed) {
    points.assign(1, glm::vec2(0.0f));
    for (std::size_t i = after; i < line.size(); ++i) points.push_back(OnMap(area, line[i]));
    placedGuide_ = &guide;
    placedMin_ = area.min;
    placedMax_ = area.max;
  }
  points[0] = OnMap(area, guide.nearest());
}

void GuidanceHud::Describe(engine::TypeInfo<GuidanceHud>& t) {
  t.field("guides", &GuidanceHud::guides);
  t.field("arrow", &GuidanceHud::arrow);
  t.field("distance", &GuidanceHud::distance);
  t.field("marker", &GuidanceHud::marker);
  t.field("hint", &GuidanceHud::hint);
  t.field("map", &GuidanceHud::map);
  t.field("mapRoute", &GuidanceHud::mapRoute);
  t.field("mapBus", &GuidanceHud::mapBus);
  t.field("mapStop", &GuidanceHud::mapStop);
  t.field("maps", &GuidanceHud::maps);
  t.field("offRouteDistance", &GuidanceHud::offRouteDistance);
  t.field("markerHeight", &GuidanceHud::markerHeight);
}

BUSGAME_REGISTER(GuidanceHud)
