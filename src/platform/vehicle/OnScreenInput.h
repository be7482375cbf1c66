#pragma once
// OnScreenInput: the touch-screen driving controls. Buttons and the steering wheel call its
// operations; every frame (and at once on each call) it feeds the car:
//   throttle 1 while the gas pedal is held; brake 1 while the brake pedal is held, and, once
//   the car has (almost) stopped, the brake pedal drives in reverse;
//   steer from the arrow buttons (right minus left) in the Buttons scheme, from the wheel
//   position in the SteeringWheel scheme (MobileControls::mode, read each time).
// While disabled or on an inactive object no input reaches the car: disabling it releases every
// button, sets the car's throttle, brake and steer to 0, and presses are ignored until it is
// enabled again.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class CarController;

class OnScreenInput : public Behaviour {
 public:
  // The car it drives; empty: the first enabled car on an active object (the bus of the level).
  Ref<CarController> car;

  // Bindings of the pedal and arrow buttons (press and release events).
  void GasDown();
  void GasUp();
  void BrakeDown();
  void BrakeUp();
  void LeftDown();
  void LeftUp();
  void RightDown();
  void RightUp();
  // The steering wheel's position: -1 full left .. 1 full right.
  void SetSteer(float position);

  bool gasHeld() const { return gas_; }
  bool brakeHeld() const { return brake_; }
  bool leftHeld() const { return left_; }
  bool rightHeld() const { return right_; }
  float steeringWheel() const { return wheel_; }

  void Update() override;
  void OnDisable() override;

  static void Describe(TypeInfo<OnScreenInput>& t);

 private:
  CarController* Target();
  void Press(bool& button);
  void Feed();

  Ref<CarController> found_;  // the car found when `car` is empty
  bool gas_ = false, brake_ = false, left_ = false, right_ = false;
  float wheel_ = 0.0f;
};

}  // namespace engine
