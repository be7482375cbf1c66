#include "platform/anim/AnimPoses.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/app/Screen.h"
#include "platform/render/Camera.h"

namespace engine {
namespace {

// How much wider than the screen the cameras look: the picture's own size is the screen's at
// the render scale, rounded to whole pixels.
constexpr float kAspectMargin = 1.02f;

}  // namespace

AnimPoses::AnimPoses(Engine&) {}

void AnimPoses::Render() {
  if (queued_.empty()) return;
  views_.clear();
  const float aspect = static_cast<float>(Screen::width) /
                       static_cast<float>(std::max(Screen::height, 1)) * kAspectMargin;
  for (const Camera* c : Camera::All())
    if (c->isActiveAndEnabled()) views_.emplace_back(c->ProjectionMatrix(aspect) * c->ViewMatrix());
  for (const Ref<Animator>& ref : queued_)
    if (Animator* a = ref.get(); a && a->PoseSeen(views_)) a->WritePose();
  queued_.clear();
}

BUSGAME_REGISTER_SYSTEM(AnimPoses, Anim)

}  // namespace engine
