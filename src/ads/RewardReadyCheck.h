#pragma once
// Makes the button on its object pressable only if a rewarded ad (slot 0) is loaded when the
// button starts. It checks once, at start.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class Button;
}  // namespace engine

class RewardReadyCheck : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> RewardedBtn;  // the button on this object

  void Awake() override;
  void Start() override;

  static void Describe(engine::TypeInfo<RewardReadyCheck>& t);
};
