#pragma once
// Small UI trees for the ui tests: a 1280x720 canvas on a 1280x720 screen (1 unit = 1 pixel)
// and elements placed by anchors, size and offset.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/World.h"

namespace engine::ui_test {

inline const glm::vec2 kScreen{1280, 720};

inline Object& MakeCanvas(testing_support::World& world, int sortOrder = 0,
                          const std::string& name = "Canvas") {
  Object& o = world.Create(name);
  o.AddComponent<Canvas>().sortOrder = sortOrder;
  return o;
}

// A rect pinned at the parent's point `anchor` (0..1), with its centre offset by `pos`.
inline Object& MakeRect(testing_support::World& world, Object& parent, const std::string& name,
                        glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0}) {
  Object& o = world.Create(name, &parent);
  auto& r = o.AddComponent<UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.sizeDelta = size;
  r.anchoredPosition = pos;
  return o;
}

}  // namespace engine::ui_test
