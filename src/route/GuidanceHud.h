#pragma once
// GuidanceHud: the player's guidance while driving, drawn from the active level's RouteGuide.
//   arrow        an arrow at the top of the screen that turns toward the next target (the next
//                checkpoint, gate or stop still ahead): straight up when it lies straight ahead
//                of the view, to the right when it lies to the right, down when behind;
//   distance     the metres to that target under the arrow ("120 m");
//   marker       a mark over the target itself where it shows on the screen (hidden when it is
//                behind the view or off the screen);
//   hint         the "back to the route" line, shown while the bus is more than
//                offRouteDistance metres from the route;
//   map          a minimap of the environment the level drives in (the first of `maps` whose
//                environment object is active): the bus (turned to its heading), the route
//                still ahead and the next stop are placed on it each frame.
// Positions go through the elements' UiRect anchors (fractions of the parent's rect): the marker
// under a parent that fills the screen, the bus and stop marks under the map. It works in
// LateUpdate, after the camera has followed the bus. With no active guide everything hides.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Camera;
class Image;
class Text;
class UiPolyline;
}  // namespace engine
class RouteGuide;

class GuidanceHud : public engine::Behaviour {
 public:
  // A minimap's picture and the world rectangle it shows (x and z, min to max).
  struct MapArea {
    engine::Ref<engine::Object> environment;
    std::string texture;
    glm::vec2 min{0.0f}, max{1.0f};
    static void DescribeRecord(engine::RecordInfo<MapArea>& r);
  };

  engine::SceneArray<engine::Ref<RouteGuide>> guides;  // one per level
  engine::Ref<engine::Image> arrow;
  engine::Ref<engine::Text> distance;
  engine::Ref<engine::Object> marker;
  engine::Ref<engine::Object> hint;
  engine::Ref<engine::Image> map;
  engine::Ref<engine::UiPolyline> mapRoute;
  engine::Ref<engine::Image> mapBus;
  engine::Ref<engine::Object> mapStop;
  engine::SceneArray<MapArea> maps;
  float offRouteDistance = 25.0f;  // metres from the route that show the hint
  float markerHeight = 3.0f;       // the marker floats this far above the target's foot

  // The screen point (pixels, origin bottom-left) of a world point in the camera's view on a
  // screen of that size, or nothing when it lies behind the camera.
  static bool Project(const engine::Camera& camera, glm::vec3 world, glm::vec2 screen,
                      glm::vec2& at);
  // The angle (degrees, clockwise: positive to the right) from the camera's forward on the
  // ground to the direction of a world point.
  static float Bearing(const engine::Camera& camera, glm::vec3 world);

  void LateUpdate() override;

  static void Describe(engine::TypeInfo<GuidanceHud>& t);

 private:
  RouteGuide* ActiveGuide() const;
  const MapArea* ActiveMap() const;
  void Show(bool shown);
  void PlaceMarker(const engine::Camera* camera, glm::vec3 target);
  void DrawMap(RouteGuide& guide, glm::vec3 bus, glm::vec3 heading);
  void DrawRoute(RouteGuide& guide, const MapArea& area);

  // What the route's points on the map were last placed for.
  engine::Ref<RouteGuide> placedGuide_;
  glm::vec2 placedMin_{0.0f}, placedMax_{0.0f};
};
