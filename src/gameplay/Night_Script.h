#pragma once
// Night, day and rain lighting of the chosen mode and level, set once at start-up. Sits on the
// scene's main light, which carries a light component.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
class AudioSource;
}  // namespace engine

class Night_Script : public engine::Behaviour {
 public:
  std::string Night;  // sky material of mode 1 (a material name)
  std::string Day;    // sky material of mode 2
  engine::Ref<engine::Object> rain;
  engine::Ref<engine::AudioSource> RainSound;
  engine::Ref<engine::Object> Head_LightOnButton;               // shown in mode 1
  engine::Ref<engine::Object> Head_LightOffButton;              // hidden in mode 1
  engine::SceneArray<engine::Ref<engine::Object>> Head_Light;   // 0 to 2 used
  engine::SceneArray<engine::Ref<engine::Object>> Night_Light;  // 0 to 2 used

  void Start() override;

  static void Describe(engine::TypeInfo<Night_Script>& t);
};
