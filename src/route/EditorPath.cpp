#include "route/EditorPath.h"

#include <vector>

#include "platform/core/Object.h"

namespace {

void CollectActive(engine::Object& o, std::vector<engine::Object*>& out) {
  for (engine::Object* c : o.children()) {
    if (!c->activeSelf()) continue;
    out.push_back(c);
    CollectActive(*c, out);
  }
}

}  // namespace

void EditorPath::RefreshPath() {
  std::vector<engine::Object*> nodes;
  if (gameObject().activeInHierarchy()) CollectActive(gameObject(), nodes);
  path_objs.clear();
  for (engine::Object* n : nodes) path_objs.push_back(engine::Ref<engine::Object>(n));
}

void EditorPath::Describe(engine::TypeInfo<EditorPath>& t) {
  t.field("rayColor", &EditorPath::rayColor);
  t.field("path_objs", &EditorPath::path_objs);
  t.field("drawPath", &EditorPath::drawPath);
}

BUSGAME_REGISTER(EditorPath)
