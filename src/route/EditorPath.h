#pragma once
// A closed walking path for pedestrians: its nodes, in walking order, are the path object's
// descendants in hierarchy order. The running game uses `path_objs` as the scene stored it;
// RefreshPath rebuilds it from the hierarchy (authoring and the debug overlay).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

class EditorPath : public engine::Behaviour {
 public:
  glm::vec4 rayColor{1, 1, 1, 1};                             // colour of the path drawing
  engine::SceneArray<engine::Ref<engine::Object>> path_objs;  // the nodes in walking order
  // Draw the path (lines between nodes, a sphere of radius 0.3 at every node but the first) in
  // the window's debug overlay. Off by default.
  bool drawPath = false;

  // path_objs := the active descendants of this object, depth first, in hierarchy order.
  void RefreshPath();

  static void Describe(engine::TypeInfo<EditorPath>& t);
};
