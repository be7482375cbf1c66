#pragma once
// AnimPoses: writes the figures' poses that only the picture shows, once a frame, after every
// LateUpdate (so after the cameras have followed) and before drawing: an Animator's pose tracks
// (Animator.h) are written when a camera that may draw this frame sees the sphere that holds
// what they move, and are left as they were otherwise. A pose is a function of its state's
// time, so a figure that comes into view shows the very pose it would have shown had it been
// written at every frame. The cameras are every enabled camera on an active object (the one the
// screen shows is among them, also when a deferred destroy ends the one in front), seen at the
// screen's aspect, a little wider, so that rounding the picture's size never draws a figure
// this pass left out. Headless runs have the same cameras and screen, so they cull alike.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/render/Frustum.h"

namespace engine {

class Animator;
class Engine;

class AnimPoses : public System {
 public:
  explicit AnimPoses(Engine& engine);

  // The animator's pose tracks wait for this frame's look.
  void Queue(Animator& animator) { queued_.emplace_back(&animator); }
  void Render() override;

 private:
  std::vector<Ref<Animator>> queued_;
  std::vector<Frustum> views_;
};

}  // namespace engine
