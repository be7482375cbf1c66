#pragma once
// A notice on the menu's screen when a link could not be opened (no xdg-open, no browser): for
// kSeconds of real time `box` shows with `text` saying which link and why, instead of the tap
// doing nothing the player can see. It takes the application's link failures every frame; a
// later failure replaces the words and starts the time again.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Text;
}  // namespace engine

class LinkNotice : public engine::Behaviour {
 public:
  static constexpr double kSeconds = 6.0;

  engine::Ref<engine::Object> box;  // hidden while there is nothing to say
  engine::Ref<engine::Text> text;

  void LateUpdate() override;

  static void Describe(engine::TypeInfo<LinkNotice>& t);

 private:
  double until_ = 0;  // real time at which the notice hides
};
