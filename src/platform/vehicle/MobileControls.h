#pragma once
// The driving-control scheme of the whole game: touch-screen pedal and arrow buttons, or pedals
// and the on-screen steering wheel. OnScreenInput reads it each time it feeds the car, so a
// change takes effect at once, also in the middle of a level.
namespace engine {

struct MobileControls {
  enum class Mode { Buttons, SteeringWheel };
  static inline Mode mode = Mode::Buttons;
};

}  // namespace engine
