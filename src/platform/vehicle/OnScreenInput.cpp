/*
 * Keeps what the player holds as state and turns it into the car's throttle, brake and steer in
 * Feed. Events feed at once, and Update feeds again each frame because the brake pedal's meaning
 * depends on the car's current speed. OnDisable writes its zeros directly, as Feed returns early
 * on a disabled component.
 */
#include "platform/vehicle/OnScreenInput.h"

#include <algorithm>

#include "platform/vehicle/CarController.h"
#include "platform/vehicle/MobileControls.h"

namespace engine {
namespace {

constexpr float kReverseBelowKmh = 1.0f;  // the brake pedal reverses below this forward speed

}  // namespace

CarController* OnScreenInput::Target() {
  if (car) return car.get();
  if (!found_ || !found_->isActiveAndEnabled()) found_ = CarController::FindActive(engine());
  return found_.get();
}

void OnScreenInput::Press(bool& button) {
  if (!isActiveAndEnabled()) return;
  button = true;
  Feed();
}

void OnScreenInput::GasDown() {
  Press(gas_);
}
void OnScreenInput::BrakeDown() {
  Press(brake_);
}
void OnScreenInput::LeftDown() {
  Press(left_);
}
void OnScreenInput::RightDown() {
  Press(right_);
}

// Unlike a press, a release clears its flag even while disabled; only the feeding is skipped.
void OnScreenInput::GasUp() {
  gas_ = false;
  Feed();
}
void OnScreenInput::BrakeUp() {
  brake_ = false;
  Feed();
}
void OnScreenInput::LeftUp() {
  left_ = false;
  Feed();
}
void OnScreenInput::RightUp() {
  right_ = false;
  Feed();
}

void OnScreenInput::SetSteer(float position) {
  if (!isActiveAndEnabled()) return;
  wheel_ = std::clamp(position, -1.0f, 1.0f);
  Feed();
}

void OnScreenInput::Feed() {
  if (!isActiveAndEnabled()) return;
  CarController* c = Target();
  if (!c) return;
  float throttle = gas_ ? 1.0f : 0.0f;
  float brake = brake_ ? 1.0f : 0.0f;
  // The speed is signed, so a car already reversing at -10 km/h stays in this case, while at 30
  // km/h the pedal brakes. The brake must go back to 0 because CarController applies engine force
  // only without brake. With both pedals held, this case is skipped and the car brakes.
  if (brake_ && !gas_ && c->forwardSpeedKmh() < kReverseBelowKmh) {
    throttle = -1.0f;
    brake = 0.0f;
  }
  c->throttle = throttle;
  c->brake = brake;
  // Both arrows held cancel out: 1 - 1 = 0, straight ahead.
  c->steer = MobileControls::mode == MobileControls::Mode::Buttons
                 ? (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f)
                 : wheel_;
}

void OnScreenInput::Update() {
  Feed();
}

void OnScreenInput::OnDisable() {
  gas_ = brake_ = left_ = right_ = false;
  wheel_ = 0.0f;
  CarController* c = Target();
  if (!c) return;
  c->throttle = 0.0f;
  c->brake = 0.0f;
  c->steer = 0.0f;
}

void OnScreenInput::Describe(TypeInfo<OnScreenInput>& t) {
  t.field("car", &OnScreenInput::car);
  t.op("GasDown", &OnScreenInput::GasDown);
  t.op("GasUp", &OnScreenInput::GasUp);
  t.op("BrakeDown", &OnScreenInput::BrakeDown);
  t.op("BrakeUp", &OnScreenInput::BrakeUp);
  t.op("LeftDown", &OnScreenInput::LeftDown);
  t.op("LeftUp", &OnScreenInput::LeftUp);
  t.op("RightDown", &OnScreenInput::RightDown);
  t.op("RightUp", &OnScreenInput::RightUp);
  t.op("SetSteer", &OnScreenInput::SetSteer);
}

BUSGAME_REGISTER(OnScreenInput)

}  // namespace engine
