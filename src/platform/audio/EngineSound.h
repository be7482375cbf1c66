#pragma once
// EngineSound: the hum of a car's engine that follows how it is driven. It loops `source`
// (an engine clip) while the car's engine runs and is silent while it is off; every frame the
// pitch and the volume rise with the car's speed (a share of its top speed) and with the
// throttle, which the sound follows over about a quarter of a second so a pedal tap does not
// click:
//   pitch  = idlePitch  + (fullPitch  - idlePitch)  * (speedShare * 0.7 + throttle * 0.3)
//   volume = idleVolume + (fullVolume - idleVolume) * (speedShare * 0.5 + throttle * 0.5)
// Its object deactivated (the bus put away during a pause), the source stops with it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class AudioSource;
class CarController;

class EngineSound : public Behaviour {
 public:
  Ref<CarController> car;
  Ref<AudioSource> source;
  float idlePitch = 0.7f, fullPitch = 1.8f;
  float idleVolume = 0.25f, fullVolume = 0.8f;

  void Update() override;

  static void Describe(TypeInfo<EngineSound>& t);

 private:
  float throttle_ = 0.0f;  // the throttle the sound follows, 0..1
};

}  // namespace engine
